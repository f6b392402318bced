#include "frontends/terminal/painters/cell_painter.h"

namespace frontends {

void CellPainter::lay_out(const PainterLayout& layout, std::string& out) {
    // The cells are drawn in the palette's colours, set once here (and so
    // also the background of the cells they leave blank).
    clear_for_layout(colours_, out);
    shown_.forget();
    cells_.reset();
    // Only at full size: at half size the menu's text and its highlighted
    // entry are lost among the dots.
    const CellMethod method = layout.method == DrawMethod::sextant ? CellMethod::sextant : CellMethod::braille;
    const CellGeometry g = cell_geometry(method, 1);
    const TerminalSize& size = layout.size;
    if (g.columns <= size.columns && g.rows <= size.rows) {
        cells_ = std::make_unique<CellRenderer>(method, 1);
        cells_->set_origin((size.rows - g.rows) / 2 + 1, (size.columns - g.columns) / 2 + 1);
        return;
    }
    show_too_small(size, g.columns, g.rows, method == CellMethod::sextant ? " for sextants" : " for braille",
                   TooSmallHint::enlarge_or_text, out);
}

void CellPainter::paint(const machine::GraphicsServices& graphics, std::string& out) {
    if (!cells_ || shown_.is_current(graphics, ShownVersion::Text::ignored)) return;
    cells_->render(graphics.screen().data(), out);
    shown_.note(graphics);
}

void CellPainter::forget() {
    shown_.forget();
    if (cells_) cells_->invalidate();
}

}  // namespace frontends
