#pragma once
// `quolex` on a pseudo-terminal, as a user at a terminal runs it: a small
// job-control shell in a session of its own starts it as the terminal's
// foreground process group, and reports when it stops or ends. What it
// draws goes through libvterm, so a test reads the terminal's cells as a
// person would see them. Every wait is bounded.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "machine/host/utf8.h"
#include "support/temp_folder.h"

struct VTerm;
struct VTermScreen;

namespace terminal_test {

struct CellAt {
    std::u32string text;  // the cell's character, U" " when blank
    bool reverse = false;
    bool underline = false;
};

struct PtyOptions {
    // Answer the kitty keyboard protocol's query (libvterm does not), as
    // kitty, foot or WezTerm would.
    bool kitty_keyboard = false;
    // Answer nothing at all (a test types the answers itself, when it likes).
    bool silent = false;
    // The pixel size the pseudo-terminal reports (0: none).
    int width_px = 0;
    int height_px = 0;
    // Sent 30 ms after the kitty keyboard mode is popped, before anything
    // after the pop is answered: the key events a terminal had sent before
    // it saw the pop, late over a link.
    std::string sent_at_pop = {};
    // Once the program ends, the shell reads what is left of the terminal's
    // input for 300 ms (left_for_shell()).
    bool read_what_is_left = false;
};

class PtyQuolex {
public:
    // rows or columns 0: the pseudo-terminal reports 0 x 0. `environment`
    // is added to (or replaces in) the inherited one; COLUMNS and LINES are
    // removed unless given, XDG_STATE_HOME is a fresh folder unless given.
    PtyQuolex(int columns, int rows, const std::vector<std::string>& args,
              const std::vector<std::pair<std::string, std::string>>& environment = {}, const PtyOptions& options = {});
    ~PtyQuolex();
    PtyQuolex(const PtyQuolex&) = delete;
    PtyQuolex& operator=(const PtyQuolex&) = delete;

    void type(const std::string& bytes);
    // Reads what it draws until `done` holds or the time runs out; true when it held.
    template <typename Done>
    bool read_until(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto give_up = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= give_up) return false;
            pump(std::chrono::milliseconds(20));
        }
        return true;
    }
    // Reads until nothing comes for `quiet`.
    void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(300));
    // Bytes read since the last call.
    std::string take_bytes();
    const std::string& take_bytes_peek() const { return bytes_; }
    // True when the bytes read since take_bytes() hold `text`.
    bool bytes_seen(const std::string& text) const { return bytes_.find(text) != std::string::npos; }

    // The terminal's row (from 0) as UTF-8, trailing blanks removed.
    std::string row(int index) const;
    std::string screen() const;
    CellAt cell(int row, int column) const;
    bool shows(const std::string& text) const;
    bool alternate_screen() const { return alternate_; }

    void resize(int columns, int rows);
    void resize_pixels(int columns, int rows, int width_px, int height_px);
    // Sends a signal to the program's process group.
    void signal(int number);
    // True once the program stopped (and was not continued since).
    bool stopped();
    // The shell continues the stopped program, giving it the terminal again.
    void continue_program();
    // The exit status once it ended (waiting at most `limit`), -1 when it
    // was killed by a signal, nullopt when it did not end.
    std::optional<int> wait_exit(std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

    // What the shell could read once the program had ended (read_what_is_left).
    const std::string& left_for_shell() const { return left_for_shell_; }

    int master() const { return master_; }
    pid_t program_group() const { return program_; }

private:
    void pump(std::chrono::milliseconds wait);
    void read_reports();

    int master_ = -1;
    int reports_ = -1;   // from the shell: 'S' stopped, 'E' + status ended, 'K' killed
    int commands_ = -1;  // to the shell: 'C' continue
    pid_t shell_ = -1;
    pid_t program_ = -1;
    bool stopped_ = false;
    std::optional<int> exit_status_;
    std::string bytes_;
    machine::WholeCharacters whole_characters_;
    VTerm* vterm_ = nullptr;
    VTermScreen* vscreen_ = nullptr;
    bool alternate_ = false;
    int rows_ = 24;
    int columns_ = 80;
    PtyOptions options_{};
    bool keyboard_answered_ = false;
    bool pop_seen_ = false;
    std::string left_for_shell_;
    // A state folder of its own unless the environment names one: every run
    // starts as a first one, with the configuration's findings.
    test_support::TempFolder state_home_{"quolex-state-home"};
};

// A drive C: with a configuration, removed at the end.
struct TestDrive {
    explicit TestDrive(const std::string& ini);
    // A copy of the bundled demo drive.
    struct Demo {};
    explicit TestDrive(Demo);

    test_support::TempFolder temp{"terminal-drive"};
    const std::filesystem::path& folder = temp.path();
};

std::filesystem::path quolex_binary();

// The size in a sixel picture's raster attributes ("Pan;Pad;width;height):
// "width;height", empty when `bytes` hold no sixel picture.
std::string sixel_size(const std::string& bytes);

}  // namespace terminal_test
