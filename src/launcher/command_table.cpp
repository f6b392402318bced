#include "launcher/command_table.h"

namespace launcher {

CommandTable::CommandTable()
    : config::Array(COMMAND_TABLE_UPPER, COMMAND_TABLE_LOWER, COMMAND_TABLE_STEP, config::Ownership::borrows) {}

}  // namespace launcher
