#pragma once
// The program's one key queue: sequences of keys the menus feed themselves
// (hot keys, skipped items, pull-down moves), served before typed keys.

#include <cstdint>

#include "platform/palmtop_bios.h"

namespace toolkit {

using KeyCode = platform::KeyCode;

// Keys in the reduced form: a key with a character keeps only that byte.
inline constexpr KeyCode KEY_CTRL_C = 0x0003;
inline constexpr KeyCode KEY_ENTER = 0x000D;
inline constexpr KeyCode KEY_ESC = 0x001B;
inline constexpr KeyCode KEY_SPACE = 0x0020;
inline constexpr KeyCode KEY_HOME = 0x4700;
inline constexpr KeyCode KEY_UP = 0x4800;
inline constexpr KeyCode KEY_LEFT = 0x4B00;
inline constexpr KeyCode KEY_RIGHT = 0x4D00;
inline constexpr KeyCode KEY_END = 0x4F00;
inline constexpr KeyCode KEY_DOWN = 0x5000;

// A list of keys ended by 0. The queue keeps the pointer, never a copy, so
// a pushed sequence must outlive its reading (every one here is constant).
using KeySequence = const KeyCode*;

inline constexpr KeyCode SEQ_PREV_PULLDOWN[] = {KEY_ESC, KEY_LEFT, KEY_SPACE, 0};
inline constexpr KeyCode SEQ_NEXT_PULLDOWN[] = {KEY_ESC, KEY_RIGHT, KEY_SPACE, 0};
inline constexpr KeyCode SEQ_DOWN[] = {KEY_DOWN, 0};
inline constexpr KeyCode SEQ_UP[] = {KEY_UP, 0};
inline constexpr KeyCode SEQ_LEFT[] = {KEY_LEFT, 0};
inline constexpr KeyCode SEQ_RIGHT[] = {KEY_RIGHT, 0};
inline constexpr KeyCode SEQ_ENTER[] = {KEY_ENTER, 0};

inline constexpr int KEY_QUEUE_SIZE = 10;

// 1 when queued at the back; 0 for an empty sequence (first key 0 or a null
// pointer) or when KEY_QUEUE_SIZE sequences are already waiting.
int push_keys(KeySequence sequence);
// The next queued key, else waits for the keyboard and returns the key whole.
KeyCode get_key();
// True when get_key would return without waiting.
bool key_waiting();
// Discards every key waiting, queued or typed.
void flush_keys();

void reset_key_queue_state();

}  // namespace toolkit
