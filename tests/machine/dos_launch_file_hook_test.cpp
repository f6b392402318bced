/*
 * Creates one file through DOS for each case, on a machine whose config names a single launch file
 * and whose hook records the folder it is asked about. The handle, the number of questions and the
 * names left in the machine's folder must then agree with the case.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/dos.h"
#include "machine/machine_config.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

// toupper takes only EOF and unsigned char values, so a negative char has to be cast first.
std::string upper(const fs::path& name) {
    std::string text = name.string();
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct HookCase {
    const char* path;
    bool answer;   // what the hook says
    bool asked;    // whether it is asked
    bool created;  // whether the file stands after the close
};

TEST(DosLaunchFileHookTest, OnlyALaunchFileAsksTheHookAndARefusalCreatesNothing) {
    const HookCase cases[] = {
        {"C:\\-1.BAT", true, true, true},
        {"c:\\-1.bat", true, true, true},  // DOS names in either case are the same file
        {"C:\\-1.BAT", false, true, false},
        {"C:\\OTHER.BAT", false, false, true},
        {"C:\\-2.BAT", false, false, true},  // not named a launch file here
    };
    for (const HookCase& c : cases) {
        // Declared before the machine so that it outlives the hook, which holds a reference to it.
        std::vector<fs::path> asked;
        machine::MachineConfig config;
        config.launch_files = {"C:\\-1.BAT"};
        config.on_launch_file = [&asked, &c](machine::Machine&, const fs::path& folder) {
            asked.push_back(folder);
            return c.answer;
        };
        test_support::TestMachine tm(std::move(config));
        machine::Dos& dos = tm.machine().dos();
        const std::int16_t handle = dos.create(c.path);
        EXPECT_EQ(handle >= 0, c.created) << c.path << " " << c.answer;
        if (handle >= 0) {
            EXPECT_TRUE(dos.close(handle)) << c.path;
        }
        // Stops the test on a wrong count, so asked[0] below is read only when it exists.
        ASSERT_EQ(asked.size(), c.asked ? 1U : 0U) << c.path << " " << c.answer;
        if (c.asked) {
            EXPECT_TRUE(fs::equivalent(asked[0], tm.folder())) << asked[0];
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(tm.folder())) names.push_back(upper(entry.path().filename()));
        // Dropping the three characters of the drive and backslash turns c:\-1.bat into -1.BAT;
        // both sides are in capitals, so the case of the host name does not count.
        const std::vector<std::string> expected =
            c.created ? std::vector<std::string>{upper(std::string(c.path).substr(3))} : std::vector<std::string>{};
        EXPECT_EQ(names, expected) << c.path << " " << c.answer;
    }
}

}  // namespace
