/*
 * Keeps waiting keys in a fixed ring buffer, with `head_` at the oldest key and `count_` keys
 * after it, while the status byte lives in the memory image, so programs reading memory see the
 * same bits.
 */
#include "machine/keyboard.h"

#include "machine/memory_image.h"

namespace machine {

Keyboard::Keyboard(MemoryImage& memory) : memory_(memory) {}

bool Keyboard::push(std::uint16_t code) {
    if (count_ == CAPACITY) return false;
    // The write position wraps: with `head_` 14 and three keys waiting, the new one goes to slot
    // 1.
    codes_[(head_ + count_) % CAPACITY] = code;
    ++count_;
    return true;
}

std::optional<std::uint16_t> Keyboard::peek() const {
    if (count_ == 0) return std::nullopt;
    return codes_[head_];
}

std::optional<std::uint16_t> Keyboard::pop() {
    if (count_ == 0) return std::nullopt;
    std::uint16_t code = codes_[head_];
    head_ = (head_ + 1) % CAPACITY;
    --count_;
    return code;
}

void Keyboard::clear() {
    head_ = 0;
    count_ = 0;
}

std::uint8_t Keyboard::status() const { return memory_.keyboard_status(); }

void Keyboard::set_status(std::uint8_t bits) { memory_.set_keyboard_status(bits); }

void Keyboard::set_held(std::uint8_t bits, bool held) {
    std::uint8_t now = status();
    set_status(static_cast<std::uint8_t>(held ? (now | bits) : (now & ~bits)));
}

}  // namespace machine
