/*
 * Writes an animated GIF through giflib into a file that takes over the path only when close()
 * commits it. open() writes the header, the colour map and the loop extension; add_frame() then
 * splits long delays and hands each piece to put_frame(), which stores the rectangle
 * changed_rect() finds against previous_. The first failure stays in error_: from then on
 * put_frame() writes nothing and close() does not commit.
 */
#include "frontends/recording/gif_writer.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace frontends {

namespace {

// Positions in the colour map, so they must match the order of `entries` in open(): light first,
// then dark.
constexpr int DARK_INDEX = 1;
constexpr int LIGHT_INDEX = 0;
// GIF delays are 16-bit hundredths; longer ones are split across frames.
constexpr std::int64_t MAX_DELAY_CS = 0xFFFF;

GifColorType colour(std::uint32_t rgb) {
    GifColorType c{};
    c.Red = static_cast<GifByteType>((rgb >> 16) & 0xFF);
    c.Green = static_cast<GifByteType>((rgb >> 8) & 0xFF);
    c.Blue = static_cast<GifByteType>(rgb & 0xFF);
    return c;
}

}  // namespace

PixelRect changed_rect(const machine::Screen& before, const machine::Screen& after) {
    // Starts inside out, so the first differing pixel sets all four edges; when none differs,
    // right stays at -1 and empty() holds.
    PixelRect rect{machine::Screen::WIDTH, machine::Screen::HEIGHT, -1, -1};
    for (int y = 0; y < machine::Screen::HEIGHT; ++y) {
        const std::uint8_t* a = before.row(y);
        const std::uint8_t* b = after.row(y);
        for (int column = 0; column < machine::Screen::ROW_BYTES; ++column) {
            const auto differs = static_cast<std::uint8_t>(a[column] ^ b[column]);
            if (differs == 0) continue;
            // The top bit of a byte is its leftmost pixel. With differs = 0x18 in column 2, first
            // becomes 3 and last 4, so the rectangle covers x = 19 to 20. Both searches end
            // because differs is not zero here.
            int first = 0;
            while (((differs << first) & 0x80) == 0) ++first;
            int last = 7;
            while (((differs >> (7 - last)) & 1) == 0) --last;
            rect.left = std::min(rect.left, column * 8 + first);
            rect.right = std::max(rect.right, column * 8 + last);
            rect.top = std::min(rect.top, y);
            rect.bottom = std::max(rect.bottom, y);
        }
    }
    return rect;
}

std::unique_ptr<GifWriter> GifWriter::open(const std::string& path, const GifColours& colours, std::string& error) {
    std::unique_ptr<GifWriter> writer(new GifWriter());
    writer->path_ = path;
    // Made here rather than by giflib, which would make the file private
    // and write through a link.
    machine::Expected<machine::ReplacingFile> file = machine::ReplacingFile::create(path);
    if (!file.ok()) {
        error = "cannot write \"" + path + "\": " + file.error();
        return nullptr;
    }
    writer->file_ = std::move(file.value());
    // From here EGifCloseFile closes the descriptor; it is closed by hand only when giflib could
    // not take it over.
    const int fd = writer->file_.take_descriptor();
    int code = 0;
    writer->gif_ = EGifOpenFileHandle(fd, &code);
    if (writer->gif_ == nullptr) {
        ::close(fd);
        error = "cannot write \"" + path + "\": out of memory";
        return nullptr;
    }
    // Must come before the screen descriptor, which writes the version: the loop and delay
    // extensions need GIF89a.
    EGifSetGifVersion(writer->gif_, true);
    GifColorType entries[2] = {colour(colours.light), colour(colours.dark)};
    ColorMapObject* map = GifMakeMapObject(2, entries);
    if (map == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    const int put =
        EGifPutScreenDesc(writer->gif_, machine::Screen::WIDTH, machine::Screen::HEIGHT, 1, LIGHT_INDEX, map);
    // giflib keeps its own copy of the map, so this one is freed whether or not the header was
    // written.
    GifFreeMapObject(map);
    if (put == GIF_ERROR) {
        writer->fail("cannot write the header", writer->gif_->Error);
        error = writer->error_;
        return nullptr;
    }
    // Viewers play it in a loop.
    static const GifByteType APPLICATION[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType LOOP_FOREVER[] = {1, 0, 0};
    if (EGifPutExtensionLeader(writer->gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(writer->gif_, sizeof APPLICATION, APPLICATION) == GIF_ERROR ||
        EGifPutExtensionBlock(writer->gif_, sizeof LOOP_FOREVER, LOOP_FOREVER) == GIF_ERROR ||
        EGifPutExtensionTrailer(writer->gif_) == GIF_ERROR) {
        writer->fail("cannot write the header", writer->gif_->Error);
        error = writer->error_;
        return nullptr;
    }
    return writer;
}

// A writer dropped without close() still has its giflib state released, but commit() is not
// called.
GifWriter::~GifWriter() {
    if (gif_ != nullptr) {
        int code = 0;
        EGifCloseFile(gif_, &code);
    }
}

// Keeps the first failure only, since later ones tend to follow from it, and returns false so that
// callers can return its result directly.
bool GifWriter::fail(const char* what, int code) {
    if (error_.empty()) {
        error_ = "cannot write \"" + path_ + "\": " + what;
        if (const char* text = GifErrorString(code)) error_ += std::string(" (") + text + ")";
    }
    return false;
}

bool GifWriter::add_frame(const machine::Screen& screen, std::int64_t delay_cs) {
    // A delay past the GIF's limit: the same picture again for the rest.
    while (delay_cs > MAX_DELAY_CS) {
        if (!put_frame(screen, MAX_DELAY_CS)) return false;
        delay_cs -= MAX_DELAY_CS;
    }
    // The remainder fits 16 bits: a delay of 150000 goes out as 65535, 65535 and 18930.
    return put_frame(screen, delay_cs);
}

bool GifWriter::put_frame(const machine::Screen& screen, std::int64_t delay_cs) {
    if (gif_ == nullptr || !error_.empty()) return false;
    PixelRect rect = frames_ == 0 ? PixelRect{0, 0, machine::Screen::WIDTH - 1, machine::Screen::HEIGHT - 1}
                                  : changed_rect(previous_, screen);
    // An image needs at least one pixel, so an unchanged picture repeats the one at (0, 0) just to
    // carry its delay.
    if (rect.empty()) rect = PixelRect{0, 0, 0, 0};

    GraphicsControlBlock control{};
    // Leaving the old frame in place is what lets a partial rectangle work: pixels outside it keep
    // showing the earlier frames.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = static_cast<int>(std::clamp<std::int64_t>(delay_cs, 0, MAX_DELAY_CS));
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4] = {};
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR)
        return fail("cannot write a frame", gif_->Error);

    const int width = rect.right - rect.left + 1;
    const int height = rect.bottom - rect.top + 1;
    if (EGifPutImageDesc(gif_, rect.left, rect.top, width, height, false, nullptr) == GIF_ERROR)
        return fail("cannot write a frame", gif_->Error);
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int y = rect.top; y <= rect.bottom; ++y) {
        for (int x = rect.left; x <= rect.right; ++x)
            line[static_cast<std::size_t>(x - rect.left)] = screen.pixel(x, y) ? DARK_INDEX : LIGHT_INDEX;
        if (EGifPutLine(gif_, line.data(), width) == GIF_ERROR) return fail("cannot write a frame", gif_->Error);
    }
    // Updated only once every line is written, so the next rectangle is measured against a frame
    // that is complete in the file.
    previous_ = screen;
    ++frames_;
    return true;
}

bool GifWriter::close() {
    if (gif_ == nullptr) return error_.empty();
    int code = 0;
    const int closed = EGifCloseFile(gif_, &code);
    // Cleared whatever the result, so neither a second close() nor the destructor passes the
    // pointer to giflib again.
    gif_ = nullptr;
    if (closed == GIF_ERROR) fail("cannot finish the file", code);
    if (!error_.empty()) return false;
    // Reached only after giflib has closed the file and with no error recorded, so an incomplete
    // GIF does not replace the old file.
    const machine::Status replaced = file_.commit();
    if (!replaced.ok()) error_ = "cannot write \"" + path_ + "\": " + replaced.error();
    return error_.empty();
}

}  // namespace frontends
