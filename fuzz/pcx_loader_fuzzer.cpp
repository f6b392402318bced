// The PCX loader on any header and data. Every byte of the record must be
// written by the loader: it is loaded as stored and inverted, and every row
// byte of the one must be the inverse of the other's (an unset byte keeps
// the allocator's fill byte in both).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_machine.h"
#include "platform/dos_memory.h"
#include "platform/image_record.h"
#include "platform/pcx_image.h"

extern "C" const char* __asan_default_options() { return "max_malloc_fill_size=2147483647:malloc_fill_byte=90"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::write_drive_file("P.PCX", data, size);
    fuzz::run_program([] {
        // One record at a time: two of a large picture need not fit together.
        std::uint8_t* first = platform::load_pcx_image("C:\\P.PCX", 1);
        std::vector<std::uint8_t> kept;
        if (first != nullptr) {
            kept.assign(first, first + platform::image_record_size(platform::image_width(first),
                                                                     platform::image_height(first)));
            platform::program_free(first);
        }
        std::uint8_t* inverted = platform::load_pcx_image("C:\\P.PCX", 0);
        if ((first == nullptr) != (inverted == nullptr)) fuzz::bound_broken("one of two loads failed");
        if (first == nullptr) return;
        const std::uint8_t* stored = kept.data();
        for (int word = 0; word < 4; ++word) {
            if (platform::image_word(stored, word) != platform::image_word(inverted, word)) {
                fuzz::bound_broken("record headers differ");
            }
        }
        if (platform::image_word(stored, 0) != 1 || platform::image_word(stored, 1) != 1) {
            fuzz::bound_broken("record header words");
        }
        const std::uint16_t width = platform::image_width(stored);
        const std::uint16_t height = platform::image_height(stored);
        if (width == 0 || height == 0) fuzz::bound_broken("an empty picture record");
        const std::size_t total = platform::image_record_size(width, height);
        for (std::size_t i = platform::IMAGE_HEADER_SIZE; i < total; ++i) {
            if (stored[i] != static_cast<std::uint8_t>(~inverted[i])) fuzz::bound_broken("a record byte unset");
        }
        platform::program_free(inverted);
    });
    return 0;
}
