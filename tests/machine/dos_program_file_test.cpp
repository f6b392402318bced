/*
 * Writes small files to a temporary folder and checks which kind each is given from its first
 * bytes, its execute bit and the extension of its DOS name. A second test feeds text to the level
 * parser and needs no files.
 */
#include <gtest/gtest.h>

#include <string>

#include "machine/dos_program_file.h"
#include "machine/dosbox_script.h"
#include "support/host_files.h"
#include "support/temp_folder.h"

namespace {

using machine::ProgramFile;

struct FileCase {
    const char* name;  // as DOS's search found it
    std::string bytes;
    bool executable;
    ProgramFile kind;
};

TEST(DosProgramFile, HostFormatsWithTheExecuteBitRunOnTheHostAndTheRestByDosRules) {
    const test_support::TempFolder folder("quolex-program-file");
    // The literals are split after \x7F because E is a hex digit and would be read into the
    // escape; explicit lengths keep a trailing zero byte. The execute bit alone does not make a
    // host program: the same four bytes in TOOL.COM are dos with it and without it.
    const FileCase cases[] = {
        {"TOOL.COM",
         std::string("\x7F"
                     "ELF\x02\x01",
                     6),
         true, ProgramFile::host},
        {"TOOL.EXE", "#!/bin/sh\nexit 0\n", true, ProgramFile::host},
        {"TOOL.COM",
         std::string("\x7F"
                     "ELF",
                     4),
         false, ProgramFile::dos},  // no execute bit: not the host's
        {"TOOL.COM", "\xB4\x4C\xCD\x21", false, ProgramFile::dos},
        {"TOOL.COM", "\xB4\x4C\xCD\x21", true, ProgramFile::dos},  // as a copy from a FAT disk has it
        {"tool.com", "", false, ProgramFile::dos},
        {"TOOL.EXE", std::string("MZ\x90\x00", 4), false, ProgramFile::dos},
        {"TOOL.EXE", std::string("ZM\x90\x00", 4), true, ProgramFile::dos},
        {"TOOL.EXE", "M", false, ProgramFile::not_dos_exe},
        {"TOOL.EXE", "#!/bin/sh\n", false, ProgramFile::not_dos_exe},
        {"TOOL.EXE", "", false, ProgramFile::not_dos_exe},
        {"C:\\BIN.X\\TOOL", "MZ", false, ProgramFile::other},  // the dot of a folder is no extension
        {"TOOL", "#!/bin/sh\n", true, ProgramFile::host},
        {"TOOL", "text", false, ProgramFile::other},
        {"TOOL.TXT", "MZ", false, ProgramFile::other},
    };
    int n = 0;
    for (const FileCase& c : cases) {
        // The host name has no extension, so one can be seen only through c.name. n goes up here,
        // so file0 is reported as #1.
        const std::filesystem::path file = folder / ("file" + std::to_string(n++));
        test_support::write_file(file, c.bytes,
                                 c.executable ? test_support::FileMode::executable : test_support::FileMode::plain);
        EXPECT_EQ(machine::classify_program_file(file, c.name), c.kind) << c.name << " #" << n;
    }
    // A file that is not there gets the same kind as an empty .EXE.
    EXPECT_EQ(machine::classify_program_file(folder / "missing", "GONE.EXE"), ProgramFile::not_dos_exe);
}

TEST(DosboxLevel, TheLevelFileGivesZeroTo255AndNothingElse) {
    EXPECT_EQ(machine::parse_dosbox_level("0\r\n"), 0);
    EXPECT_EQ(machine::parse_dosbox_level("42\r\n"), 42);
    EXPECT_EQ(machine::parse_dosbox_level("255"), 255);
    // 255 passes without a line end, but 256, a sign, a letter or an empty line gives no level.
    for (const char* bad : {"", "\r\n", "256\r\n", "1000", "x1", "-1"}) {
        EXPECT_FALSE(machine::parse_dosbox_level(bad)) << bad;
    }
}

}  // namespace
