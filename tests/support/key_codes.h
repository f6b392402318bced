#pragma once
// Key codes as the BIOS keyboard buffer holds them: the scan code in the
// high byte, the character in the low byte.

#include <cstdint>

namespace test_keys {

inline constexpr std::uint16_t ENTER = 0x1C0D;
inline constexpr std::uint16_t ESC = 0x011B;
inline constexpr std::uint16_t SPACE = 0x3920;
inline constexpr std::uint16_t TAB = 0x0F09;
inline constexpr std::uint16_t BACKSPACE = 0x0E08;
inline constexpr std::uint16_t UP = 0x4800;
inline constexpr std::uint16_t DOWN = 0x5000;
inline constexpr std::uint16_t LEFT = 0x4B00;
inline constexpr std::uint16_t RIGHT = 0x4D00;
inline constexpr std::uint16_t HOME = 0x4700;
inline constexpr std::uint16_t END = 0x4F00;
inline constexpr std::uint16_t PGUP = 0x4900;
inline constexpr std::uint16_t PGDN = 0x5100;
inline constexpr std::uint16_t INS = 0x5200;
inline constexpr std::uint16_t DEL = 0x5300;
inline constexpr std::uint16_t F1 = 0x3B00;
inline constexpr std::uint16_t F2 = 0x3C00;
inline constexpr std::uint16_t F3 = 0x3D00;
inline constexpr std::uint16_t F10 = 0x4400;
inline constexpr std::uint16_t CTRL_C = 0x2E03;
// The application keys' base codes: A400h + 400h * k.
inline constexpr std::uint16_t APP0 = 0xA400;
inline constexpr std::uint16_t APP3 = 0xB000;
inline constexpr std::uint16_t APP7 = 0xC000;
// Letters with their scan codes.
inline constexpr std::uint16_t LOWER_A = 0x1E61;
inline constexpr std::uint16_t UPPER_A = 0x1E41;
inline constexpr std::uint16_t LOWER_B = 0x3062;
inline constexpr std::uint16_t LOWER_Z = 0x2C7A;

}  // namespace test_keys
