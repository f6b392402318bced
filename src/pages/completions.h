#pragma once
// The bash and zsh completions of `quolex`, from the options table: option
// names, the words a word option takes, drive letters, folders and files.

#include <string>

namespace pages {

std::string bash_completion();
std::string zsh_completion();

}  // namespace pages
