#pragma once
// What the terminal front end draws the palmtop's screen with. A painter
// lays the picture out for the terminal's size, paints into each frame what
// changed since the one before, and forgets what the terminal shows when
// something else wrote over it. There are three, each serving two methods:
// images (kitty, sixel), cells (sextant, braille) and text (text, ascii).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/io/terminal_capabilities.h"
#include "frontends/terminal/io/terminal_session.h"
#include "frontends/terminal/painters/picture_size.h"
#include "machine/graphics_services.h"

namespace frontends {

struct PainterLayout {
    DrawMethod method = DrawMethod::text;
    TerminalSize size;
    TerminalPixels pixels;  // the terminal's, with the largest graphic it takes
};

class TerminalPainter {
public:
    TerminalPainter() = default;
    virtual ~TerminalPainter() = default;
    TerminalPainter(const TerminalPainter&) = delete;
    TerminalPainter& operator=(const TerminalPainter&) = delete;

    // Clears the terminal and lays the picture out; the bytes go to `out`.
    virtual void lay_out(const PainterLayout& layout, std::string& out) = 0;
    // Appends what brings the terminal up to date with the machine's
    // screen; nothing when it shows that already.
    virtual void paint(const machine::GraphicsServices& graphics, std::string& out) = 0;
    // The terminal no longer shows what was painted: the next paint sends all of it.
    virtual void forget() = 0;
    // The last layout found the terminal too small, and it shows what it needs instead.
    virtual bool too_small() const { return false; }
    // What takes this painter's picture off the terminal, when another
    // takes over or the terminal is put back (the cells go with a clear).
    virtual std::string removal() const { return {}; }
};

// Which state of the machine's screen the terminal shows, so that an
// unchanged screen is not painted again.
class ShownVersion {
public:
    enum class Text : std::uint8_t { ignored, counts };
    bool is_current(const machine::GraphicsServices& graphics, Text text) const;
    void note(const machine::GraphicsServices& graphics);
    void forget();

private:
    std::optional<std::uint64_t> change_count_;
    std::optional<std::uint64_t> text_generation_;
};

// The start of every layout: attributes reset, the colours the cells are
// drawn in (none for images), the screen erased.
void clear_for_layout(std::string_view colours, std::string& out);

// In place of the picture: the size the method needs and the terminal's.
enum class TooSmallHint : std::uint8_t { enlarge, enlarge_or_text };
void show_too_small(const TerminalSize& size, int columns, int rows, std::string_view what, TooSmallHint hint,
                    std::string& out);

}  // namespace frontends
