#pragma once
// The command texts of the menu tree: entry n is the text of command n.

#include "config/array.h"

namespace launcher {

inline constexpr int COMMAND_TABLE_UPPER = 10;
inline constexpr int COMMAND_TABLE_LOWER = 0;
inline constexpr int COMMAND_TABLE_STEP = 10;

// The entries are the value strings of the configuration contents, which
// outlive the table: it owns none of them.
class CommandTable : public config::Array {
public:
    CommandTable();
    config::ClassId class_id() const override { return config::COMMAND_TABLE_CLASS; }
};

}  // namespace launcher
