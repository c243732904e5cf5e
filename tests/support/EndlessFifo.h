#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO whose writer never ends it: it writes the pattern over and over
// until its reader stops reading, or until `most` bytes have gone, so that a
// test of a reader that never stops still ends.
class EndlessFifo {
public:
    EndlessFifo(std::filesystem::path fifo, std::string_view pattern, std::size_t most)
        : path(std::move(fifo)), made(::mkfifo(path.c_str(), 0600) == 0) {
        if (made) {
            writer = std::thread([this, block = repeated(pattern), most] { write(block, most); });
        }
    }

    ~EndlessFifo() {
        // A reader that never came: opening the other end frees the writer.
        const int unblock = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (writer.joinable()) {
            writer.join();
        }
        if (unblock >= 0) {
            ::close(unblock);
        }
    }

    EndlessFifo(const EndlessFifo &) = delete;
    EndlessFifo &operator=(const EndlessFifo &) = delete;

    bool ready() const { return made; }
    // Safe to read once the reader has stopped and the writer with it.
    std::size_t written() {
        if (writer.joinable()) {
            writer.join();
        }
        return sent;
    }

private:
    static std::string repeated(std::string_view pattern) {
        std::string block;
        while (block.size() < 64 * 1024) {
            block += pattern;
        }
        return block;
    }

    void write(const std::string &block, std::size_t most) {
        // The reader's end closing gives EPIPE here rather than a SIGPIPE
        // that would end the test.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        const int descriptor = ::open(path.c_str(), O_WRONLY);
        if (descriptor < 0) {
            return;
        }
        while (sent < most) {
            const ssize_t count = ::write(descriptor, block.data(), block.size());
            if (count <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(count);
        }
        ::close(descriptor);
    }

    std::filesystem::path path;
    bool made;
    std::size_t sent = 0;
    std::thread writer;
};
