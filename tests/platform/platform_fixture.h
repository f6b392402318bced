#pragma once
// The program fixture at 23 June 2004 13:05:09 in graphics mode, with
// helpers to write the palmtop's settings file.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine_config.h"
#include "platform/draw_state.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"
#include "platform/system_settings.h"
#include "platform/title_bar.h"
#include "support/program_fixture.h"

namespace keys_test {

inline machine::MachineConfig sample_config() {
    machine::MachineConfig config;
    config.clock_start = machine::CalendarTime{2004, 6, 23, 13, 5, 9};
    return config;
}

class PlatformFixture : public test_support::ProgramFixture {
protected:
    PlatformFixture() : ProgramFixture(sample_config(), test_support::StartScreen::graphics) {}

    // Program code runs directly while the test machine exists.
    template <typename Body>
    void call(Body body) {
        body();
    }

    // A settings file holding the two indices, the picture path and the
    // three text fields at their offsets, zero elsewhere.
    static std::vector<std::uint8_t> settings_bytes(std::int16_t date_format, std::int16_t time_format,
                                                    const std::string& path, const std::vector<std::string>& lines) {
        std::vector<std::uint8_t> bytes(200, 0);
        auto put_word = [&](std::size_t at, std::int16_t value) {
            auto word = static_cast<std::uint16_t>(value);
            bytes[at] = static_cast<std::uint8_t>(word & 0xFF);
            bytes[at + 1] = static_cast<std::uint8_t>(word >> 8);
        };
        put_word(12, date_format);
        put_word(14, time_format);
        for (std::size_t i = 0; i < path.size(); ++i) bytes[18 + i] = static_cast<std::uint8_t>(path[i]);
        for (std::size_t j = 0; j < lines.size(); ++j)
            for (std::size_t i = 0; i < lines[j].size(); ++i)
                bytes[98 + 30 * j + i] = static_cast<std::uint8_t>(lines[j][i]);
        return bytes;
    }

    void write_settings(const std::vector<std::uint8_t>& bytes) {
        tm.write_file("_DAT/SETUP.ENV", std::string(bytes.begin(), bytes.end()));
    }
};

}  // namespace keys_test
