/*
 * Copies a batch file line by line, trimming each line, dropping blank ones and replacing %0 to %9
 * with words from arg_table(). split_words must therefore have run for the command first.
 */
#include "launch/batch_expander.h"

#include <cstring>

#include "launch/arg_table.h"
#include "launch/batch_search.h"
#include "launch/text_chars.h"
#include "toolkit/error_box.h"

namespace launch {

namespace {

// A reference past the last word writes nothing, so %5 vanishes when there are only three words.
void write_argument(int index, platform::TextWriter& output) {
    const ArgTable& args = arg_table();
    if (index < args.count && args.entries[index] != nullptr) output.write(args.entries[index]);
}

// Writes one trimmed line with its references filled in, then a line end.
void write_expanded(const char* line, std::size_t length, platform::TextWriter& output) {
    bool percent = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = line[i];
        if (percent) {
            if (c >= '0' && c <= '9') {
                write_argument(c - '0', output);
            } else {
                // A percent sign without a digit is copied along with the character after it.
                // "%%1" therefore stays "%%1": the second sign ends the pair and the 1 is plain
                // text.
                output.write("%", 1);
                output.write(&c, 1);
            }
            percent = false;
        } else if (c == '%') {
            percent = true;
        } else {
            output.write(&c, 1);
        }
    }
    if (percent) output.write("%", 1);
    output.write("\n", 1);
}

// The name is tried as given before the search, and errors show that name rather than the path
// found.
bool open_batch(const char* name, platform::TextReader& input) {
    if (input.open(name)) return true;
    char found[BATCH_PATH_SIZE];
    if (!find_batch_file(name, found)) {
        toolkit::show_error("Unable to find Batch file:", name);
        return false;
    }
    if (!input.open(found)) {
        toolkit::show_error("Unable to open Batch file:", name);
        return false;
    }
    return true;
}

}  // namespace

int expand_batch(const char* name, platform::TextWriter& output) {
    platform::TextReader input;
    if (!open_batch(name, input)) return 0;
    char line[BATCH_LINE_SIZE];
    platform::LineRead read;
    do {
        read = input.read_line(line, sizeof line);
        if (read.failed) {
            input.close();
            toolkit::show_error("Unable to open Batch file:", name);
            return 0;
        }
        // A NUL byte ends the line as far as its text goes.
        const std::size_t stored = read.length < sizeof line ? read.length : sizeof line - 1;
        const void* nul = std::memchr(line, '\0', stored);
        std::size_t end = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - line) : stored;
        std::size_t start = 0;
        while (start < end && is_space(line[start])) ++start;
        while (end > start && is_space(line[end - 1])) --end;
        if (end > start) write_expanded(line + start, end - start, output);
    } while (!read.at_end && !output.failed());
    input.close();
    return 1;
}

}  // namespace launch
