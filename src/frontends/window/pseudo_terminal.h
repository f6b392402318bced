#pragma once
// A pseudo-terminal pair for a program run on the window's console: the
// master stays with the window (non-blocking), the slave becomes the
// program's terminal.

#include <string>

namespace frontends {

class PseudoTerminal {
public:
    // A pair of `columns` x `rows`, or one whose master() is -1 with `error` saying why.
    static PseudoTerminal open(int columns, int rows, std::string& error);
    ~PseudoTerminal();
    PseudoTerminal(PseudoTerminal&& other) noexcept;
    PseudoTerminal& operator=(PseudoTerminal&&) = delete;
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int master() const { return master_; }
    int slave() const { return slave_; }
    // Once the program has it, the window keeps only the master, so that
    // reading it ends (EIO) when every holder of the slave is gone.
    void close_slave();
    // Writes all of `bytes` (waiting a little when the program does not read).
    void write_all(const std::string& bytes) const;

private:
    PseudoTerminal() = default;
    int master_ = -1;
    int slave_ = -1;
};

}  // namespace frontends
