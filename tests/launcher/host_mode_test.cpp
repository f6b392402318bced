// Host mode detection over the machine's three memory pictures, and the
// arena walker that reads its block chain.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "launcher/host_mode.h"
#include "machine/memory_image.h"
#include "platform/program_state.h"
#include "support/test_machine.h"

namespace {

using launcher::ArenaBlock;
using machine::HostPicture;
using machine::SegOff;
using test_support::TestMachine;

// Sets only the host picture; the rest of the machine keeps its defaults.
machine::MachineConfig with_host(HostPicture picture) {
    machine::MachineConfig config;
    config.host = picture;
    return config;
}

// Runs `body` as the program (so the PSP and environment are laid out).
void as_program(TestMachine& tm, const std::function<void()>& body) {
    // The body returns nothing, so a failed ASSERT inside it leaves the body alone and the run
    // still ends normally with 0.
    tm.run([&] {
        platform::reset_program_state();
        body();
        return 0;
    });
}

// Somewhere in conventional memory that holds code other than an IRET.
constexpr SegOff SOME_CODE = {0x9000, 0x0010};

// 0x90 is the NOP opcode, so a vector aimed at SOME_CODE does not look like one parked on an IRET
// (0xCF). Tests that use SOME_CODE as a handler call this first.
void plant_code(TestMachine& tm) { tm.machine().memory().set_byte(SOME_CODE.segment, SOME_CODE.offset, 0x90); }

// sysmgr_present answers 1 for the SysMgr picture alone; a resident MaxDos must not be taken for
// it.
TEST(HostMode, EachMemoryPictureGivesItsMode) {
    const struct {
        HostPicture picture;
        launch::HostMode mode;
        int sysmgr;
    } cases[] = {{HostPicture::dos, launch::HOST_PLAIN_DOS, 0},
                 {HostPicture::sysmgr, launch::HOST_SYSMGR, 1},
                 {HostPicture::maxdos, launch::HOST_MAXDOS, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.picture));
        // A fresh machine for each row, so vectors and memory of one picture cannot leak into the
        // next.
        TestMachine tm(with_host(c.picture));
        as_program(tm, [&] {
            EXPECT_EQ(launcher::sysmgr_present(), c.sysmgr);
            EXPECT_EQ(launcher::detect_host_mode(), c.mode);
        });
    }
}

// Each row starts from the picture that would be detected as SysMgr and spoils one of the two
// vectors, by clearing it or by aiming it at an IRET. One good vector is not enough, and the
// fallback is plain DOS.
TEST(HostMode, SysMgrNeedsBothVectorsOnRealCode) {
    const struct {
        const char* name;
        SegOff v7e;
        SegOff v7f;
    } cases[] = {
        {"only 7Eh set", SOME_CODE, SegOff{}},
        {"only 7Fh set", SegOff{}, SOME_CODE},
        {"7Fh at an IRET", SOME_CODE, machine::BIOS_IRET},
        {"7Eh at an IRET", machine::BIOS_IRET, SOME_CODE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine tm(with_host(HostPicture::sysmgr));
        plant_code(tm);
        tm.machine().memory().set_vector(0x7E, c.v7e);
        tm.machine().memory().set_vector(0x7F, c.v7f);
        as_program(tm, [&] {
            EXPECT_EQ(launcher::sysmgr_present(), 0);
            EXPECT_EQ(launcher::detect_host_mode(), launch::HOST_PLAIN_DOS);
        });
    }
}

// Both conditions hold at once here: the picture has MaxDos resident and the two vectors point at
// real code. This pins the order of the tests in detect_host_mode, which must ask for SysMgr
// before it settles on MaxDos.
TEST(HostMode, SysMgrWinsOverAResidentMaxDos) {
    TestMachine tm(with_host(HostPicture::maxdos));
    plant_code(tm);
    tm.machine().memory().set_vector(0x7E, SOME_CODE);
    tm.machine().memory().set_vector(0x7F, SOME_CODE);
    as_program(tm, [&] { EXPECT_EQ(launcher::detect_host_mode(), launch::HOST_SYSMGR); });
}

TEST(HostMode, MaxDosNameIsMatchedOnItsFirstSixLettersInAnyCase) {
    // Eight name bytes and the terminator of the literal fill the nine. "MAXDOSXY" passes because
    // the comparison stops after six letters; "MAXDO" has a NUL where the sixth should be and
    // fails.
    const struct {
        const char name[9];
        launch::HostMode mode;
    } cases[] = {{"maxdos\0\0", launch::HOST_MAXDOS},
                 {"MaxDos\0\0", launch::HOST_MAXDOS},
                 {"MAXDOSXY", launch::HOST_MAXDOS},
                 {"MAXDO\0\0\0", launch::HOST_PLAIN_DOS},
                 {"MINDOS\0\0", launch::HOST_PLAIN_DOS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine tm(with_host(HostPicture::maxdos));
        auto& memory = tm.machine().memory();
        // A DOS memory block has its header in the paragraph just below it, so the header segment
        // is the PSP segment minus 1. The owner name sits at offset 8 of that header, eight bytes
        // long and without a required terminator.
        const auto header = static_cast<std::uint16_t>(memory.layout().maxdos_psp - 1);
        memory.set_bytes(header, 8, c.name, 8);
        as_program(tm, [&] { EXPECT_EQ(launcher::detect_host_mode(), c.mode); });
    }
}

// The handler byte is made a NOP, so the vector cannot be turned down for pointing at an IRET.
// What decides is the block it falls in, which is not one named MaxDos.
TEST(HostMode, Vector4AhIntoAnotherBlockIsPlainDos) {
    const struct {
        const char* name;
        bool into_free;
    } cases[] = {{"command interpreter", false}, {"free memory", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine tm(with_host(HostPicture::dos));
        as_program(tm, [&] {
            auto& memory = tm.machine().memory();
            // free_block is the segment of the block's header, so + 1 is its first usable
            // paragraph and + 2 lies safely inside the free memory.
            const std::uint16_t segment =
                c.into_free ? static_cast<std::uint16_t>(memory.layout().free_block + 2) : memory.layout().command_psp;
            memory.set_byte(segment, 0x0100, 0x90);
            memory.set_vector(0x4A, {segment, 0x0100});
            EXPECT_EQ(launcher::detect_host_mode(), launch::HOST_PLAIN_DOS);
        });
    }
}

// A free block has owner 0, the same number as the segment of a zeroed vector. A search that
// compared owners without care for this could take the free block for the owner of the handler.
TEST(HostMode, ZeroVector4AhMatchesNoBlock) {
    TestMachine tm(with_host(HostPicture::dos));
    as_program(tm, [&] {
        tm.machine().memory().set_byte(0, 0, 0x90);  // the "handler" at 0000:0000 is not an IRET
        tm.machine().memory().set_vector(0x4A, {0, 0});
        EXPECT_EQ(launcher::detect_host_mode(), launch::HOST_PLAIN_DOS);
    });
}

// Collects the chain from first to last block, the last included, since each block is stored
// before its is_last is tested. The guard stops a chain that never reports a last block after 101
// entries, so a broken walker fails the test rather than hanging it.
std::vector<ArenaBlock> walk_chain() {
    std::vector<ArenaBlock> blocks;
    ArenaBlock block;
    launcher::arena_first(block);
    blocks.push_back(block);
    for (int guard = 0; guard < 100 && block.is_last == 0; ++guard) {
        launcher::arena_next(block);
        blocks.push_back(block);
    }
    return blocks;
}

TEST(ArenaWalker, DescribesEveryBlockOfThePlainDosPicture) {
    TestMachine tm(with_host(HostPicture::dos));
    as_program(tm, [&] {
        const auto& layout = tm.machine().memory().layout();
        const std::vector<ArenaBlock> blocks = walk_chain();
        // Must hold before the loop, which indexes the six expected rows by block number.
        ASSERT_EQ(blocks.size(), 6u);
        // Starts are header segments. The PSP values in the layout point past the header and need
        // the - 1; the environment and free block values are header segments already.
        const struct {
            char kind;
            const char* name;
            std::uint16_t start;
        } expected[] = {
            {'D', "DOS System", machine::FIRST_ARENA_SEGMENT},
            {'P', "COMMAND", static_cast<std::uint16_t>(layout.command_psp - 1)},
            {'E', "COMMAND", layout.command_environment},
            {'E', "QUOLEX", layout.program_environment},
            {'P', "QUOLEX", static_cast<std::uint16_t>(layout.program_psp - 1)},
            {'D', "Free Block", layout.free_block},
        };
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(blocks[i].kind, expected[i].kind);
            EXPECT_STREQ(blocks[i].name, expected[i].name);
            EXPECT_EQ(blocks[i].start, expected[i].start);
            EXPECT_EQ(blocks[i].is_last, i + 1 == blocks.size() ? 1 : 0);
            // The end is inclusive and the next header follows at once: a block ending at 0x1FFF
            // is followed by one starting at 0x2000. The last block has no successor and is
            // checked against the top of memory below.
            if (i + 1 < blocks.size()) {
                EXPECT_EQ(blocks[i].end + 1, blocks[i + 1].start);
            }
        }
        // The command interpreter is its own parent, while the program has the interpreter as its
        // parent.
        EXPECT_EQ(blocks[1].owner, layout.command_psp);
        EXPECT_EQ(blocks[1].parent, layout.command_psp);
        EXPECT_EQ(blocks[4].owner, layout.program_psp);
        EXPECT_EQ(blocks[4].parent, layout.command_psp);
        // The environment field names the data, one paragraph past the header at which the block
        // starts.
        EXPECT_EQ(blocks[4].environment, layout.program_environment + 1);
        EXPECT_EQ(blocks[5].owner, 0);
        EXPECT_EQ(blocks[5].end, machine::TOP_OF_MEMORY_SEGMENT - 1);
    });
}

TEST(ArenaWalker, StaysOnTheLastBlockAndStartsByItself) {
    TestMachine tm(with_host(HostPicture::dos));
    as_program(tm, [&] {
        ArenaBlock first;
        launcher::arena_next(first);  // no walk yet: the same as arena_first
        EXPECT_EQ(first.start, machine::FIRST_ARENA_SEGMENT);
        // DOS marks blocks of its own with owner 8, which is not the segment of a PSP.
        EXPECT_EQ(first.owner, 8);

        std::vector<ArenaBlock> blocks = walk_chain();
        ArenaBlock last = blocks.back();
        ArenaBlock again = last;
        // A marker that a refill would overwrite: if the call described the last block once more,
        // its name would come back. The text fits, as the field also takes the longer "DOS
        // System".
        std::strcpy(again.name, "untouched");
        launcher::arena_next(again);
        EXPECT_STREQ(again.name, "untouched");
        EXPECT_EQ(again.start, last.start);
    });
}

}  // namespace
