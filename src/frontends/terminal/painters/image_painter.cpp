/*
 * Draws the screen as an image, passing each changed screen to an ImageBandSender or, for kitty
 * without a known cell size, to encode_kitty. lay_out must come first, as it picks the method and
 * builds the sender.
 */
#include "frontends/terminal/painters/image_painter.h"

namespace frontends {

void ImagePainter::lay_out(const PainterLayout& layout, std::string& out) {
    clear_for_layout({}, out);
    method_ = layout.method;
    shown_.forget();
    bands_.reset();
    const TerminalSize& size = layout.size;
    const bool cells_known = size.width_px > 0 && size.height_px > 0;
    const int cell_w = cells_known ? size.width_px / size.columns : 0;
    const int cell_h = cells_known ? size.height_px / size.rows : 0;
    // A kitty picture of unknown cells is sent whole, at its own size.
    if (!cells_known && method_ == DrawMethod::kitty) return;
    bands_ = std::make_unique<ImageBandSender>(method_ == DrawMethod::kitty ? ImageMethod::kitty : ImageMethod::sixel,
                                               picture_size_for(method_, layout.pixels), cell_w, cell_h, through_tmux_);
}

void ImagePainter::paint(const machine::GraphicsServices& graphics, std::string& out) {
    if (shown_.is_current(graphics, ShownVersion::Text::ignored)) return;
    const machine::Screen& screen = graphics.screen();
    if (bands_) {
        // Rendered into a string of its own, so that the attribute reset goes out only when there
        // is a picture to send.
        std::string picture;
        bands_->render(screen.data(), picture);
        if (!picture.empty()) out += "\x1b[0m" + picture;
    } else {
        out += "\x1b[0m\x1b[1;1H";
        out += encode_kitty(screen.data(), KittyPlacement{0, 0, through_tmux_});
    }
    shown_.note(graphics);
}

void ImagePainter::forget() {
    shown_.forget();
    // Both records must go: with shown_ alone forgotten, the sender would still find no changed
    // pixel and send nothing.
    if (bands_) bands_->invalidate();
}

std::string ImagePainter::removal() const {
    return method_ == DrawMethod::kitty ? kitty_delete_all(through_tmux_) : std::string();
}

}  // namespace frontends
