// quolex_pages WHAT FILE: writes one of the pages the build installs, made
// from the program's own tables and drawing.
//   man FILE          quolex(1)
//   bash FILE         the bash completion
//   zsh FILE          the zsh completion
//   icon SCALE FILE   the icon, 64 x SCALE pixels square

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "pages/completions.h"
#include "pages/icon.h"
#include "pages/man_page.h"

namespace {

int usage() {
    std::fputs("usage: quolex_pages man|bash|zsh FILE, or quolex_pages icon SCALE FILE\n", stderr);
    return 2;
}

int write_text(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "quolex_pages: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string_view what = argv[1];
    if (what == "man" && argc == 3) return write_text(argv[2], pages::man_page(QUOLEX_VERSION));
    if (what == "bash" && argc == 3) return write_text(argv[2], pages::bash_completion());
    if (what == "zsh" && argc == 3) return write_text(argv[2], pages::zsh_completion());
    if (what == "icon" && argc == 4) {
        int scale = std::atoi(argv[2]);
        if (scale < 1 || scale > 8) return usage();
        std::string error = pages::write_icon(argv[3], scale);
        if (error.empty()) return 0;
        std::fprintf(stderr, "quolex_pages: %s\n", error.c_str());
        return 1;
    }
    return usage();
}
