/*
 * Reads, replaces, shares and renames files through POSIX calls. A replacing write fills a fresh
 * temporary file, syncs and closes it, renames it over the target and then syncs the folder; that
 * order is what keeps a crash from exposing half a file. ShareContents goes through the same
 * temporary name, so two calls for one target must not overlap.
 */
#include "platform/storage/DurableFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace brisal::durable {
namespace {

// Reads errno, so it must run before any other call that may change it.
std::string ErrnoText(std::string_view what, const std::filesystem::path& path) {
    return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

// Closes on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // close() can report a late write error, so the write path checks it.
    bool Close() {
        int fd = fd_;
        // Cleared before closing, so the destructor cannot close the same number again after
        // another thread may have been given it.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than asked: if 4 of 10 go through, the next round sends the
        // remaining 6. A signal that arrives before anything is written just repeats the call.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool SyncFd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

std::string UtcStamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return fmt::format("{}-{:03}", text, millis);
}

}  // namespace

ReadResult ReadWholeFile(const std::filesystem::path& path, std::size_t mostBytes) {
    // The status starts as Failed, so most returns below only add the reason; Ok is set once the
    // end of the file is reached.
    ReadResult result;
    // Non-blocking, so a pipe put in the file's place cannot hold the open; fstat then refuses it.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.Valid()) {
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = errno == ELOOP ? fmt::format("{} is a symbolic link", path.string())
                                      : ErrnoText("cannot open", path);
        return result;
    }
    struct stat info {};
    // Looks at the open descriptor rather than the path, so the checks hold for the very file that
    // is read even if the name is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0) {
        result.error = ErrnoText("cannot look at", path);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = fmt::format("{} is not a regular file", path.string());
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > mostBytes) {
        result.error = fmt::format("{} is {} bytes, more than the {} it may hold", path.string(),
                                   info.st_size, mostBytes);
        return result;
    }
    result.bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = ErrnoText("cannot read", path);
            result.bytes.clear();
            return result;
        }
        // A file growing while it is read is held to the same limit.
        if (result.bytes.size() + static_cast<size_t>(n) > mostBytes) {
            result.error = fmt::format("{} grew past the {} bytes it may hold", path.string(), mostBytes);
            result.bytes.clear();
            return result;
        }
        result.bytes.append(buffer, static_cast<size_t>(n));
    }
    result.status = ReadStatus::Ok;
    return result;
}

std::filesystem::path TemporaryFileFor(const std::filesystem::path& target) {
    // Staying in the target's folder keeps both names on one file system, which rename needs to
    // replace the target in one step.
    std::filesystem::path tmp = target;
    tmp += ".tmp";
    return tmp;
}

std::string WriteAtomically(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path tmp = TemporaryFileFor(target);
    // Whatever a crash (or anyone) left under the temporary name goes; the new file is made fresh,
    // so a link or a pipe there can neither redirect nor hold up the write.
    ::unlink(tmp.c_str());
    FileDescriptor fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd.Valid()) return ErrnoText("cannot create", tmp);

    std::string error;
    // The sync comes before the rename, since otherwise a power cut could leave the target's name
    // on a file whose bytes never reached the disk. Each failure's text is taken at once, before
    // the unlink below can change errno.
    if (!WriteAll(fd.Get(), bytes)) {
        error = ErrnoText("cannot write", tmp);
    } else if (!SyncFd(fd.Get())) {
        error = ErrnoText("cannot sync", tmp);
    } else if (!fd.Close()) {
        error = ErrnoText("cannot close", tmp);
    } else if (::rename(tmp.c_str(), target.c_str()) != 0) {
        error = ErrnoText("cannot rename over", target);
    }
    if (!error.empty()) {
        ::unlink(tmp.c_str());
        return error;
    }
    // By now the target holds the new bytes, so an error from here means only that the rename may
    // not survive a power cut.
    return SyncDirectory(target.parent_path());
}

std::string ShareContents(const std::filesystem::path& source, const std::filesystem::path& target) {
    // Link under a temporary name first so the old target stays until the new one replaces it.
    std::filesystem::path tmp = TemporaryFileFor(target);
    ::unlink(tmp.c_str());
    // link refuses a name that exists, hence the unlink before it. When it fails for whatever
    // reason the copy below is tried, so a missing source ends in the read's error.
    if (::link(source.c_str(), tmp.c_str()) == 0) {
        if (::rename(tmp.c_str(), target.c_str()) == 0) return {};
        std::string error = ErrnoText("cannot rename over", target);
        ::unlink(tmp.c_str());
        return error;
    }
    ReadResult copy = ReadWholeFile(source);
    if (copy.status != ReadStatus::Ok) return copy.error;
    return WriteAtomically(target, copy.bytes);
}

std::string MoveAside(const std::filesystem::path& path, const std::filesystem::path& side) {
    if (::rename(path.c_str(), side.c_str()) != 0) return ErrnoText("cannot move aside", path);
    return SyncDirectory(path.parent_path());
}

std::string RemoveFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return ErrnoText("cannot remove", path);
    return {};
}

std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> entries;
    // The error_code overloads stop the walk on a failure instead of throwing; entries found
    // before that are still returned.
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    return entries;
}

std::string SyncDirectory(const std::filesystem::path& dir) {
    // A bare name such as "save.dat" has an empty parent path, which stands for the current
    // folder.
    const std::filesystem::path where = dir.empty() ? std::filesystem::path(".") : dir;
    FileDescriptor fd(::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) return ErrnoText("cannot open folder", where);
    // Some file systems cannot sync a folder (EINVAL); their renames are as durable as they get.
    if (!SyncFd(fd.Get()) && errno != EINVAL) return ErrnoText("cannot sync folder", where);
    return {};
}

std::filesystem::path SideFileFor(const std::filesystem::path& original) {
    const std::string base = original.string() + ".bad-" + UtcStamp();
    std::filesystem::path candidate = base;
    std::error_code ec;
    // Tries the plain name, then "-2", "-3" and so on. symlink_status does not follow links, so
    // even a link to nothing counts as taken.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
        candidate = fmt::format("{}-{}", base, n);
    }
    return candidate;
}

}  // namespace brisal::durable
