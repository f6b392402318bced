/*
 * Reads the machine's memory as a DOS program would and checks the pictures it presents: interrupt
 * vectors, the chain of memory blocks, program segment prefixes and the BIOS data area. walk_arena
 * follows the block chain into a list of Block records, and the HostPictures tests compare that
 * list and the vectors for different hosts. The vector tests show that a C++ handler gets an
 * address in this memory and can be called through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_memory.h"
#include "support/test_machine.h"

namespace {

using namespace platform;
using test_support::TestMachine;

// The x86 return-from-interrupt opcode. A vector whose first byte is this one leads to a handler
// that does nothing.
constexpr std::uint8_t IRET = 0xCF;

// Here start is the segment of the block's header, so the memory itself begins at start + 1, and
// end is its last paragraph.
struct Block {
    char signature = 0;
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    std::uint16_t owner = 0;
    std::string owner_name;  // the 8 name bytes of the owner's own header
};

std::vector<Block> walk_arena() {
    FarPtr lists = dos_list_of_lists();
    // DOS keeps the segment of the first block header in the word just before the list of lists.
    std::uint16_t segment = peek_word(lists.segment, static_cast<std::uint16_t>(lists.offset - 2));
    std::vector<Block> blocks;
    // The limit stops the walk if a damaged chain leads back into itself.
    for (int guard = 0; guard < 50; ++guard) {
        Block b;
        b.signature = static_cast<char>(peek_byte(segment, 0));
        b.owner = peek_word(segment, 1);
        b.start = segment;
        // The size is in paragraphs and leaves out the header. A header at 0x1000 with size 0x20
        // ends at 0x1020, and the next header is at 0x1021.
        b.end = static_cast<std::uint16_t>(segment + peek_word(segment, 3));
        for (std::uint16_t i = 0; i < 8; ++i) {
            // The name stands at offset 8 of the header just below the owner's segment, not in
            // this block's own header, so an environment block shows its program's name.
            char c = static_cast<char>(
                peek_byte(static_cast<std::uint16_t>(b.owner - 1), static_cast<std::uint16_t>(8 + i)));
            if (c == 0) break;
            b.owner_name += c;
        }
        blocks.push_back(b);
        if (b.signature != 'M') break;
        segment = static_cast<std::uint16_t>(b.end + 1);
    }
    return blocks;
}

// Each vector takes four bytes in segment 0, offset word first. For 0x4A the offset is at 0x128
// and the segment at 0x12A.
FarPtr vector_from_table(std::uint8_t v) {
    return {peek_word(0, static_cast<std::uint16_t>(v * 4 + 2)), peek_word(0, static_cast<std::uint16_t>(v * 4))};
}

machine::MachineConfig picture(machine::HostPicture host) {
    machine::MachineConfig config;
    config.host = host;
    return config;
}

TEST(HostPictures, PlainDosHasNoSystemManagerVectorsAndAnIret4Ah) {
    TestMachine tm(picture(machine::HostPicture::dos));
    // These four words are vectors 0x7E (0x7E * 4 = 0x1F8) and 0x7F (0x1FC), the same two that the
    // next test expects to be filled.
    EXPECT_EQ(peek_word(0, 0x01F8), 0);
    EXPECT_EQ(peek_word(0, 0x01FA), 0);
    EXPECT_EQ(peek_word(0, 0x01FC), 0);
    EXPECT_EQ(peek_word(0, 0x01FE), 0);
    EXPECT_EQ(peek_byte(dos_get_vector(0x4A)), IRET);
    EXPECT_EQ(vector_from_table(0x4A), dos_get_vector(0x4A));
}

TEST(HostPictures, SystemManagerVectorsPointAtCode) {
    TestMachine tm(picture(machine::HostPicture::sysmgr));
    for (std::uint8_t v : {std::uint8_t{0x7E}, std::uint8_t{0x7F}}) {
        FarPtr p = vector_from_table(v);
        EXPECT_FALSE(p.segment == 0 && p.offset == 0) << int{v};
        EXPECT_NE(peek_byte(p), IRET) << int{v};
    }
    EXPECT_EQ(peek_byte(dos_get_vector(0x4A)), IRET);
}

TEST(HostPictures, ArenaChainReadsAsDos) {
    TestMachine tm(picture(machine::HostPicture::dos));
    std::vector<Block> blocks;
    tm.run(
        [&] {
            blocks = walk_arena();
            return 0;
        },
        {"C:\\QUOLEX.EXE", "ac"});
    // In order: DOS, the command interpreter, its environment, the program's environment, the
    // program, and the free rest.
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[0].owner, 8);  // DOS
    const Block& command = blocks[1];
    EXPECT_EQ(command.owner, command.start + 1);
    EXPECT_EQ(peek_word(command.owner, 0x16), command.owner);  // its own parent
    const Block& command_env = blocks[2];
    EXPECT_EQ(command_env.owner, command.owner);
    EXPECT_EQ(peek_word(command.owner, 0x2C), command_env.start + 1);
    const Block& env = blocks[3];
    const Block& program = blocks[4];
    EXPECT_EQ(program.owner, program.start + 1);
    EXPECT_EQ(program.owner, env.owner);
    EXPECT_EQ(blocks[5].signature, 'Z');
    EXPECT_EQ(blocks[5].owner, 0);
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) EXPECT_EQ(blocks[i].signature, 'M') << i;
    // The program's environment belongs to the program's PSP, which follows it.
    std::uint16_t psp = env.owner;
    // Offset 0x2C of a program segment prefix holds the environment's segment, and 0x16 the
    // parent's. These reads come after the run, so the memory must still hold them then.
    EXPECT_EQ(peek_word(psp, 0x2C), env.start + 1);
    EXPECT_EQ(peek_word(psp, 0x16), command.owner);
    EXPECT_EQ(env.owner_name, "QUOLEX");
    std::string first;
    auto env_segment = static_cast<std::uint16_t>(env.start + 1);
    for (std::uint16_t i = 0; peek_byte(env_segment, i) != 0; ++i)
        first += static_cast<char>(peek_byte(env_segment, i));
    EXPECT_EQ(first, "PATH=C:\\");
    EXPECT_EQ(peek_byte(psp, 0x80), 3);  // " ac"
}

TEST(HostPictures, MaxDosIsAResidentBlockHoldingThe4AhHandler) {
    TestMachine tm(picture(machine::HostPicture::maxdos));
    FarPtr handler = dos_get_vector(0x4A);
    EXPECT_NE(peek_byte(handler), IRET);
    std::vector<Block> blocks = walk_arena();
    ASSERT_EQ(blocks.size(), 7u);
    const Block& maxdos = blocks[3];
    EXPECT_EQ(maxdos.owner_name, "MAXDOS");
    EXPECT_EQ(maxdos.owner, maxdos.start + 1);
    EXPECT_NE(peek_word(maxdos.owner, 0x16), maxdos.owner);  // not a command interpreter
    // The handler's segment must fall within the resident block, which is what ties the vector to
    // it.
    EXPECT_LE(maxdos.start, handler.segment);
    EXPECT_GE(maxdos.end, handler.segment);
    EXPECT_EQ(blocks.back().signature, 'Z');
}

std::uint8_t handler_one(std::uint16_t) { return 1; }
std::uint8_t handler_two(std::uint16_t ax) { return static_cast<std::uint8_t>(ax + 1); }

TEST(Vectors, HandlersGetStubsOfTheirOwnThatChain) {
    TestMachine tm;
    FarPtr one = handler_address(handler_one);
    FarPtr two = handler_address(handler_two);
    EXPECT_EQ(handler_address(handler_one), one);
    EXPECT_NE(one, two);
    EXPECT_NE(peek_byte(one), IRET);
    dos_set_vector(0x60, two);
    EXPECT_EQ(vector_from_table(0x60), two);
    // handler_two answers 41 + 1 = 42. That differs from handler_one's 1 and from the 0 of an
    // empty handler, so the right stub was reached.
    EXPECT_EQ(chain_interrupt(dos_get_vector(0x60), 41), 42);
    EXPECT_EQ(chain_interrupt(dos_get_vector(0x1C), 41), 0);  // the BIOS's IRET
    EXPECT_EQ(peek_byte(dos_get_vector(0x1C)), IRET);
}

TEST(Vectors, KeyboardStatusByteIsInTheBiosDataArea) {
    TestMachine tm;
    tm.hold_status(0x04, 2);
    EXPECT_EQ(peek_byte(0x0040, 0x0017), 0x04);
    // The same byte by another address: 0x40 * 16 + 0x17 = 0x417. This uses up the second held
    // poll, so the third read gives 0.
    EXPECT_EQ(peek_byte(0x0000, 0x0417), 0x04);
    EXPECT_EQ(peek_byte(0x0040, 0x0017), 0x00);
    EXPECT_EQ(tm.frontend().status_polls(), 3);
}

}  // namespace
