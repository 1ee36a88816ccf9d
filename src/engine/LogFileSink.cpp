/*
 * Appends formatted log lines to a file through a memory buffer and rotates the file before it
 * would pass its size limit. Lines reach the file at a flush, when the buffer is full, before a
 * rotation and on destruction. The size kept in memory counts written and buffered bytes together.
 */
#include "engine/LogFileSink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "engine/SafeFile.h"

namespace eng::log {

namespace {

// Lines are gathered and written in one go at a flush, or when this much is waiting.
constexpr std::size_t kBufferBytes = 64 * 1024;

std::size_t SizeOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? std::size_t(info.st_size) : 0;
}

bool Exists(const std::filesystem::path& path) {
    struct stat info {};
    // lstat looks at the name itself, so a dangling link counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::shared_ptr<LogFileSink> LogFileSink::Open(const std::filesystem::path& file,
                                               std::size_t maxBytes, std::size_t keptFiles,
                                               std::string& error) {
    const int fd = SafeFile::OpenForAppend(file, error);
    if (fd < 0) return nullptr;
    return std::shared_ptr<LogFileSink>(new LogFileSink(file, fd, SizeOf(fd), maxBytes, keptFiles));
}

LogFileSink::LogFileSink(std::filesystem::path file, int fd, std::size_t size, std::size_t maxBytes,
                         std::size_t keptFiles)
    : file_(std::move(file)), fd_(fd), size_(size), maxBytes_(maxBytes), keptFiles_(keptFiles) {
    buffer_.reserve(kBufferBytes);
}

LogFileSink::~LogFileSink() {
    WriteBuffer();
    if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path LogFileSink::RotatedName(std::size_t index) const {
    if (index == 0) return file_;
    const std::filesystem::path folder = file_.parent_path();
    // "app.log" with index 1 becomes "app.1.log" in the same folder.
    return folder /
           (file_.stem().string() + "." + std::to_string(index) + file_.extension().string());
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& msg) {
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    // An empty file takes a line longer than the limit, as rotating would not make it fit.
    if (size_ + formatted.size() > maxBytes_ && size_ > 0) Rotate();
    buffer_.append(formatted.data(), formatted.size());
    size_ += formatted.size();
    if (buffer_.size() >= kBufferBytes) WriteBuffer();
}

void LogFileSink::flush_() {
    WriteBuffer();
}

void LogFileSink::WriteBuffer() {
    if (fd_ >= 0 && !buffer_.empty()) {
        std::string ignored;
        SafeFile::WriteAll(fd_, buffer_, ignored);
    }
    // Cleared even without an open file, so the buffer cannot keep growing.
    buffer_.clear();
}

void LogFileSink::Rotate() {
    // Buffered lines belong to the old file, so they go out before it is closed.
    WriteBuffer();
    ::close(fd_);
    fd_ = -1;
    bool moved = true;
    // Oldest first: with three kept, 2 moves to 3, 1 to 2, then the current file to 1. A failed
    // move ends the loop, so the file that stayed is not overwritten.
    for (std::size_t i = keptFiles_; i > 0 && moved; --i) {
        const std::filesystem::path from = RotatedName(i - 1);
        if (!Exists(from)) continue;
        // rename replaces whatever has the target name (a link included) without following it.
        moved = std::rename(from.c_str(), RotatedName(i).c_str()) == 0;
    }
    std::string ignored;
    fd_ = SafeFile::OpenForAppend(file_, ignored);
    // After a failed move the full file still has the current name, so it is emptied to keep the
    // limit.
    if (fd_ >= 0 && !moved) (void)!::ftruncate(fd_, 0);
    size_ = fd_ >= 0 ? SizeOf(fd_) : 0;
}

}  // namespace eng::log
