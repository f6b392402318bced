#pragma once
// quolex(1), in roff, from the options table and the help sections that
// --help prints.

#include <string>
#include <string_view>

namespace pages {

std::string man_page(std::string_view version);

}  // namespace pages
