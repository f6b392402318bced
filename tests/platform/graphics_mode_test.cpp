/*
 * Tests opening and closing graphics on machines with and without the graphics services. With
 * services, open_graphics sets the drawing defaults and switches the mode if asked. Without them,
 * asking for the mode makes it try the program named by CGAGRAPH, return 0 and leave the defaults
 * unset. The recorded model and the adapter flag live in program state that outlasts a
 * TestMachine, so tests that build their own machine reset it before and after.
 */
#include "platform/graphics_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/draw_state.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"
#include "support/case_names.h"
#include "support/program_fixture.h"

namespace draw_tests {
namespace {

using namespace platform;

machine::MachineConfig with_model(int model) {
    machine::MachineConfig config;
    config.model = model;
    return config;
}

TEST(PalmtopModelTest, IdentificationIsDecoded) {
    for (int model : {0, 95, 100, 200}) {
        // The state is reset on each pass, or the model recorded for the previous machine would
        // still be there when 0 is expected.
        platform::reset_program_state();
        test_support::TestMachine tm(with_model(model));
        // palmtop_model answers before anything is opened, whereas recorded_model stays 0 until
        // open_graphics fills it in, even when no mode switch is asked for.
        EXPECT_EQ(palmtop_model(), model);
        EXPECT_EQ(recorded_model(), 0) << model;
        EXPECT_FALSE(use_enhanced_keyboard()) << model;
        ASSERT_EQ(open_graphics(false), 1);
        EXPECT_EQ(recorded_model(), model);
        EXPECT_EQ(use_enhanced_keyboard(), model != 0) << model;
    }
    platform::reset_program_state();
}

class GraphicsModeTest : public test_support::ProgramFixture {};

TEST_F(GraphicsModeTest, OpenWithoutModeSetsDefaultsOnly) {
    // Values other than the defaults are set first, so the checks show that opening overwrites
    // them.
    set_colour(0);
    set_replace_rule(3);
    set_font(FONT_8X8);
    move_to(9, 9);
    EXPECT_EQ(open_graphics(false), 1);
    EXPECT_EQ(gfx().mode(), machine::GFX_MODE_TEXT);
    const DrawState& s = draw_state();
    EXPECT_EQ(s.colour, 1);
    EXPECT_EQ(s.replace_rule, 0);
    EXPECT_EQ(s.line_type, 0xFFFF);
    EXPECT_EQ(s.font, FONT_10X11);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(gfx().font_id(), FONT_10X11);
}

TEST_F(GraphicsModeTest, OpenAndCloseSwitchTheMode) {
    EXPECT_EQ(graphics_services_present(), 1);
    EXPECT_EQ(open_graphics(true), 1);
    EXPECT_EQ(gfx().mode(), machine::GFX_MODE_GRAPHICS);
    EXPECT_FALSE(graphics_adapter_run());
    // With false the mode is left alone; only true goes back to text.
    close_graphics(false);
    EXPECT_EQ(gfx().mode(), machine::GFX_MODE_GRAPHICS);
    close_graphics(true);
    EXPECT_EQ(gfx().mode(), machine::GFX_MODE_TEXT);
}

class AdapterProgramTest : public test_support::ProgramFixture {
protected:
    AdapterProgramTest() : test_support::ProgramFixture(no_services()) {}
    // Static, because it is called to build the base class argument, before the object exists.
    static machine::MachineConfig no_services() {
        machine::MachineConfig config;
        config.graphics_services = false;
        return config;
    }
};

// One case: the value of CGAGRAPH, the files to create in the machine's folder, and the exact
// marker text expected, empty if nothing may run.
struct AdapterCase {
    const char* value;
    std::vector<const char*> scripts;
    const char* ran;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a case in readable form.
inline void PrintTo(const AdapterCase& c, std::ostream* out) {
    *out << "CGAGRAPH=" << c.value << " with";
    if (c.scripts.empty()) *out << " no files";
    for (const char* script : c.scripts) *out << " " << script;
}

class AdapterTries : public ::testing::TestWithParam<AdapterCase> {};

// Each script appends its own file name to the marker, so the marker shows both which candidate
// ran and that no second one followed it.
TEST_P(AdapterTries, NamesAreTriedAsGivenThenComThenExe) {
    const AdapterCase& c = GetParam();
    platform::reset_program_state();
    machine::MachineConfig config;
    config.graphics_services = false;
    config.environment.push_back({"CGAGRAPH", c.value});
    // Replaces the first default entry, and so relies on the default environment not being empty;
    // otherwise this would overwrite the CGAGRAPH entry just added.
    config.environment[0] = {"PATH", "C:\\BIN"};
    test_support::TestMachine tm(config);
    const std::string marker = (tm.folder() / "marker.txt").string();
    for (const char* script : c.scripts) {
        const std::string name = std::filesystem::path(script).filename().string();
        tm.write_file(script, "#!/bin/sh\necho " + name + " >> '" + marker + "'\n");
        // The machine starts these as host programs, so they need execute permission.
        std::filesystem::permissions(tm.folder() / script, std::filesystem::perms::owner_all);
    }
    EXPECT_EQ(open_graphics(true), 0) << c.value;
    // The flag is expected even in the cases where no file was found, so it records that the
    // variable was acted on, not that a program ran.
    EXPECT_TRUE(graphics_adapter_run()) << c.value;
    EXPECT_EQ(tm.read_file("marker.txt"), c.ran) << c.value;
    // No defaults were set.
    EXPECT_EQ(draw_state().colour, 0);
    EXPECT_EQ(draw_state().line_type, 0);
    platform::reset_program_state();
}

// An extension counts only in the last part of the path. C:\TOOLS.D\CGA has none, so CGA.COM is
// tried, while C:\CGA.X has one, so CGA.X.COM is passed over.
INSTANTIATE_TEST_SUITE_P(Cases, AdapterTries,
                         ::testing::Values(AdapterCase{"C:\\CGA", {"CGA", "CGA.COM"}, "CGA\n"},
                                           AdapterCase{"C:\\CGA", {"CGA.COM", "CGA.EXE"}, "CGA.COM\n"},
                                           AdapterCase{"C:\\CGA", {"CGA.EXE"}, "CGA.EXE\n"},
                                           AdapterCase{"C:\\TOOLS\\CGA", {"TOOLS/CGA.EXE"}, "CGA.EXE\n"},
                                           // With an extension only the name as given is tried.
                                           AdapterCase{"C:\\CGA.X", {"CGA.COM", "CGA.X.COM"}, ""},
                                           AdapterCase{"C:\\TOOLS.D\\CGA", {"TOOLS.D/CGA.COM"}, "CGA.COM\n"},
                                           // The PATH is not searched.
                                           AdapterCase{"CGA", {"BIN/CGA.COM"}, ""}, AdapterCase{"C:\\NONE", {}, ""}),
                         test_support::PrintedName());

TEST_F(AdapterProgramTest, ModeCallsReportTheMissingServices) {
    EXPECT_EQ(graphics_services_present(), 0);
    EXPECT_EQ(enter_graphics_mode(), 0);
    EXPECT_EQ(leave_graphics_mode(), 0);
}

TEST(AdapterCloseTest, CloseRunsTheProgramAgain) {
    platform::reset_program_state();
    machine::MachineConfig config;
    config.graphics_services = false;
    config.environment.push_back({"CGAGRAPH", "C:\\CGA"});
    test_support::TestMachine tm(config);
    const std::string marker = (tm.folder() / "marker.txt").string();
    tm.write_file("CGA.COM", "#!/bin/sh\necho ran >> '" + marker + "'\n");
    std::filesystem::permissions(tm.folder() / "CGA.COM", std::filesystem::perms::owner_all);

    // Without the mode choice nothing runs, on open or on close.
    EXPECT_EQ(open_graphics(false), 1);
    close_graphics(false);
    // Even true runs nothing here, because no adapter program was run on opening.
    close_graphics(true);
    EXPECT_EQ(tm.read_file("marker.txt"), "");

    EXPECT_EQ(open_graphics(true), 0);
    EXPECT_EQ(tm.read_file("marker.txt"), "ran\n");
    // After an adapter run the close starts the program again even with false, hence the second
    // line in the marker.
    close_graphics(false);
    EXPECT_EQ(tm.read_file("marker.txt"), "ran\nran\n");
    platform::reset_program_state();
}

TEST(AdapterCloseTest, NoVariableNoRun) {
    platform::reset_program_state();
    machine::MachineConfig config;
    config.graphics_services = false;
    test_support::TestMachine tm(config);
    EXPECT_EQ(open_graphics(true), 0);
    // The result is 0 as in the adapter cases, but without the variable the flag stays false.
    EXPECT_FALSE(graphics_adapter_run());
    EXPECT_EQ(draw_state().font, 0);
    platform::reset_program_state();
}

}  // namespace
}  // namespace draw_tests
