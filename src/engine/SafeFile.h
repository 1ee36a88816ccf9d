#pragma once
// Files the game writes where someone else may have put something in the way (the data dir, a
// screenshot's folder): a symbolic link is never followed, a FIFO or a device never opened for
// writing (so nothing blocks), and a file meant to be whole is written whole or not at all.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class SafeFile {
  public:
    // Opens `path` for appending, creating it (mode 0644) when missing, without following a
    // symbolic link and without blocking. The descriptor, or -1 with `error` set when the path is
    // a link, is not a regular file, or cannot be opened.
    static int OpenForAppend(const std::filesystem::path& path, std::string& error);

    // Puts `bytes` at `path` whole or not at all: written to a new file beside it, synced, then
    // renamed over it, and the folder synced. A path that is a symbolic link or anything but a
    // regular file is refused and left alone. False with `error` set; nothing is left behind.
    static bool WriteWhole(const std::filesystem::path& path, std::string_view bytes,
                           std::string& error);

    // Writes every byte of `bytes` to `fd`, going on after short writes. False with `error` set
    // (the system's reason) when a write fails.
    static bool WriteAll(int fd, std::string_view bytes, std::string& error);

    // Why `path` must not be written to: empty when it is missing or a regular file.
    static std::string NotARegularFile(const std::filesystem::path& path);
};

}  // namespace eng
