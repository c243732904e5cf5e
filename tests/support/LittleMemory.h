#pragma once

#include "console/Console.h"
#include "tests/support/MemoryConsole.h"

#include <cstddef>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// A console program run where memory runs out, as on a small machine or
// under a ulimit -v: in a child process whose address space may grow only a
// little beyond what it holds when it starts.

#if defined(__SANITIZE_ADDRESS__)
#define QUELMAR_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELMAR_TESTS_ASAN 1
#endif
#endif

// Why such a run cannot be made here, or nothing. The limit on the address
// space is Linux's; AddressSanitizer reserves terabytes of shadow memory and
// ends the program itself when an allocation fails.
inline std::optional<std::string> whyMemoryCannotBeLimited() {
#if defined(QUELMAR_TESTS_ASAN)
    return "AddressSanitizer ends a program whose allocation fails before it can throw";
#elif !defined(__linux__)
    return "the address space is limited by Linux's RLIMIT_AS";
#else
    return std::nullopt;
#endif
}

// How the child ended: its exit status, or the signal that stopped it, and
// what it wrote to standard error.
struct ChildEnd {
    bool exited = false;
    int status = 0;
    int signal = 0;
    std::string errors;
};

#ifdef __linux__
// Runs the program on an empty standard input in a child whose address space
// may grow by room bytes.
inline ChildEnd runWithLittleMemory(const std::function<int(Console &)> &program,
                                    std::size_t room) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const auto size = static_cast<rlim_t>(pages * static_cast<std::size_t>(::getpagesize()));
        struct rlimit limit {};
        ::getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = size + room;
        MemoryConsole console("");
        // As from main(): an exception that leaves the program ends the
        // child, not the rest of the tests run on in it.
        const auto runAsMain = [&]() noexcept { return program(console); };
        int status = 125;
        if (pages > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0) {
            status = runAsMain();
        }
        const std::string &errors = console.errors;
        for (std::size_t written = 0; written < errors.size();) {
            const ssize_t count =
                ::write(ends[1], errors.data() + written, errors.size() - written);
            if (count <= 0) {
                break;
            }
            written += static_cast<std::size_t>(count);
        }
        ::_exit(status);
    }
    ::close(ends[1]);
    ChildEnd end;
    char chunk[512];
    for (ssize_t count; (count = ::read(ends[0], chunk, sizeof chunk)) > 0;) {
        end.errors.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(ends[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return end;
    }
    end.exited = WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : 0;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}
#else
inline ChildEnd runWithLittleMemory(const std::function<int(Console &)> &, std::size_t) {
    return {};
}
#endif
