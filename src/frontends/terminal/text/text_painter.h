#pragma once
// The screen as 80 x 25 cells of 8 x 8 pixels, the program's text as text
// and the rest as block characters (or ASCII in reverse video), centred;
// only the cells that changed are sent. The cells are composed frame after
// frame from what changed, across layouts too: the composer follows the
// machine's screen, not the terminal.

#include <memory>
#include <string>

#include "frontends/terminal/painters/terminal_painter.h"
#include "frontends/terminal/text/text_composer.h"
#include "frontends/terminal/text/text_renderer.h"

namespace frontends {

class TextPainter : public TerminalPainter {
public:
    // `colours`: the palette's SGR sequence; empty: the terminal's own colours.
    explicit TextPainter(std::string colours) : colours_(std::move(colours)) {}

    void lay_out(const PainterLayout& layout, std::string& out) override;
    void paint(const machine::GraphicsServices& graphics, std::string& out) override;
    void forget() override;
    bool too_small() const override { return !text_; }

private:
    std::string colours_;
    TextCharset charset_ = TextCharset::unicode;
    std::unique_ptr<TextComposer> composer_;  // made at the first layout that fits
    std::unique_ptr<TextRenderer> text_;      // none: the terminal is too small
    ShownVersion shown_;
};

}  // namespace frontends
