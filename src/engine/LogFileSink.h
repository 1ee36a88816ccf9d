#pragma once
// The log's file in the data dir, rotated by size: "NAME.log" grows to its limit, then becomes
// "NAME.1.log" (the older ones move up, the oldest kept is dropped) and a new file starts.
//
// The file is opened without following a symbolic link and without blocking, and only when it
// is a regular file, so a link, a FIFO or a device planted in its place is refused rather than
// written through or waited on. Rotation only renames, which never writes through a link.
#include <spdlog/sinks/base_sink.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace eng::log {

class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    // Opens (or creates) `file`, keeping `keptFiles` rotated files of at most `maxBytes` each.
    // Null with `error` set when the file is refused or cannot be opened.
    static std::shared_ptr<LogFileSink> Open(const std::filesystem::path& file,
                                             std::size_t maxBytes, std::size_t keptFiles,
                                             std::string& error);
    ~LogFileSink() override;

    LogFileSink(const LogFileSink&) = delete;
    LogFileSink& operator=(const LogFileSink&) = delete;

    // The name of rotated file `index` ("NAME.2.log" for 2; the file itself for 0).
    std::filesystem::path RotatedName(std::size_t index) const;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

  private:
    LogFileSink(std::filesystem::path file, int fd, std::size_t size, std::size_t maxBytes,
                std::size_t keptFiles);

    // Writes what is buffered; a failed write drops it (the log must never stop the game).
    void WriteBuffer();
    // Moves the full file aside and starts a new one; when the file cannot be moved, it is
    // emptied instead, so it never grows past its limit.
    void Rotate();

    std::filesystem::path file_;
    int fd_;
    std::size_t size_;  // bytes in the file, counting those still buffered
    std::size_t maxBytes_;
    std::size_t keptFiles_;
    std::string buffer_;
};

}  // namespace eng::log
