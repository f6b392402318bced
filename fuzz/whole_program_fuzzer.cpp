// The whole program on any configuration file, driven by any keys: start-up,
// the configuration search, menus and sub-menus, hot keys, application keys
// and launches. Every run must end with one of the program's statuses.
//
// Input: a byte giving the number of keys, that many key bytes (each picks
// one of a table of keys), then the bytes of C:\QUOLEX.INI.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontends/kit/key_script.h"
#include "fuzz/fuzz_machine.h"

namespace {

constexpr std::size_t MAX_KEYS = 40;

const std::vector<std::uint16_t>& key_table() {
    static const std::vector<std::uint16_t> table = [] {
        const auto parsed = frontends::parse_key_script(
            "Enter Esc Up Down Left Right Home End PgUp PgDn Tab Space Backspace Ins Del F1 F2 F10 "
            "App0 App1 App2 App7 CtrlC a b c d e f g l m s t x z 1 2 & * A G S Q");
        if (!parsed.ok()) fuzz::bound_broken("the key table");
        std::vector<std::uint16_t> codes;
        for (const auto& token : parsed.value().tokens) codes.push_back(token.key_code);
        return codes;
    }();
    return table;
}

bool program_status(int status) {
    return status == 0 || status == 1 || (status >= 51 && status <= 53) || status == 103;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t count = std::size_t{data[0]} % (MAX_KEYS + 1);
    if (size < 1 + count) return 0;
    std::vector<std::uint16_t> keys;
    const auto& table = key_table();
    for (std::size_t i = 0; i < count; ++i) keys.push_back(table[data[1 + i] % table.size()]);
    fuzz::write_drive_file("QUOLEX.INI", data + 1 + count, size - 1 - count);
    const machine::RunResult result = fuzz::run_main(keys, {"C:\\QUOLEX.EXE", "c"});
    if (!result.input_exhausted && !program_status(result.status)) fuzz::bound_broken("a status the program does not have");
    return 0;
}
