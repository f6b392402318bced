#pragma once
// The launcher's main loop and the steps around the top menu: the section
// choice, the title bar, the due-alarm test, the menu run and the launch.

#include "launcher/menu_tree.h"

namespace launcher {

inline constexpr std::int16_t TOP_MENU_X = 0;
inline constexpr std::int16_t TOP_MENU_Y = 10;

// argv[2] when given, then the mode sections from the host mode down.
BuildResult choose_top_menu(int argc, char** argv);

// Drops every '&' and keeps the character after it.
void remove_hotkey_marks(char* text);

// Reads the next appointment and draws the title bar with the section name.
void draw_launcher_title();

// True when the appointment alarm is being watched and is due now.
bool alarm_due();

// Runs the top menu until a launch succeeds or the menu is left; returns
// the exit status.
int run_main_loop(toolkit::Menu& top_menu);

}  // namespace launcher
