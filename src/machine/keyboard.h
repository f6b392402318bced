#pragma once
// The BIOS keyboard: a buffer of 16-bit key codes (scan code high byte,
// character low byte) and the status byte at 0040h:0017h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace machine {

class MemoryImage;

inline constexpr std::uint8_t STATUS_CTRL = 0x04;
inline constexpr std::uint8_t STATUS_ALT = 0x08;

class Keyboard {
public:
    static constexpr std::size_t CAPACITY = 16;

    explicit Keyboard(MemoryImage& memory);

    // False (and the key is dropped) when the buffer is full.
    bool push(std::uint16_t code);
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    std::optional<std::uint16_t> peek() const;
    // The oldest key, or nullopt when none waits.
    std::optional<std::uint16_t> pop();
    void clear();

    std::uint8_t status() const;
    void set_status(std::uint8_t bits);
    void set_held(std::uint8_t bits, bool held);

private:
    MemoryImage& memory_;
    std::array<std::uint16_t, CAPACITY> codes_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace machine
