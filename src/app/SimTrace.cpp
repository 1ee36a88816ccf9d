#include "app/SimTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Lines are gathered and written in one go when this much is waiting.
constexpr std::size_t kWaitingBytes = 64 * 1024;

}  // namespace

SimTrace::~SimTrace() {
    if (fd_ >= 0) ::close(fd_);
}

bool SimTrace::Open(const std::string& path, std::string& error) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ >= 0) return true;
    error = std::strerror(errno);
    return false;
}

void SimTrace::AddLine(std::string_view line) {
    if (fd_ < 0 || !error_.empty()) return;
    waiting_.append(line).push_back('\n');
    if (waiting_.size() >= kWaitingBytes) WriteWaiting();
}

bool SimTrace::Finish() {
    if (fd_ >= 0 && error_.empty()) WriteWaiting();
    return error_.empty();
}

void SimTrace::WriteWaiting() {
    // The waiting text is whole lines, and so is the file before it.
    std::size_t done = 0;
    while (done < waiting_.size()) {
        const ssize_t wrote = ::write(fd_, waiting_.data() + done, waiting_.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            error_ = std::strerror(wrote < 0 ? errno : ENOSPC);
            // Only the lines that went out whole are kept.
            const auto end = std::string_view(waiting_).substr(0, done).rfind('\n');
            const auto kept = end == std::string_view::npos ? 0 : static_cast<long long>(end) + 1;
            if (::ftruncate(fd_, off_t(whole_ + kept)) != 0)
                error_ += std::string(", and cutting it back failed: ") + std::strerror(errno);
            waiting_.clear();
            return;
        }
        done += std::size_t(wrote);
    }
    whole_ += static_cast<long long>(waiting_.size());
    waiting_.clear();
}
