#pragma once
// The screen as sextant or braille cells, one terminal cell for each 2 x 3
// or 2 x 4 pixels, centred; only the cells that changed are sent.

#include <memory>
#include <string>

#include "frontends/terminal/painters/cell_renderer.h"
#include "frontends/terminal/painters/terminal_painter.h"

namespace frontends {

class CellPainter : public TerminalPainter {
public:
    // `colours`: the palette's SGR sequence; empty: the terminal's own colours.
    explicit CellPainter(std::string colours) : colours_(std::move(colours)) {}

    void lay_out(const PainterLayout& layout, std::string& out) override;
    void paint(const machine::GraphicsServices& graphics, std::string& out) override;
    void forget() override;
    bool too_small() const override { return !cells_; }

private:
    std::string colours_;
    std::unique_ptr<CellRenderer> cells_;  // none: the terminal is too small
    ShownVersion shown_;
};

}  // namespace frontends
