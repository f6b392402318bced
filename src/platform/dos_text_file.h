#pragma once
// DOS text files as the C runtime gives them: reading drops carriage
// returns and stops at Ctrl-Z; writing turns each "\n" into CR LF.

#include <cstddef>
#include <cstdint>

#include "platform/dos_services.h"

namespace platform {

struct LineRead {
    std::size_t length = 0;  // characters stored in the buffer, before its NUL
    bool at_end = false;     // the end of the file (or a Ctrl-Z) was met during this read
    bool failed = false;     // a read failed
};

class TextReader {
public:
    TextReader() = default;
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    ~TextReader();

    bool open(const char* path);
    bool is_open() const { return file_ != NO_FILE; }
    // Reads at most size - 1 characters, up to and including a line feed,
    // and always NUL-terminates (size >= 1).
    LineRead read_line(char* buffer, std::size_t size);
    bool close();

private:
    int next_char(bool& failed);

    FileHandle file_ = NO_FILE;
    bool ended_ = false;
    std::uint8_t buffer_[512] = {};
    std::size_t buffered_ = 0;
    std::size_t position_ = 0;
};

class TextWriter {
public:
    TextWriter() = default;
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    ~TextWriter();

    bool create(const char* path);
    bool is_open() const { return file_ != NO_FILE; }
    // Returns false once any write has failed; the first failure sticks.
    bool write(const char* text);
    bool write(const char* text, std::size_t length);
    // Flushes and closes; false when this or any earlier write failed.
    bool close();
    bool failed() const { return failed_; }

private:
    bool flush();

    FileHandle file_ = NO_FILE;
    bool failed_ = false;
    char buffer_[512] = {};
    std::size_t used_ = 0;
};

}  // namespace platform
