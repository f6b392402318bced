/*
 * Buffers text files in 512-byte blocks over the raw DOS file calls and converts line ends on the
 * way. The reader refills its block when position_ catches up with buffered_, and read_line copies
 * from it until a line feed, a full caller buffer, the end or a failure. The writer gathers
 * expanded text and sends it out when the block is full or the file is closed.
 */
#include "platform/dos_text_file.h"

namespace platform {

namespace {

constexpr char CTRL_Z = 0x1A;

}  // namespace

TextReader::~TextReader() {
    if (is_open()) close();
}

bool TextReader::open(const char* path) {
    if (is_open()) close();
    ended_ = false;
    buffered_ = 0;
    position_ = 0;
    file_ = dos_open_read(path);
    return is_open();
}

bool TextReader::close() {
    if (!is_open()) return false;
    bool closed = dos_close(file_);
    // Cleared even when the close failed, so the destructor does not close the same handle twice.
    file_ = NO_FILE;
    return closed;
}

// The next character, or -1 at the end of the file (or a Ctrl-Z) or on failure.
int TextReader::next_char(bool& failed) {
    // Bytes after a Ctrl-Z may still lie in the block; this flag keeps them unread until the next
    // open.
    if (ended_) return -1;
    if (position_ == buffered_) {
        std::int32_t got = dos_read(file_, buffer_, sizeof buffer_);
        if (got < 0) {
            failed = true;
            return -1;
        }
        if (got == 0) {
            ended_ = true;
            return -1;
        }
        buffered_ = static_cast<std::size_t>(got);
        position_ = 0;
    }
    char c = static_cast<char>(buffer_[position_++]);
    if (c == CTRL_Z) {
        ended_ = true;
        return -1;
    }
    // The unsigned step keeps byte 0xFF as 255; sign-extended it would look like the -1 for the
    // end.
    return static_cast<unsigned char>(c);
}

LineRead TextReader::read_line(char* buffer, std::size_t size) {
    LineRead result;
    if (size == 0) return result;
    if (!is_open()) {
        buffer[0] = '\0';
        result.failed = true;
        return result;
    }
    std::size_t length = 0;
    bool line_done = false;
    // One place stays free for the NUL. With size 3, "AB\r\n" gives "AB" first and "\n" on the
    // next call.
    while (!line_done && length + 1 < size) {
        if (position_ == buffered_ || ended_) {
            // next_char refills the buffer and answers the end and failures.
            bool failed = false;
            int c = next_char(failed);
            if (failed) {
                result.failed = true;
                break;
            }
            if (c < 0) {
                // Text may precede the end: a last line without a line feed returns with length
                // above zero and at_end set, so callers use the text before stopping.
                result.at_end = true;
                break;
            }
            if (c == '\r') continue;
            buffer[length++] = static_cast<char>(c);
            if (c == '\n') break;
            continue;
        }
        // Straight from the buffer up to the line's end.
        while (position_ < buffered_ && length + 1 < size) {
            char c = static_cast<char>(buffer_[position_++]);
            if (c == CTRL_Z) {
                ended_ = true;
                result.at_end = true;
                line_done = true;
                break;
            }
            if (c == '\r') continue;
            buffer[length++] = c;
            if (c == '\n') {
                line_done = true;
                break;
            }
        }
    }
    buffer[length] = '\0';
    result.length = length;
    return result;
}

// A destructor has no result to give, so callers who need to know that the last block was written
// call close() themselves.
TextWriter::~TextWriter() {
    if (is_open()) close();
}

bool TextWriter::create(const char* path) {
    if (is_open()) close();
    failed_ = false;
    used_ = 0;
    file_ = dos_create(path);
    return is_open();
}

bool TextWriter::write(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    return write(text, length);
}

bool TextWriter::write(const char* text, std::size_t length) {
    if (!is_open()) return false;
    for (std::size_t i = 0; i < length && !failed_; ++i) {
        if (text[i] == '\n') {
            // Room is checked before each byte, so a CR may end one block and its LF begin the
            // next.
            if (used_ == sizeof buffer_) flush();
            buffer_[used_++] = '\r';
        }
        if (used_ == sizeof buffer_) flush();
        buffer_[used_++] = text[i];
    }
    // True means accepted, not yet on disk: up to 512 bytes may still wait for close().
    return !failed_;
}

// A short write is a failure: the disk is full.
bool TextWriter::flush() {
    if (used_ > 0 && !failed_) {
        std::int32_t written = dos_write(file_, buffer_, static_cast<std::uint16_t>(used_));
        if (written != static_cast<std::int32_t>(used_)) failed_ = true;
    }
    // Emptied after a failure too, so the byte that write() stores next stays inside the buffer.
    used_ = 0;
    return !failed_;
}

bool TextWriter::close() {
    if (!is_open()) return false;
    flush();
    if (!dos_close(file_)) failed_ = true;
    file_ = NO_FILE;
    return !failed_;
}

}  // namespace platform
