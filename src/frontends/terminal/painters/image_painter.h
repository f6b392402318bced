#pragma once
// The screen as an image (kitty or sixel) at the size that fits the
// terminal's pixels, sent as the cell-aligned bands that changed; where the
// terminal does not say its cells' size, kitty gets the whole picture at the
// screen's own size each frame.

#include <memory>

#include "frontends/terminal/painters/image_band_sender.h"
#include "frontends/terminal/painters/terminal_painter.h"

namespace frontends {

class ImagePainter : public TerminalPainter {
public:
    explicit ImagePainter(bool through_tmux) : through_tmux_(through_tmux) {}

    void lay_out(const PainterLayout& layout, std::string& out) override;
    void paint(const machine::GraphicsServices& graphics, std::string& out) override;
    void forget() override;
    std::string removal() const override;

private:
    bool through_tmux_ = false;
    DrawMethod method_ = DrawMethod::kitty;
    std::unique_ptr<ImageBandSender> bands_;  // none: the whole kitty picture each frame
    ShownVersion shown_;
};

}  // namespace frontends
