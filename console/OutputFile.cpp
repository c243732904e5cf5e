/*
 * Carries an output file through its states: unopened, open, finished, committed, or failed. Each
 * step checks the state, hands the work to a native method and moves on only when that succeeds.
 * When a native step fails, what is held is released and the state becomes failed, so later steps
 * are refused.
 */
#include "console/OutputFile.h"

#include <filesystem>
#include <random>
#include <system_error>

OutputFile::OutputFile(std::string name) : path(std::move(name)) {}

// Without a commit, this is where an abandoned temporary file goes.
OutputFile::~OutputFile() {
    releaseNative();
}

bool OutputFile::open(std::string *error) {
    // A call in the wrong state is refused but leaves the state alone, so an open file stays
    // usable after a second open().
    if (state != State::unopened) {
        return fail(error, cannotWrite("it is opened twice"));
    }
    if (!openNative(error)) {
        releaseNative();
        state = State::failed;
        return false;
    }
    state = State::open;
    return true;
}

bool OutputFile::write(std::string_view bytes, std::string *error) {
    if (state != State::open) {
        return fail(error, cannotWrite("it is not open"));
    }
    if (!writeNative(bytes, error)) {
        releaseNative();
        state = State::failed;
        return false;
    }
    return true;
}

bool OutputFile::finish(std::string *error) {
    if (state != State::open) {
        return fail(error, cannotWrite("it is not open"));
    }
    if (!closeNative(error)) {
        releaseNative();
        state = State::failed;
        return false;
    }
    state = State::finished;
    return true;
}

bool OutputFile::commit(std::string *error) {
    // A caller with a single file may skip finish(): commit() closes it first.
    if (state == State::open && !finish(error)) {
        return false;
    }
    if (state != State::finished) {
        return fail(error, cannotWrite("it is not open"));
    }
    // An empty temporary means the file was written in place, so there is nothing to rename.
    if (!temporary.empty() && !renameNative(error)) {
        releaseNative();
        state = State::failed;
        return false;
    }
    releaseNative();
    state = State::committed;
    return true;
}

bool OutputFile::fail(std::string *error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

std::string OutputFile::cannotWrite(std::string_view reason) const {
    return path + ": cannot write: " + std::string(reason);
}

std::string OutputFile::folderName(const std::string &folder) {
    if (!folder.empty() && folder != ".") {
        return folder;
    }
    std::error_code failure;
    // Asked with an error code so that a lost current folder throws nothing here and the message
    // falls back to ".".
    const std::u8string current = std::filesystem::current_path(failure).u8string();
    return failure ? std::string(".") : std::string(current.begin(), current.end());
}

std::string OutputFile::temporaryName() {
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Each thread seeds its own generator once, so threads share no state.
    thread_local std::mt19937 random{std::random_device{}()};
    // Both bounds are included, hence the minus one: 62 letters give 0 to 61.
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string name = ".quelmar-XXXXXX";
    // Only capital X is replaced, and each place is visited once, so a drawn X stays. Nothing here
    // checks whether the name is already taken.
    for (char &letter : name) {
        if (letter == 'X') {
            letter = kLetters[pick(random)];
        }
    }
    return name;
}
