#pragma once

#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// A started program, with its standard input from a pipe this side holds
// open when asked for, and its standard output into one this side reads
// when asked for.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string> &arguments, bool pipedInput,
                 bool pipedOutput = false) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int ends[2] = {-1, -1};
        if (pipedInput && ::pipe(ends) == 0) {
            posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
            posix_spawn_file_actions_addclose(&actions, ends[0]);
            posix_spawn_file_actions_addclose(&actions, ends[1]);
        }
        int outEnds[2] = {-1, -1};
        if (pipedOutput && ::pipe(outEnds) == 0) {
            posix_spawn_file_actions_adddup2(&actions, outEnds[1], 1);
            posix_spawn_file_actions_addclose(&actions, outEnds[0]);
            posix_spawn_file_actions_addclose(&actions, outEnds[1]);
        }
        // The stop signals start as they would from a shell, whatever ran the tests.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        if (!ignoreInterrupt) {
            sigaddset(&signals, SIGINT);
        }
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGHUP);
        sigaddset(&signals, SIGQUIT);
        sigaddset(&signals, SIGXFSZ);
        if (!ignoreBrokenPipe) {
            sigaddset(&signals, SIGPIPE);
        }
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        std::vector<char *> argv;
        for (const std::string &argument : arguments) {
            argv.push_back(const_cast<char *>(argument.c_str()));
        }
        argv.push_back(nullptr);
        if (posix_spawn(&id, argv[0], &actions, &attributes, argv.data(), environ) != 0) {
            id = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (ends[0] >= 0) {
            ::close(ends[0]);
            input = ends[1];
        }
        if (outEnds[1] >= 0) {
            ::close(outEnds[1]);
            output = outEnds[0];
        }
    }
    ~ChildProcess() {
        closeInput();
        closeOutput();
        if (id > 0 && !ended) {
            ::kill(id, SIGKILL);
            ::waitpid(id, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool started() const { return id > 0; }
    pid_t pid() const { return id; }

    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t count = ::write(input, bytes.data(), bytes.size());
            if (count <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(count));
        }
        return true;
    }
    void closeInput() {
        if (input >= 0) {
            ::close(input);
            input = -1;
        }
    }
    // Up to `size` bytes of its standard output, fewer only at its end.
    std::string receive(std::size_t size) {
        std::string bytes(size, '\0');
        std::size_t got = 0;
        while (got < size) {
            const ssize_t count = ::read(output, bytes.data() + got, size - got);
            if (count <= 0) {
                break;
            }
            got += static_cast<std::size_t>(count);
        }
        bytes.resize(got);
        return bytes;
    }
    // As a reader that has read enough, like head.
    void closeOutput() {
        if (output >= 0) {
            ::close(output);
            output = -1;
        }
    }
    // Whether it has ended, without waiting.
    bool hasEnded() {
        if (!ended && ::waitpid(id, &status, WNOHANG) == id) {
            ended = true;
        }
        return ended;
    }
    int waitForEnd() {
        if (!ended) {
            ::waitpid(id, &status, 0);
            ended = true;
        }
        return status;
    }

    // Set while a child is started, for the row that starts with SIGINT ignored.
    static inline bool ignoreInterrupt = false;
    // And for the one that starts with SIGPIPE ignored.
    static inline bool ignoreBrokenPipe = false;

private:
    pid_t id = -1;
    int input = -1;
    int output = -1;
    int status = 0;
    bool ended = false;
};
