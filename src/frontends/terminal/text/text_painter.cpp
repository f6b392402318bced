#include "frontends/terminal/text/text_painter.h"

namespace frontends {

void TextPainter::lay_out(const PainterLayout& layout, std::string& out) {
    // The text is drawn in the palette's colours, set once here (and so also
    // the background of the cells it leaves blank).
    clear_for_layout(colours_, out);
    shown_.forget();
    text_.reset();
    charset_ = layout.method == DrawMethod::ascii ? TextCharset::ascii : TextCharset::unicode;
    const TerminalSize& size = layout.size;
    if (size.columns < TextCellGrid::COLUMNS || size.rows < TextCellGrid::ROWS - 1) {
        show_too_small(size, TextCellGrid::COLUMNS, TextCellGrid::ROWS - 1, "", TooSmallHint::enlarge, out);
        return;
    }
    if (!composer_) composer_ = std::make_unique<TextComposer>();
    text_ = std::make_unique<TextRenderer>();
    text_->set_rows(size.rows);
    text_->set_origin((size.rows - text_->rows()) / 2 + 1, (size.columns - TextCellGrid::COLUMNS) / 2 + 1);
    text_->set_colours_by_reset(colours_.empty());
    text_->screen_cleared(size.columns);
}

void TextPainter::paint(const machine::GraphicsServices& graphics, std::string& out) {
    if (!text_ || shown_.is_current(graphics, ShownVersion::Text::counts)) return;
    // The colours stand from the layout on: nothing else draws here.
    const TextCellGrid& cells = composer_->compose(graphics.screen(), graphics.text_log(), charset_);
    text_->render(cells, composer_->rows_redone(), out);
    shown_.note(graphics);
}

void TextPainter::forget() {
    shown_.forget();
    if (text_) text_->invalidate();
}

}  // namespace frontends
