// Text file streams. A file being written goes to a temporary file of its
// own beside it, which replaces the old one only once every byte is on the
// disk, so an interrupted save never leaves a damaged file behind and two
// saves at once leave one whole file. The file is saved the way its owner
// set it up: through a symbolic link, with its permission bits and owner,
// and not at all when it may not be written. The temporary file's name
// carries its writer's process id, so a later save can remove one whose
// writer was killed half-way.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/platform.h"

namespace {

// Longest line kept when reading, far beyond any real table; the rest of a
// longer line is skipped so a damaged file cannot exhaust memory.
constexpr size_t LINE_LIMIT = size_t{1} << 20;
// As many links as the system itself follows before it gives up.
constexpr int MOST_LINKS = 40;
constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask, as any new file
const char* const SAVING = ".saving-";
// Earlier versions named the temporary file without the writer's process
// id; one of those this old can no longer be a save under way.
constexpr time_t UNNAMED_SAVE_GONE_AFTER = 10 * 60;

// The folder part of a path, ending in '/', or empty for a bare name.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Whether a link may be followed, by the rule the kernel keeps with
// protected_symlinks: in a sticky folder that anyone may write into (as
// /tmp), only a link of this user's or of the folder's owner, so another
// user cannot plant one that makes a save overwrite the player's files.
// The game follows links itself, so the kernel's own rule never applies.
bool LinkMayBeFollowed(const std::string& link, const struct stat& linkInfo) {
    std::string folder = FolderOf(link);
    struct stat folderInfo {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &folderInfo) != 0) {
        return false;
    }
    bool shared = (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
    return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folderInfo.st_uid;
}

// The path a file is read from or saved to: the end of a chain of symbolic
// links, which need not exist yet. Empty when the links go round in a loop
// or one of them may not be followed.
std::string FollowLinks(std::string path) {
    for (int hop = 0; hop <= MOST_LINKS; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        if (!LinkMayBeFollowed(path, info)) {
            std::fprintf(stderr,
                         "Quorvex: not following %s: another user's link in a folder that "
                         "anyone may write into\n",
                         path.c_str());
            return "";
        }
        std::vector<char> target(PATH_MAX + 1);
        ssize_t length = ::readlink(path.c_str(), target.data(), PATH_MAX);
        if (length <= 0) {
            return "";
        }
        std::string link(target.data(), static_cast<size_t>(length));
        path = link[0] == '/' ? link : FolderOf(path) + link;
    }
    return "";
}

// Whether this process may open the file for writing, asked by opening it
// without changing it: permission bits, access lists and read-only disks
// all answer as they would for the save itself.
bool OpensForWriting(const std::string& path) {
    // Not blocking, so a pipe swapped in meanwhile cannot hang the quit.
    const int flags = O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
    int descriptor = ::open(path.c_str(), flags | O_NONBLOCK);
    if (descriptor < 0 && errno == EWOULDBLOCK) {
        // Another program holds a lease on the file: wait until it lets go.
        descriptor = ::open(path.c_str(), flags);
    }
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    return true;
}

// Whether the writer of a temporary file, named after its target and
// SAVING, is gone: "<process id>-XXXXXX" names one that no longer runs.
bool WriterGone(const std::string& rest, const struct stat& info) {
    size_t dash = rest.find('-');
    if (dash == std::string::npos) {
        return std::time(nullptr) - info.st_mtime > UNNAMED_SAVE_GONE_AFTER;
    }
    if (dash == 0 || dash > 9 || rest.find_first_not_of("0123456789") != dash) {
        return false;
    }
    pid_t writer = static_cast<pid_t>(std::stol(rest.substr(0, dash)));
    return writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH;
}

// Removes the temporary files of earlier saves of 'target' that can no
// longer finish; only plain files of this user's, and never a live save's.
void RemoveAbandonedSaves(const std::string& target) {
    std::string folder = FolderOf(target);
    std::string prefix = target.substr(folder.size()) + SAVING;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        struct stat info {};
        if (name.compare(0, prefix.size(), prefix) != 0 ||
            ::fstatat(::dirfd(listing), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            continue;
        }
        if (WriterGone(name.substr(prefix.size()), info)) {
            ::unlinkat(::dirfd(listing), name.c_str(), 0);
        }
    }
    ::closedir(listing);
}

mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return NEW_FILE_MODE & ~mask;
}

// The new file takes the old one's owner where this process may give it,
// else at least its group, then its permission bits (set last, as a change
// of owner may clear some).
void TakeOverOwnerAndMode(int descriptor, const struct stat& old) {
    struct stat now {};
    if (::fstat(descriptor, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
            int ignored = ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
            (void)ignored;  // a group the player is not in stays the player's own
        }
    }
    ::fchmod(descriptor, old.st_mode & 07777);
}

// Waits until the file's bytes are on the disk. A browser's files live in
// the page's memory, and the page stores its folder once a save is renamed
// into place; there, an fsync would yield to the browser, which a save made
// from a page event (the page hidden or closed) cannot do.
bool SyncToDisk(int descriptor) {
#ifdef __EMSCRIPTEN__
    (void)descriptor;
    return true;
#else
    return ::fsync(descriptor) == 0;
#endif
}

// After a rename the folder's own entry must reach the disk too, or a power
// cut could bring the old file back.
void SyncFolder(const std::string& path) {
    std::string folder = FolderOf(path);
    int descriptor =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        SyncToDisk(descriptor);
        ::close(descriptor);
    }
}

}  // namespace

struct Stream {
    FILE* file = nullptr;
    bool writing = false;
    bool failed = false;
    std::string path;  // for a save, the file it replaces
    std::string temporaryPath;
};

Stream* ReadFile(const std::string& path) {
    std::string target = FollowLinks(path);
    if (target.empty()) {
        return nullptr;
    }
    // Opened without blocking, so a pipe of that name cannot hang the game;
    // anything but a plain file (a folder, a device, a pipe) is not read,
    // nor a link put in place since the links were followed.
    int descriptor = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat info {};
    FILE* file = nullptr;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        file = ::fdopen(descriptor, "rb");
    }
    if (file == nullptr) {
        ::close(descriptor);
        return nullptr;
    }
    return new Stream{file, false, false, path, ""};
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

Stream* WriteFile(const std::string& path) {
    std::string target = FollowLinks(path);
    if (target.empty()) {
        return nullptr;
    }
    struct stat old {};
    bool replacing = ::stat(target.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) {
        return nullptr;
    }
    // Only a plain file is replaced, and only one this process may write.
    if (replacing && (!S_ISREG(old.st_mode) || !OpensForWriting(target))) {
        return nullptr;
    }
    RemoveAbandonedSaves(target);
    std::string pattern = target + SAVING + std::to_string(::getpid()) + "-XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    if (replacing) {
        TakeOverOwnerAndMode(descriptor, old);
    } else {
        ::fchmod(descriptor, NewFileMode());  // mkstemp's own is the player's alone
    }
    FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        ::close(descriptor);
        ::unlink(temporary.data());
        return nullptr;
    }
    return new Stream{file, true, false, target, temporary.data()};
}

std::string ReadLine(Stream* stream) {
    std::string line;
    if (stream == nullptr || stream->writing) {
        return line;
    }
    for (;;) {
        int c = ::getc_unlocked(stream->file);
        if (c == EOF || c == '\n' || c == 0) {
            break;
        }
        if (c != '\r' && line.size() < LINE_LIMIT) {
            line += static_cast<char>(c);
        }
    }
    return line;
}

void WriteLine(Stream* stream, const std::string& text) {
    if (stream == nullptr || !stream->writing) {
        return;
    }
    std::string bytes = text + "\r\n";
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream->file) != bytes.size()) {
        stream->failed = true;
    }
}

void CloseFile(Stream* stream) {
    if (stream == nullptr) {
        return;
    }
    if (!stream->writing) {
        std::fclose(stream->file);
        delete stream;
        return;
    }
    bool ok =
        !stream->failed && std::fflush(stream->file) == 0 && SyncToDisk(::fileno(stream->file));
    ok = std::fclose(stream->file) == 0 && ok;
    if (ok) {
        ok = std::rename(stream->temporaryPath.c_str(), stream->path.c_str()) == 0;
    }
    if (ok) {
        SyncFolder(stream->path);
    } else {
        std::remove(stream->temporaryPath.c_str());
    }
    delete stream;
}
