#pragma once
// The simulator's round trace: one JSON line per round, written to a file in whole lines. When
// the file cannot take more (a full disk, a file size limit), it keeps every line written whole
// and nothing of the line that failed, stops taking lines, and says why.
#include <string>
#include <string_view>

class SimTrace {
  public:
    SimTrace() = default;
    ~SimTrace();
    SimTrace(const SimTrace&) = delete;
    SimTrace& operator=(const SimTrace&) = delete;

    // Creates or empties `path`. False with `error` set (the system's reason) when it cannot.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return fd_ >= 0; }
    // Adds one line (its newline is added). Ignored after a failed write.
    void AddLine(std::string_view line);
    // Writes what is waiting. False when some line could not be written; Error tells why.
    bool Finish();
    const std::string& Error() const { return error_; }

  private:
    // Writes the waiting lines; on a failed write cuts the file back after its last whole line.
    void WriteWaiting();

    int fd_ = -1;
    std::string waiting_;
    long long whole_ = 0;  // bytes of whole lines in the file
    std::string error_;
};
