/*
 * Saves a screen as a PBM or PNG picture, picked by the path's extension. The name and the PNG
 * library are checked before a ReplacingFile is created; its descriptor is then wrapped in a stdio
 * stream, one encoder fills and closes that stream, and only a clean close leads on to commit(). A
 * failure at any of these steps comes back as a HostError that names the path.
 */
#include "machine/host/screenshot_file.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/host/libpng_on_demand.h"
#include "machine/regular_files.h"

namespace machine {
namespace {

// Keeps the dot: "shots/A.PNG" gives ".png". A dot before the last slash or backslash belongs to a
// folder, so "a.b/c" gives an empty string.
std::string lower_extension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

HostError failure(const std::string& path, const std::string& why) {
    return HostError{"cannot write " + path + ": " + why};
}

// Closes the file and reports whether everything written reached it.
bool close_file(std::FILE* file) {
    // Read before fclose, which ends the stream; fclose can still fail itself while it flushes the
    // last buffered bytes.
    const bool had_error = std::ferror(file) != 0;
    return std::fclose(file) == 0 && !had_error;
}

Status write_pbm(std::FILE* file, const Screen& screen, const std::string& path) {
    const char header[] = "P4\n640 200\n";
    // sizeof counts the terminating null, which must stay out of the file.
    bool ok = std::fwrite(header, 1, sizeof header - 1, file) == sizeof header - 1;
    // PBM's 1 is black, as the screen's set pixels are dark.
    ok = ok && std::fwrite(screen.data(), 1, Screen::SIZE_BYTES, file) == Screen::SIZE_BYTES;
    // close_file stands first so that the stream is closed even after a failed write.
    ok = close_file(file) && ok;
    if (!ok) return failure(path, "write failed");
    return Done{};
}

// Frees libpng's structs on every return from encode_png, the one after a longjmp included.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() {
        if (png != nullptr) png_destroy_write_struct(&png, &info);
    }
};

// True when the whole picture went into the stream.
bool encode_png(std::FILE* file, const Screen& screen) {
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (writer.png != nullptr) writer.info = png_create_info_struct(writer.png);
    if (writer.png == nullptr || writer.info == nullptr) return false;
    // Grey 1-bit: 0 is black, so the rows are the screen's inverted.
    std::array<png_byte, Screen::ROW_BYTES> row{};
    // libpng reports an error by jumping back here, so `writer` and `row` are made above this line
    // and outlive the jump.
    if (setjmp(png_jmpbuf(writer.png)) != 0) return false;
    png_init_io(writer.png, file);
    png_set_IHDR(writer.png, writer.info, Screen::WIDTH, Screen::HEIGHT, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.png, writer.info);
    for (int y = 0; y < Screen::HEIGHT; ++y) {
        const std::uint8_t* source = screen.row(y);
        for (int i = 0; i < Screen::ROW_BYTES; ++i)
            row[static_cast<std::size_t>(i)] = static_cast<png_byte>(~source[i]);
        png_write_row(writer.png, row.data());
    }
    png_write_end(writer.png, writer.info);
    return true;
}

Status write_png(std::FILE* file, const Screen& screen, const std::string& path) {
    const bool encoded = encode_png(file, screen);
    if (!close_file(file) || !encoded) return failure(path, "write failed");
    return Done{};
}

}  // namespace

Status screenshot_encoder_ready(const std::string& path) {
    std::string library_error;
    // A .pbm never loads libpng. For a .png this has to succeed before encode_png runs, because
    // libpng's names there are pointers that stay null until load_libpng fills them.
    if (lower_extension(path) == ".png" && !load_libpng(library_error)) return failure(path, library_error);
    return Done{};
}

Status write_screenshot(const Screen& screen, const std::string& path) {
    const std::string extension = lower_extension(path);
    if (extension != ".pbm" && extension != ".png") return failure(path, "the name must end in .pbm or .png");
    // Before anything is made on the disk, so that a missing library leaves nothing behind.
    if (Status ready = screenshot_encoder_ready(path); !ready.ok()) return ready;
    Expected<ReplacingFile> replacing = ReplacingFile::create(path);
    if (!replacing.ok()) return failure(path, replacing.error());
    // The descriptor is now this function's to close: by hand when fdopen fails, otherwise through
    // the stream in close_file.
    const int fd = replacing.value().take_descriptor();
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
        return failure(path, std::strerror(errno));
    }
    Status written = extension == ".pbm" ? write_pbm(file, screen, path) : write_png(file, screen, path);
    if (!written.ok()) return written;
    const Status replaced = replacing.value().commit();
    if (!replaced.ok()) return failure(path, replaced.error());
    return Done{};
}

}  // namespace machine
