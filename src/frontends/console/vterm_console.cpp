/*
 * Keeps a libvterm terminal and turns its cells into pixels on demand. Program output and the
 * machine's own text both go through write_terminal, so the filter sees every byte before libvterm
 * does. Parsing only marks the console damaged through the callbacks; the drawing waits until
 * screen() is called. Typing runs the other way: libvterm encodes each key and hands the bytes to
 * the output callback, which gathers them until take_input collects them. The callbacks hold this
 * object's address, so it has to stay in place as long as the terminal lives.
 */
#include "frontends/console/vterm_console.h"

#include <vterm.h>

#include "frontends/kit/dos_text.h"

#include "machine/bitmap_font.h"
#include "machine/code_page_437.h"
#include "machine/host/utf8.h"

namespace frontends {

struct VtermCallbacks {
    // The rectangle is ignored because one flag is enough: screen() redraws all cells once it is
    // set.
    static int damage(VTermRect, void* user) {
        static_cast<VtermConsole*>(user)->damaged_ = true;
        return 1;
    }
    // A cursor move changes no cell's text, but the cursor is part of the drawn pixels, so it must
    // cause a redraw too.
    static int move_cursor(VTermPos, VTermPos, int visible, void* user) {
        auto* console = static_cast<VtermConsole*>(user);
        console->cursor_visible_ = visible != 0;
        console->damaged_ = true;
        return 1;
    }
    // Answers 1 for properties it does not use as well, since 0 would tell libvterm that the
    // change was refused.
    static int set_property(VTermProp property, VTermValue* value, void* user) {
        if (property == VTERM_PROP_CURSORVISIBLE) {
            auto* console = static_cast<VtermConsole*>(user);
            console->cursor_visible_ = value->boolean != 0;
            console->damaged_ = true;
        }
        return 1;
    }
    static void output(const char* bytes, std::size_t length, void* user) {
        static_cast<VtermConsole*>(user)->input_.append(bytes, length);
    }
};

namespace {

// The entries follow libvterm's field order. Without a move-rectangle callback, scrolling is
// reported as damage; without the scrollback ones, lines leaving the top are lost. libvterm keeps
// the pointer, so the table must outlive every terminal.
const VTermScreenCallbacks SCREEN_CALLBACKS = {
    VtermCallbacks::damage,
    nullptr,
    VtermCallbacks::move_cursor,
    VtermCallbacks::set_property,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

VTermModifier vterm_modifiers(KeyModifiers modifiers) {
    int bits = VTERM_MOD_NONE;
    if (modifiers.shift) bits |= VTERM_MOD_SHIFT;
    if (modifiers.ctrl) bits |= VTERM_MOD_CTRL;
    if (modifiers.alt) bits |= VTERM_MOD_ALT;
    return static_cast<VTermModifier>(bits);
}

VTermKey vterm_key(ConsoleKey key) {
    switch (key) {
        case ConsoleKey::enter: return VTERM_KEY_ENTER;
        case ConsoleKey::tab: return VTERM_KEY_TAB;
        case ConsoleKey::backspace: return VTERM_KEY_BACKSPACE;
        case ConsoleKey::escape: return VTERM_KEY_ESCAPE;
        case ConsoleKey::up: return VTERM_KEY_UP;
        case ConsoleKey::down: return VTERM_KEY_DOWN;
        case ConsoleKey::left: return VTERM_KEY_LEFT;
        case ConsoleKey::right: return VTERM_KEY_RIGHT;
        case ConsoleKey::insert: return VTERM_KEY_INS;
        case ConsoleKey::del: return VTERM_KEY_DEL;
        case ConsoleKey::home: return VTERM_KEY_HOME;
        case ConsoleKey::end: return VTERM_KEY_END;
        case ConsoleKey::page_up: return VTERM_KEY_PAGEUP;
        case ConsoleKey::page_down: return VTERM_KEY_PAGEDOWN;
        default:
            // Relies on f1 to f12 standing in order in ConsoleKey: f5 is four past f1, which gives
            // function key 5.
            return static_cast<VTermKey>(
                VTERM_KEY_FUNCTION(static_cast<int>(key) - static_cast<int>(ConsoleKey::f1) + 1));
    }
}

// The DOS console's steps as the terminal's own bytes. The column is kept
// here, as the bytes go to the terminal only at the end.
class MachineTextBytes final : public DosTextCells {
public:
    explicit MachineTextBytes(int column) : column_(column) {}
    const std::string& bytes() const { return bytes_; }

    int cursor_column() const override { return column_; }
    void put(std::uint8_t character) override {
        // A NUL byte shows blank, as in DOS; the terminal would skip it.
        machine::append_code_point(bytes_, character == 0 ? U' ' : machine::cp437_to_unicode(character));
        // One step for each DOS character, however many UTF-8 bytes it became.
        ++column_;
    }
    void carriage_return() override {
        bytes_ += '\r';
        column_ = 0;
    }
    // The column stays: to libvterm a bare line feed only moves down.
    void line_feed() override { bytes_ += '\n'; }
    void back_space() override {
        bytes_ += '\b';
        --column_;
    }

private:
    std::string bytes_;
    int column_ = 0;
};

}  // namespace

VtermConsole::VtermConsole() {
    vterm_ = vterm_new(ROWS, COLUMNS);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, VtermCallbacks::output, this);
    vscreen_ = vterm_obtain_screen(vterm_);
    vterm_screen_set_callbacks(vscreen_, &SCREEN_CALLBACKS, this);
    // Full-screen programs (vi, less) get the alternate screen, so their
    // screen goes and the output before them comes back when they end.
    vterm_screen_enable_altscreen(vscreen_, 1);
    // libvterm needs this reset before its first input; it comes after the callbacks are set so
    // that what it reports arrives here.
    vterm_screen_reset(vscreen_, 1);
}

// This frees the screen layer as well, so vscreen_ needs no release of its own.
VtermConsole::~VtermConsole() { vterm_free(vterm_); }

void VtermConsole::write_terminal(const char* bytes, std::size_t length) {
    std::string safe;
    filter_.filter({bytes, length}, safe);
    // Nothing may be left to send, for instance when the write held only the first byte of a UTF-8
    // character; filter_ keeps that byte for the next call.
    if (!safe.empty()) vterm_input_write(vterm_, safe.data(), safe.size());
}

void VtermConsole::write_machine(const char* text, std::size_t length) {
    // A line feed also returns the carriage, as the host's terminal does
    // with the same text (ONLCR) and libvterm does not.
    MachineTextBytes bytes(cursor_column());
    write_dos_text(bytes, {text, length}, LineFeed::returns_carriage);
    write_terminal(bytes.bytes().data(), bytes.bytes().size());
}

void VtermConsole::clear() {
    // Attributes go first because erased cells take the current background, and a coloured one
    // would leave the whole screen inverted.
    static constexpr char RESET[] = "\x1b[0m\x1b[2J\x1b[H";
    write_terminal(RESET, sizeof RESET - 1);
}

void VtermConsole::type_text(std::string_view utf8) {
    std::size_t at = 0;
    while (at < utf8.size()) vterm_keyboard_unichar(vterm_, machine::next_code_point(utf8, at), VTERM_MOD_NONE);
}

void VtermConsole::type_character(char32_t character, KeyModifiers modifiers) {
    vterm_keyboard_unichar(vterm_, character, vterm_modifiers(modifiers));
}

void VtermConsole::type_key(ConsoleKey key, KeyModifiers modifiers) {
    vterm_keyboard_key(vterm_, vterm_key(key), vterm_modifiers(modifiers));
}

std::string VtermConsole::take_input() {
    std::string taken;
    // The swap empties input_, so each byte is handed out once.
    taken.swap(input_);
    return taken;
}

char32_t VtermConsole::character(int column, int row) const {
    VTermScreenCell cell{};
    if (vterm_screen_get_cell(vscreen_, VTermPos{row, column}, &cell) == 0) return 0;
    // libvterm marks the right half of a double-width character with -1; it counts as empty here.
    // Combining marks after the first code point are ignored.
    return cell.chars[0] == static_cast<std::uint32_t>(-1) ? 0 : cell.chars[0];
}

bool VtermConsole::inverted(int column, int row) const {
    VTermScreenCell cell{};
    if (vterm_screen_get_cell(vscreen_, VTermPos{row, column}, &cell) == 0) return false;
    // The two causes cancel out: reverse video on a coloured background gives a cell that is not
    // inverted.
    return (cell.attrs.reverse != 0) != !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
}

int VtermConsole::cursor_column() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.col;
}

int VtermConsole::cursor_row() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.row;
}

void VtermConsole::draw_cell(int column, int row) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(vscreen_, VTermPos{row, column}, &cell);
    const char32_t character = cell.chars[0] == static_cast<std::uint32_t>(-1) ? 0 : cell.chars[0];
    std::uint8_t glyph = 0;
    // A character that code page 437 lacks is drawn as a question mark.
    if (character != 0) glyph = machine::unicode_to_cp437(character).value_or(static_cast<std::uint8_t>('?'));
    const bool invert = (cell.attrs.reverse != 0) != !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
    const bool cursor = cursor_visible_ && column == drawn_cursor_column_ && row == drawn_cursor_row_;
    const machine::BitmapFont& font = machine::FONT_8X8_GLYPHS;
    for (int y = 0; y < font.height; ++y) {
        // Glyphs lie one after another, a byte for each pixel row: with 8 rows, 'A' (65) starts at
        // byte 520.
        auto bits = static_cast<std::uint8_t>(font.rows[glyph * font.height + y]);
        // Each pixel also sets its right neighbour: 0x18 becomes 0x1C.
        if (cell.attrs.bold != 0) bits = static_cast<std::uint8_t>(bits | (bits >> 1));
        if (cell.attrs.underline != 0 && y == font.height - 1) bits = 0xFF;
        if (invert) bits = static_cast<std::uint8_t>(~bits);
        // Comes after the cell's own inversion, so on an inverted cell the cursor flips back and
        // still stands out.
        if (cursor && y >= font.height - 2) bits = static_cast<std::uint8_t>(~bits);
        screen_.set_byte(column, row * font.height + y, bits);
    }
}

const machine::Screen& VtermConsole::screen() {
    if (!damaged_) return screen_;
    damaged_ = false;
    // The position is taken before the loop because draw_cell compares every cell with it.
    drawn_cursor_column_ = cursor_column();
    drawn_cursor_row_ = cursor_row();
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) draw_cell(column, row);
    }
    return screen_;
}

}  // namespace frontends
