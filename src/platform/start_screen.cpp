/*
 * Loads the settings, then draws the picture and after it the text lines, so that text lands on
 * top of the picture. A picture that cannot be loaded or an empty line is skipped and the rest
 * still appears.
 */
#include "platform/start_screen.h"

#include "platform/dos_memory.h"
#include "platform/draw_state.h"
#include "platform/image_record.h"
#include "platform/palmtop_graphics.h"
#include "platform/pcx_image.h"
#include "platform/system_settings.h"
#include "platform/text_hooks.h"

namespace platform {
namespace {

void draw_picture(const char* path) {
    std::uint8_t* picture = load_pcx_image(path, 1);
    if (picture == nullptr) return;
    put_image(0, 0, 0, picture, image_record_size(image_width(picture), image_height(picture)));
    program_free(picture);
}

}  // namespace

void draw_start_screen() {
    load_system_settings(SETTINGS_FORMATS | SETTINGS_PICTURE | SETTINGS_TEXT_LINES);
    const char* path = settings_picture_path();
    if (path[0] != '\0') draw_picture(path);
    int h = line_height(FONT_10X11);
    for (int j = 0; j < TEXT_LINE_COUNT; ++j) {
        const char* field = settings_text_line(j);
        if (field[0] == '\0') continue;
        int w = text_width(FONT_10X11, field);
        // With h = 11 the lines start at y = 73, 95 and 117; five characters are 50 wide and start
        // at x = 295.
        draw_text(static_cast<std::int16_t>(START_TEXT_CENTRE_X - w / 2),
                  static_cast<std::int16_t>(START_TEXT_MIDDLE_Y - (1 - j) * 2 * h), 0, FONT_10X11, field);
    }
}

}  // namespace platform
