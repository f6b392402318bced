/*
 * Turns the screen's bits into a one-bit PNG on disk and reports success or a message in a
 * SnapshotResult. save_snapshot loads libpng, claims a free name by creating the file, hands the
 * open stream to write_png, then flushes and closes it. A file that could not be written
 * completely is removed again, so a failed call leaves no half picture behind.
 */
#include "frontends/window/window_snapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/host/libpng_on_demand.h"

namespace frontends {

namespace {

constexpr int MAX_COUNTER = 1000;

// Red is the top byte of the three: 0xA8B896 gives red 0xA8, green 0xB8, blue 0x96.
png_color png_colour(std::uint32_t rgb) {
    return png_color{static_cast<png_byte>((rgb >> 16) & 0xFF), static_cast<png_byte>((rgb >> 8) & 0xFF),
                     static_cast<png_byte>(rgb & 0xFF)};
}

// A two-entry palette PNG: index 1 for set pixels, so rows are the screen's own bits.
bool write_png(std::FILE* file, const machine::Screen& screen, const WindowPalette& palette) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a failure in the calls below also frees
    // both structures and returns false.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, machine::Screen::WIDTH, machine::Screen::HEIGHT, 1, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[2] = {png_colour(palette.light), png_colour(palette.dark)};
    png_set_PLTE(png, info, colours, 2);
    png_write_info(png, info);
    for (int y = 0; y < machine::Screen::HEIGHT; ++y) png_write_row(png, screen.row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string snapshot_file_name(const std::tm& local, int counter) {
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 202401.
    std::snprintf(name, sizeof name, "quolex-%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string result(name);
    if (counter > 1) result += "-" + std::to_string(counter);
    return result + ".png";
}

SnapshotResult save_snapshot(const machine::Screen& screen, const WindowPalette& palette,
                             const std::filesystem::path& folder, std::time_t now) {
    SnapshotResult result;
    std::string library_error;
    // Loaded before any file is created, so a missing library leaves no empty file.
    if (!machine::load_libpng(library_error)) {
        result.error = "cannot write a snapshot: " + library_error;
        return result;
    }
    std::tm local{};
    localtime_r(&now, &local);
    const std::filesystem::path base = folder.empty() ? std::filesystem::path(".") : folder;
    int fd = -1;
    for (int counter = 1; counter <= MAX_COUNTER && fd < 0; ++counter) {
        result.path = base / snapshot_file_name(local, counter);
        // O_EXCL makes the test for a taken name and the creation one step; a file that appears in
        // between is not overwritten.
        fd = ::open(result.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another counter; other errors, such as a missing folder, end
        // the search with errno kept for the message.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        result.error = "cannot write \"" + result.path.string() + "\": " + std::strerror(errno);
        return result;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
        std::filesystem::remove(result.path);
        result.error = "cannot write \"" + result.path.string() + "\"";
        return result;
    }
    const bool written = write_png(file, screen, palette);
    const bool flushed = std::fflush(file) == 0 && fsync(fd) == 0;
    // Closed in a statement of its own, so the stream and its descriptor are released even when
    // writing or flushing failed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        std::error_code ignored;
        std::filesystem::remove(result.path, ignored);
        result.error = "cannot write \"" + result.path.string() + "\"";
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace frontends
