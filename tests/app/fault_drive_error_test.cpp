// A drive without a disk and a drive with a device error met at each place
// the program touches a drive: the configuration search, the settings file
// and the picture, a batch file being expanded, the command's directory and
// the launch batch file.

#include <string>
#include <vector>

#include "app/fault_fixture.h"

namespace fault_test {
namespace {

using DriveErrorTest = SpreadDrivesTest;

constexpr const char* DOS_PROMPT = "Abort, Retry, Fail?";

struct Case {
    const char* where;
    char drive;
    // Keys; BOX and MENU stand for screenshots taken there.
    std::string keys;
    int status;
    bool dos_prompt;  // DOS asks the user (before the program's guard is in place)
    int menu_item;    // the item highlighted in MENU; -1 when there is no MENU shot
};

std::string with_shots(std::string keys, const std::string& box, const std::string& menu) {
    for (auto [token, file] : {std::pair<std::string, std::string>{"BOX", box}, {"MENU", menu}}) {
        const std::size_t at = keys.find(token);
        if (at != std::string::npos) keys.replace(at, token.size(), "shot:" + file);
    }
    return keys;
}

TEST_F(DriveErrorTest, EachPlaceShowsItsFailureAndCarriesOn) {
    const std::vector<Case> cases = {
        // The configuration drive: the search goes on to C:'s demo configuration.
        {"configuration drive, searched past", 'A', "Down Down Enter", 51, false, -1},
        // The batch file on D: is not found; the menu comes back.
        {"batch file drive", 'D', "Enter BOX Enter MENU Esc", 0, false, 0},
        // The picture on E: (DOS asks; Fail), then Third's directory E:\.
        {"picture and directory drive", 'E', "f Down Down Enter BOX Enter MENU Esc", 0, true, 2},
        // The settings file on C: (DOS asks; Fail), then Listing's directory C:\.
        {"settings and directory drive", 'C', "f Down Enter BOX Enter MENU Esc", 0, true, 1},
        // The settings file on C:, then the launch batch file C:\-1.BAT for Fourth (in D:\).
        {"settings and launch batch drive", 'C', "f Down Down Down Enter BOX Enter MENU Esc", 0, true, 3},
    };
    for (const char* kind : {"--no-disk", "--device-error"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + " " + c.drive + ": " + c.where);
            fs::remove(shot_path("box"));
            fs::remove(shot_path("menu"));
            const std::string keys = with_shots(c.keys, shot_path("box").string(), shot_path("menu").string());
            const auto result = run_spread({kind, std::string(1, c.drive), "--keys", keys});
            // A device error met while looking for the configuration ends the search.
            if (std::string(kind) == "--device-error" && c.drive == 'A') {
                EXPECT_EQ(result.exit_status, 1) << result.err;
                continue;
            }
            EXPECT_EQ(result.exit_status, c.status) << result.err;
            EXPECT_EQ(result.signal, 0);
            EXPECT_EQ(result.err.find(DOS_PROMPT) != std::string::npos ||
                          result.out.find(DOS_PROMPT) != std::string::npos,
                      c.dos_prompt)
                << result.out << result.err;
            if (c.keys.find("BOX") != std::string::npos) {
                EXPECT_TRUE(shows_error_box(Shot(shot_path("box"))));
            }
            if (c.menu_item >= 0) {
                const Shot menu(shot_path("menu"));
                EXPECT_FALSE(shows_error_box(menu));
                EXPECT_TRUE(highlights_item(menu, c.menu_item));
            }
        }
    }
}

TEST_F(DriveErrorTest, ADeviceErrorOnTheConfigurationDriveIsShownAndEndsTheRun) {
    const auto result = run_spread({"--device-error", "A", "--keys", "shot:" + shot_path("box").string() + " Enter"});
    EXPECT_EQ(result.exit_status, 1) << result.err;
    EXPECT_TRUE(shows_error_box(Shot(shot_path("box"))));
}

}  // namespace
}  // namespace fault_test
