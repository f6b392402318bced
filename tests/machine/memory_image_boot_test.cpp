#include <gtest/gtest.h>

#include "machine/memory_image.h"

namespace {

// Every byte the boot does not write reads zero, on the first boot and on a
// second one after a program filled the memory.
TEST(MemoryImageBoot, LeavesEveryUnwrittenByteZeroEvenOnASecondBoot) {
    machine::MemoryImage memory;
    memory.boot(machine::HostPicture::dos);
    // 9000:0000 to 9FFF:000F, the top of the 640 KB, is nobody's at boot.
    EXPECT_EQ(memory.byte(0x9000, 0x0000), 0);
    EXPECT_EQ(memory.byte(0x9FFF, 0x000F), 0);
    memory.fill(0x9000, 0x0000, 0xA5, 0x10000);
    memory.fill(0x0070, 0x0100, 0xA5, 16);
    ASSERT_EQ(memory.byte(0x9000, 0x1234), 0xA5);

    memory.boot(machine::HostPicture::dos);
    for (std::uint32_t offset = 0; offset < 0x10000; offset += 0x111) {
        ASSERT_EQ(memory.byte(0x9000, static_cast<std::uint16_t>(offset)), 0) << "9000:" << std::hex << offset;
    }
    machine::MemoryImage fresh;
    fresh.boot(machine::HostPicture::dos);
    // What the boot writes is the same both times.
    for (std::uint16_t offset = 0x0100; offset < 0x0110; ++offset) {
        EXPECT_EQ(memory.byte(0x0070, offset), fresh.byte(0x0070, offset)) << "0070:" << std::hex << offset;
    }
}

}  // namespace
