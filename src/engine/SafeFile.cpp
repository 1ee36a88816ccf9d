/*
 * Writes files while refusing a symbolic link or other non-regular file at the path itself.
 * Appending opens first and then inspects the descriptor; whole-file writing inspects the path,
 * fills a temporary file beside it and renames that into place. Both word their refusals through
 * the same helpers and report failure as text in `error`.
 */
#include "engine/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

std::string Reason(const std::filesystem::path& path, const char* what, int err) {
    return "cannot " + std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

std::string KindOf(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return "a symbolic link, which is not followed";
    if (S_ISDIR(info.st_mode)) return "a directory";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    return "not a regular file";
}

std::string Refusal(const std::filesystem::path& path, const struct stat& info) {
    return path.string() + " is " + KindOf(info) + "; it is not written to";
}

// Makes what was written to the folder's entries durable (a rename, a new file).
void SyncFolder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the folder is best effort: the rename has already happened, so a failure here does
    // not change the caller's result.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string SafeFile::NotARegularFile(const std::filesystem::path& path) {
    struct stat info {};
    // Any lstat failure counts as no refusal, whatever its cause; the open or temporary-file step
    // that follows reports the real error.
    if (::lstat(path.c_str(), &info) != 0) return {};
    return S_ISREG(info.st_mode) ? std::string() : Refusal(path, info);
}

int SafeFile::OpenForAppend(const std::filesystem::path& path, std::string& error) {
    // O_NONBLOCK: opening a FIFO for writing would otherwise wait for a reader forever.
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved at once, because the lstat inside NotARegularFile can overwrite errno.
        const int err = errno;
        const std::string refusal = NotARegularFile(path);
        error = refusal.empty() ? Reason(path, "open", err) : refusal;
        return -1;
    }
    struct stat info {};
    // This checks the object actually opened, so a device, or a FIFO that has a reader, is caught
    // here even though open succeeded. If fstat fails, info is still zeroed and KindOf falls
    // through to its last wording.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = Refusal(path, info);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    // The caller owns the descriptor. F_SETFL replaced the status flags, which drops O_NONBLOCK
    // for later writes and keeps O_APPEND only because it is named again.
    return fd;
}

bool SafeFile::WriteAll(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        // Zero bytes written for a non-empty request sets no errno and would loop forever, so it
        // is reported as a full disk.
        if (wrote <= 0) {
            error = std::strerror(wrote < 0 ? errno : ENOSPC);
            return false;
        }
        bytes.remove_prefix(std::size_t(wrote));
    }
    return true;
}

bool SafeFile::WriteWhole(const std::filesystem::path& path, std::string_view bytes,
                          std::string& error) {
    if (std::string refusal = NotARegularFile(path); !refusal.empty()) {
        error = refusal;
        return false;
    }
    const std::filesystem::path folder = path.parent_path();
    // A hidden name beside the target: the rename stays within one file system.
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkostemp fills in the X characters inside temp itself, so the later rename and unlink use
    // the real name.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Reason(path, "write", errno);
        return false;
    }
    std::string why;
    bool ok = true;
    // mkostemp creates the file with mode 0600; without this the finished file would be readable
    // by its owner alone.
    if (::fchmod(fd, 0644) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    ok = ok && WriteAll(fd, bytes, why);
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (ok && ::fsync(fd) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    // The descriptor is closed even after a failure, but a close error is recorded only if nothing
    // failed earlier, so `why` keeps the first cause.
    if (::close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = "cannot write " + path.string() + ": " + why;
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace eng
