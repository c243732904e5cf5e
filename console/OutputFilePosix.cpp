#include "console/OutputFile.h"

#include "console/Files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace {

namespace fs = std::filesystem;

// The temporary files to remove when a signal stops the program. A signal
// handler may only touch fixed storage and lock-free atomics, so each entry
// holds its folder's descriptor and a short name relative to it.
constexpr int kFree = -1;
constexpr int kFilling = -2;
struct Registered {
    std::atomic<int> folder{kFree}; // a descriptor once the name is complete
    char name[32];
};
std::array<Registered, 16> registry;
static_assert(std::atomic<int>::is_always_lock_free);

// SIGPIPE too: a reader of standard output that quits, as head does, ends
// the program while its other files are still temporaries.
constexpr std::array kStopSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXFSZ, SIGPIPE};
std::array<struct sigaction, kStopSignals.size()> previousActions;

void removeTemporaries(int signal) {
    const int savedErrno = errno;
    for (Registered &entry : registry) {
        if (const int folder = entry.folder.load(); folder >= 0) {
            ::unlinkat(folder, entry.name, 0);
        }
    }
    // Then the signal does what it did before, which is to end the program.
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        if (kStopSignals[i] == signal) {
            ::sigaction(signal, &previousActions[i], nullptr);
        }
    }
    ::raise(signal);
    errno = savedErrno;
}

void catchStopSignals() {
    static const bool caught = [] {
        struct sigaction action {};
        action.sa_handler = removeTemporaries;
        sigemptyset(&action.sa_mask);
        for (const int signal : kStopSignals) {
            sigaddset(&action.sa_mask, signal);
        }
        for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
            // A signal ignored by whoever started the program stays ignored.
            struct sigaction &previous = previousActions[i];
            if (::sigaction(kStopSignals[i], nullptr, &previous) == 0 &&
                ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_IGN)) {
                ::sigaction(kStopSignals[i], &action, nullptr);
            }
        }
        return true;
    }();
    static_cast<void>(caught);
}

// Holds the stop signals back on this thread, so that a temporary file is
// never made without being registered, and a set of renames is not cut in two.
class StopSignalsHeld {
public:
    StopSignalsHeld() {
        sigset_t signals;
        sigemptyset(&signals);
        for (const int signal : kStopSignals) {
            sigaddset(&signals, signal);
        }
        pthread_sigmask(SIG_BLOCK, &signals, &before);
    }
    ~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
    StopSignalsHeld(const StopSignalsHeld &) = delete;
    StopSignalsHeld &operator=(const StopSignalsHeld &) = delete;

private:
    sigset_t before;
};

int registerTemporary(int folder, const std::string &name) {
    if (name.size() >= sizeof(Registered::name)) {
        return -1;
    }
    for (std::size_t i = 0; i < registry.size(); ++i) {
        int expected = kFree;
        if (registry[i].folder.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(registry[i].name, name.c_str(), name.size() + 1);
            registry[i].folder.store(folder);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void forgetTemporary(int slot) {
    if (slot >= 0) {
        registry[static_cast<std::size_t>(slot)].folder.store(kFree);
    }
}

// Where the kernel's own links live (/proc/self/fd/1 behind /dev/stdout):
// their text is no name to follow, and no temporary file can be made there.
bool isProcFolder(const fs::path &folder) {
#ifdef __linux__
    struct statfs status {};
    return ::statfs(folder.empty() ? "." : folder.c_str(), &status) == 0 &&
           status.f_type == PROC_SUPER_MAGIC;
#else
    static_cast<void>(folder);
    return false;
#endif
}

// The descriptor of this process that a /proc/.../fd/N name stands for, or -1.
int descriptorNamed(const fs::path &name) {
    const std::string number = name.filename().string();
    if (name.parent_path().filename() != "fd" || number.empty() || number.size() > 9 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    const int descriptor = std::stoi(number);
    struct stat named {};
    struct stat open {};
    if (::stat(name.c_str(), &named) != 0 || ::fstat(descriptor, &open) != 0 ||
        named.st_dev != open.st_dev || named.st_ino != open.st_ino) {
        return -1;
    }
    return descriptor;
}

bool readLink(const fs::path &link, fs::path &text) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t size = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (size < 0) {
            return false;
        }
        if (static_cast<std::size_t>(size) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(size));
            text = buffer;
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// What is at the end of a name's chain of symbolic links.
struct Destination {
    enum class Kind { missing, regular, folder, socket, inPlace } kind = Kind::missing;
    fs::path name;         // the last name of the chain
    struct stat status {}; // its status, when it exists
    int descriptor = -1;   // an open descriptor that the name stands for
};

// Follows the links as the kernel would, a relative one from its own folder;
// false with errno set when that fails.
bool follow(const std::string &path, Destination &destination) {
    constexpr int kMostLinks = 40; // Linux's own limit
    fs::path name = path;
    for (int links = 0;; ++links) {
        if (isProcFolder(name.parent_path())) {
            destination.kind = Destination::Kind::inPlace;
            destination.name = name;
            destination.descriptor = descriptorNamed(name);
            return true;
        }
        if (::lstat(name.c_str(), &destination.status) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) {
                return false;
            }
            // A new file, or a dangling link's target; its folder says the rest.
            destination.kind = Destination::Kind::missing;
            destination.name = name;
            return true;
        }
        if (!S_ISLNK(destination.status.st_mode)) {
            break;
        }
        if (links == kMostLinks) {
            errno = ELOOP;
            return false;
        }
        fs::path text;
        if (!readLink(name, text)) {
            return false;
        }
        name = name.parent_path() / text;
    }
    destination.name = name;
    const mode_t type = destination.status.st_mode & S_IFMT;
    destination.kind = type == S_IFREG    ? Destination::Kind::regular
                       : type == S_IFDIR  ? Destination::Kind::folder
                       : type == S_IFSOCK ? Destination::Kind::socket
                                          : Destination::Kind::inPlace;
    return true;
}

// Where a file of this name is written: its folder's real name and the last
// name there, the links followed as openNative() follows them; empty when
// the folder cannot be found.
std::string placeOf(const std::string &path) {
    Destination destination;
    if (path.empty() || !follow(path, destination)) {
        return {};
    }
    const std::string base = destination.name.filename().string();
    if (base.empty() || base == "." || base == "..") {
        return {};
    }
    const std::string folderPath = destination.name.parent_path().string();
    char *const real = ::realpath(folderPath.empty() ? "." : folderPath.c_str(), nullptr);
    if (real == nullptr) {
        return {};
    }
    std::string place = real;
    std::free(real);
    return place + "/" + base;
}

// The replacement takes the old file's owner and group where the system lets
// it (the group alone often works), then its permissions: a change of owner
// may clear the set-ID bits.
void keepOwnerAndMode(int descriptor, const struct stat &old) {
    struct stat made {};
    if (::fstat(descriptor, &made) == 0 &&
        (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
        if (::fchown(descriptor, old.st_uid, old.st_gid) != 0 &&
            ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Not allowed: the replacement is the writer's, like any new file.
        }
    }
    if (::fchmod(descriptor, old.st_mode & 07777) != 0) {
        // A file system without permissions (FAT) keeps its own.
    }
}

} // namespace

bool OutputFile::openNative(std::string *error) {
    Destination destination;
    if (!follow(path, destination)) {
        return fail(error, cannotWrite(files::reason(errno)));
    }
    switch (destination.kind) {
    case Destination::Kind::folder:
        return fail(error, cannotWrite("it is a folder"));
    case Destination::Kind::socket:
        return fail(error, cannotWrite("it is a socket"));
    case Destination::Kind::inPlace: {
        // As a shell's redirection: a device or a pipe is written as it is,
        // and a name for one of this program's descriptors writes to that.
        const int descriptor = destination.descriptor >= 0
                                   ? ::fcntl(destination.descriptor, F_DUPFD_CLOEXEC, 0)
                                   : ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0) {
            return fail(error, cannotWrite(files::reason(errno)));
        }
        handle = descriptor;
        return true;
    }
    case Destination::Kind::missing:
    case Destination::Kind::regular:
        break;
    }

    const std::string base = destination.name.filename().string();
    if (base.empty() || base == "." || base == "..") {
        return fail(error, cannotWrite("it is a folder"));
    }
    const std::string folderPath = destination.name.parent_path().string();
#ifdef O_PATH
    constexpr int kFolderAccess = O_PATH;
#else
    constexpr int kFolderAccess = O_RDONLY;
#endif
    folder = ::open(folderPath.empty() ? "." : folderPath.c_str(),
                    kFolderAccess | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        if (errno == ENOENT) {
            return fail(error,
                        cannotWrite("the folder " + folderName(folderPath) + " does not exist"));
        }
        if (errno == ENOTDIR) {
            return fail(error, cannotWrite(folderName(folderPath) + " is not a folder"));
        }
        return fail(error, cannotWrite(files::reason(errno)));
    }
    target = base;

    catchStopSignals();
    const bool replacing = destination.kind == Destination::Kind::regular;
    const StopSignalsHeld held;
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary = temporaryName();
        // A new file gets 0666 less the umask, as from a shell's redirection.
        descriptor =
            ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                     replacing ? 0600 : 0666);
        if (descriptor < 0 && errno != EEXIST) {
            break;
        }
    }
    if (descriptor < 0) {
        const int failure = errno;
        temporary.clear();
        return fail(error, folderName(folderPath) +
                               ": cannot create a temporary file in this folder: " +
                               files::reason(failure));
    }
    handle = descriptor;
    slot = registerTemporary(folder, temporary);
    if (slot < 0) {
        return fail(error, cannotWrite("too many files are being written at once"));
    }
    if (replacing) {
        keepOwnerAndMode(descriptor, destination.status);
    }
    return true;
}

bool OutputFile::writeNative(std::string_view bytes, std::string *error) {
    const int descriptor = static_cast<int>(handle);
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(error, cannotWrite(files::reason(errno)));
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

bool OutputFile::closeNative(std::string *error) {
    const int descriptor = static_cast<int>(handle);
    handle = -1;
    // A network file system may report a failed write only now; after EINTR
    // the descriptor is closed all the same.
    if (::close(descriptor) != 0 && errno != EINTR) {
        return fail(error, cannotWrite(files::reason(errno)));
    }
    return true;
}

bool OutputFile::renameNative(std::string *error) {
    if (::renameat(folder, temporary.c_str(), folder, target.c_str()) != 0) {
        return fail(error, cannotWrite(files::reason(errno)));
    }
    forgetTemporary(slot);
    slot = -1;
    temporary.clear();
    return true;
}

void OutputFile::releaseNative() {
    if (handle >= 0) {
        ::close(static_cast<int>(handle));
        handle = -1;
    }
    if (!temporary.empty()) {
        ::unlinkat(folder, temporary.c_str(), 0);
        temporary.clear();
    }
    forgetTemporary(slot);
    slot = -1;
    if (folder >= 0) {
        ::close(folder);
        folder = -1;
    }
}

bool OutputFile::commitAll(std::span<const std::unique_ptr<OutputFile>> files, std::string *error) {
    if (beforeCommit != nullptr) {
        beforeCommit(0);
    }
    const StopSignalsHeld held;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0 && beforeCommit != nullptr) {
            beforeCommit(i);
        }
        if (!files[i]->commit(error)) {
            return false;
        }
    }
    return true;
}

bool OutputFile::samePlace(const std::string &a, const std::string &b) {
    const std::string place = placeOf(a);
    return !place.empty() && place == placeOf(b);
}
