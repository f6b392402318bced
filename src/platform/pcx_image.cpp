#include "platform/pcx_image.h"

#include <cstddef>
#include <cstring>

#include "platform/dos_memory.h"
#include "platform/dos_services.h"
#include "platform/image_record.h"

namespace platform {
namespace {

// Buffered reading of the file's bytes; past the end it answers false.
class ByteReader {
public:
    explicit ByteReader(FileHandle file) : file_(file) {}

    bool next(std::uint8_t& byte) {
        if (position_ == filled_) {
            std::int32_t got = dos_read(file_, buffer_, sizeof buffer_);
            if (got <= 0) return false;
            filled_ = static_cast<std::size_t>(got);
            position_ = 0;
        }
        byte = buffer_[position_++];
        return true;
    }

private:
    FileHandle file_;
    std::uint8_t buffer_[512] = {};
    std::size_t filled_ = 0;
    std::size_t position_ = 0;
};

std::uint16_t header_word(const std::uint8_t* header, int offset) {
    return static_cast<std::uint16_t>(header[offset] | (header[offset + 1] << 8));
}

// Places the decoded data stream into the record's rows: byte p of the
// stream belongs to stored line p / BytesPerLine, column p % BytesPerLine,
// and only the columns inside the row are kept.
class RowWriter {
public:
    RowWriter(std::uint8_t* rows, std::size_t row_length, std::size_t bytes_per_line)
        : rows_(rows), row_length_(row_length), bytes_per_line_(bytes_per_line) {}

    void put(std::uint8_t value) {
        if (column_ < row_length_) rows_[line_ * row_length_ + column_] = value;
        if (++column_ == bytes_per_line_) {
            column_ = 0;
            ++line_;
        }
    }

private:
    std::uint8_t* rows_;
    std::size_t row_length_;
    std::size_t bytes_per_line_;
    std::size_t line_ = 0;
    std::size_t column_ = 0;
};

// False on a run count of 0.
bool decode(ByteReader& reader, RowWriter& writer, std::size_t total, std::uint8_t mask) {
    std::size_t stored = 0;
    while (stored < total) {
        std::uint8_t c = 0;
        if (!reader.next(c)) {
            // The missing bytes read as 0 and are already in the rows as the mask.
            return true;
        }
        if (c < 0xC0) {
            writer.put(static_cast<std::uint8_t>(c ^ mask));
            ++stored;
            continue;
        }
        std::size_t n = c & 0x3Fu;
        if (n == 0) return false;
        std::uint8_t v = 0;
        reader.next(v);
        // A run that would carry past the picture's data is cut there.
        if (n > total - stored) n = total - stored;
        for (std::size_t i = 0; i < n; ++i) writer.put(static_cast<std::uint8_t>(v ^ mask));
        stored += n;
    }
    return true;
}

std::uint8_t* load_from(FileHandle file, std::uint8_t mask) {
    std::uint8_t header[PCX_HEADER_SIZE] = {};
    if (dos_read(file, header, PCX_HEADER_SIZE) != PCX_HEADER_SIZE) return nullptr;
    std::uint16_t x_min = header_word(header, 4);
    std::uint16_t y_min = header_word(header, 6);
    std::uint16_t x_max = header_word(header, 8);
    std::uint16_t y_max = header_word(header, 10);
    std::size_t bytes_per_line = header_word(header, 66);
    if (x_max < x_min || y_max < y_min) return nullptr;
    std::size_t width = std::size_t{x_max} - x_min + 1;
    std::size_t height = std::size_t{y_max} - y_min + 1;
    // The record's header holds 16-bit dimensions.
    if (width > 0xFFFF || height > 0xFFFF) return nullptr;
    std::size_t row_length = image_row_bytes(static_cast<std::uint16_t>(width));
    std::size_t size = IMAGE_HEADER_SIZE + row_length * height;

    auto* record = static_cast<std::uint8_t*>(program_alloc(size));
    if (record == nullptr) return nullptr;
    std::memset(record + IMAGE_HEADER_SIZE, mask, size - IMAGE_HEADER_SIZE);

    ByteReader reader(file);
    RowWriter writer(record + IMAGE_HEADER_SIZE, row_length, bytes_per_line);
    if (!decode(reader, writer, height * bytes_per_line, mask)) {
        program_free(record);
        return nullptr;
    }
    set_image_word(record, 0, 1);
    set_image_word(record, 1, 1);
    set_image_word(record, 2, static_cast<std::uint16_t>(width));
    set_image_word(record, 3, static_cast<std::uint16_t>(height));
    return record;
}

}  // namespace

std::uint8_t* load_pcx_image(const char* path, int as_stored) {
    std::uint8_t mask = as_stored != 0 ? 0x00 : 0xFF;
    FileHandle file = dos_open_read(path);
    if (file == NO_FILE) return nullptr;
    std::uint8_t* record = load_from(file, mask);
    dos_close(file);
    return record;
}

}  // namespace platform
