/*
 * Points descriptor 2 at a temporary file, then restores it and reads the file back. The
 * constructor makes the swap and finish() undoes it, called by the owner or else by the
 * destructor. A negative file_ means no capture is running, which makes a second finish()
 * harmless.
 */
#include "machine/standard_error_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace machine {
namespace {

constexpr std::size_t MAX_CAPTURED_BYTES = 16 * 1024;

int unnamed_temporary_file() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) return -1;
    const int file = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file >= 0) return file;
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = (folder / "quolex-messages-XXXXXX").string();
    const int named = mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) unlink(name.c_str());
    return named;
}

}  // namespace

StandardErrorCapture::StandardErrorCapture() {
    // Text buffered earlier belongs to the old destination.
    std::fflush(stderr);
    file_ = unnamed_temporary_file();
    if (file_ < 0) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        close(file_);
        saved_ = file_ = -1;
    }
}

StandardErrorCapture::~StandardErrorCapture() { finish(); }

std::string StandardErrorCapture::finish() {
    if (file_ < 0) return {};
    // Must come before the restore, or buffered text would miss the file.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::string text;
    char buffer[4096];
    // The duplicated descriptor shares its offset, so writing left it at the end.
    if (lseek(file_, 0, SEEK_SET) == 0) {
        ssize_t got = 0;
        while (text.size() < MAX_CAPTURED_BYTES && (got = read(file_, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    }
    close(file_);
    saved_ = file_ = -1;
    // Short reads can overshoot the limit by part of a buffer.
    if (text.size() > MAX_CAPTURED_BYTES) text.resize(MAX_CAPTURED_BYTES);
    return text;
}

}  // namespace machine
