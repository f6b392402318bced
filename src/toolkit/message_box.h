#pragma once
// A modal box centred on the screen: title bar, up to two text lines and an
// "Ok" button; it waits for one key and puts the screen back.

namespace toolkit {

// 1 when shown and acknowledged; 0 when it did not fit the screen or there
// was no memory for its window (nothing drawn, no key read). Any text may
// be nullptr.
int message_box(const char* title, const char* line1, const char* line2);

}  // namespace toolkit
