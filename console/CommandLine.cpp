#include "console/CommandLine.h"

#include "console/Messages.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <new>
#include <optional>
#include <sstream>

namespace {

// CLI11 says "--output: 1 required FILE missing" and "--output: At Most 1
// required but received 2"; these say it plainly.
std::string mismatch(const std::string &what) {
    const std::string option = what.substr(0, what.find(':'));
    if (what.find("missing") != std::string::npos) {
        return option + " needs a value";
    }
    if (what.find("received") != std::string::npos) {
        return option + " is given more than once";
    }
    return what;
}

// "--a excludes --b", in the order the user gave them.
std::string excluded(const std::string &what, const std::vector<std::string> &arguments) {
    const std::size_t split = what.find(" excludes ");
    if (split == std::string::npos) {
        return what;
    }
    std::string first = what.substr(0, split);
    std::string second = what.substr(split + 10);
    const auto position = [&](const std::string &option) {
        return std::find_if(arguments.begin(), arguments.end(),
                            [&](const std::string &argument) {
                                return argument == option || argument.starts_with(option + "=");
                            }) -
               arguments.begin();
    };
    if (position(second) < position(first)) {
        std::swap(first, second);
    }
    return first + " and " + second + " cannot be used together";
}

// The first argument that CLI11 left over. It keeps the "--" that ends the
// options among them: whatever comes after it is a FILE, however it starts.
std::optional<std::string> extra(const std::vector<std::string> &extras) {
    const auto end = std::find(extras.begin(), extras.end(), "--");
    if (extras.begin() != end) {
        const std::string &argument = extras.front();
        if (argument.size() > 1 && argument.front() == '-') {
            return "unknown option '" + argument + "'";
        }
        return "unexpected argument '" + argument + "': only one FILE can be given";
    }
    if (end != extras.end() && end + 1 != extras.end()) {
        return "unexpected argument '" + *(end + 1) + "': only one FILE can be given";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> refusalOf(CLI::App &app, const std::vector<std::string> &words) {
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(words.rbegin(), words.rend());
        app.parse(reversed);
    } catch (const CLI::Success &) {
        throw;
    } catch (const CLI::ArgumentMismatch &failure) {
        return mismatch(failure.what());
    } catch (const CLI::ExcludesError &failure) {
        return excluded(failure.what(), words);
    } catch (const CLI::ParseError &failure) {
        return std::string(failure.what());
    }
    return extra(app.remaining());
}

namespace {

// Parses the arguments (UTF-8, the program's name first, or none at all)
// into the app's options. Returns the exit status when the program has
// nothing more to do: 0 after --help or --version, 1 when they could not be
// written, 2 for a wrong use of the options, said in the program's own
// words. An option given as --name= with nothing after the = is an error: a
// Makefile variable that is empty must not make the next argument its value.
std::optional<int> parseCommandLine(CLI::App &app, std::string_view program,
                                    const std::vector<std::string> &arguments, Console &console) {
    std::vector<std::string> given;
    if (!arguments.empty()) {
        given.assign(arguments.begin() + 1, arguments.end());
    }
    for (const std::string &argument : given) {
        if (argument == "--") {
            break;
        }
        if (argument.size() > 3 && argument.starts_with("--") && argument.back() == '=' &&
            argument.find('=') == argument.size() - 1) {
            return messages::reportUsage(console, program,
                                         argument.substr(0, argument.size() - 1) +
                                             " needs a value, and there is none after the '='");
        }
    }
    app.allow_extras();
    try {
        if (std::optional<std::string> refused = refusalOf(app, given)) {
            return messages::reportUsage(console, program, *refused);
        }
    } catch (const CLI::CallForHelp &) {
        std::string error;
        if (!console.writeOutput(app.help(), &error)) {
            return messages::reportFailure(console, program,
                                           "cannot write to standard output: " + error);
        }
        return 0;
    } catch (const CLI::CallForVersion &) {
        std::string error;
        if (!console.writeOutput(app.version() + "\n", &error)) {
            return messages::reportFailure(console, program,
                                           "cannot write to standard output: " + error);
        }
        return 0;
    }
    return std::nullopt;
}

// Closes standard output and turns a failure there into exit status 1.
int finishStandardOutput(Console &console, std::string_view program, int status) {
    std::string error;
    // A failure already reported is not reported twice.
    if (!console.finishOutput(&error) && status == 0) {
        return messages::reportFailure(console, program,
                                       "cannot write to standard output: " + error);
    }
    return status;
}

} // namespace

int runCommandLine(std::string_view program, const std::vector<std::string> &arguments,
                   Console &console, const std::function<void(CLI::App &)> &setUp,
                   const std::function<int()> &run) {
    return runCommandLine(program, arguments, console, setUp, {}, run);
}

int runCommandLine(std::string_view program, const std::vector<std::string> &arguments,
                   Console &console, const std::function<void(CLI::App &)> &setUp,
                   const ArgumentsStep &prepare, const std::function<int()> &run) {
    int status = 0;
    // Caught here, not left to std::terminate: the stack unwinds, and every
    // output file removes its temporary on the way.
    try {
        CLI::App app;
        app.name(std::string(program));
        setUp(app);
        std::vector<std::string> prepared = arguments;
        std::optional<int> parsed = prepare ? prepare(app, prepared) : std::nullopt;
        if (!parsed) {
            parsed = parseCommandLine(app, program, prepared, console);
        }
        status = parsed ? *parsed : run();
    } catch (const std::bad_alloc &) {
        status = messages::reportOutOfMemory(console, program);
    }
    return finishStandardOutput(console, program, status);
}
