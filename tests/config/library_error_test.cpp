/*
 * Provokes fatal library errors and checks how the program ends. Each body runs inside run(),
 * which hands back the exit status and the error output, so the test itself survives the exit. The
 * status is 100 plus the error code. A counting exit hook shows that the hook runs once on the way
 * out, and its counter has to be cleared before each run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/array.h"
#include "config/ini_file.h"
#include "config/library.h"
#include "config/list.h"
#include "config/string_object.h"
#include "config/text_buffer.h"
#include "config_test_machine.h"

namespace config {
namespace {

class LibraryErrorTest : public ConfigTest {};

const char* const OUT_OF_MEMORY_TEXT = "\nError:  Out of Memory\nProgram Aborted\n";

// The counter is global because the hook is a plain function and cannot capture a local variable.
int hook_calls = 0;
void count_hook_call() { ++hook_calls; }

TEST_F(LibraryErrorTest, RunningOutOfMemoryForObjectsAbortsWithStatus103) {
    struct Case {
        const char* what;
        void (*body)();
    };
    // Each body leaks on purpose and never returns, so only running out of memory can end it. The
    // list and the array add one borrowed item again and again, so that only links or slots use up
    // memory. The last body exits with 7 if the load succeeds, which then shows up as a wrong
    // status.
    const Case cases[] = {
        {"objects",
         [] {
             for (;;) new List(Ownership::borrows);
         }},
        {"string text",
         [] {
             for (;;) new String("some text that needs storage of its own");
         }},
        {"list links",
         [] {
             String item("x");
             auto* list = new List(Ownership::borrows);
             for (;;) list->append(item);
         }},
        {"array slots",
         [] {
             String item("x");
             auto* array = new Array(0, 0, 100, Ownership::borrows);
             for (;;) array->add(item);
         }},
        {"configuration contents",
         [] {
             auto* reader = new IniFile("C:\\BIG.INI", CASE_KEEP);
             reader->load();
             platform::dos_exit(7);  // not reached: the file does not fit
         }},
    };
    std::string big = "[A]\n";
    // The lines add up to just under 50,000 bytes of text.
    for (int i = 0; i < 2000; ++i) big += "key" + std::to_string(i) + "=value number " + std::to_string(i) + "\n";
    write_c_file("BIG.INI", big);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hook_calls = 0;
        ProgramRun result = run(
            [&] {
                set_library_exit_hook(count_hook_call);
                c.body();
            },
            16);
        EXPECT_EQ(result.status, 103);
        EXPECT_EQ(result.err, OUT_OF_MEMORY_TEXT);
        EXPECT_EQ(hook_calls, 1);
    }
}

TEST_F(LibraryErrorTest, TheMessageIsFormattedInTheTextBuffer) {
    ProgramRun result = run([] {
        // The old text must not show in the output: the message has to be written anew over
        // whatever the buffer held.
        std::strcpy(text_buffer(), "overwritten");
        library_error(ERR_OUT_OF_MEMORY);
    });
    EXPECT_EQ(result.status, 103);
    EXPECT_EQ(result.err, OUT_OF_MEMORY_TEXT);
}

TEST_F(LibraryErrorTest, CodesWithoutAMessageAndCodesOfZeroOrBelow) {
    struct Case {
        int code;
        int status;
        const char* err;
    };
    // The status follows the sum below 100 too: -2 gives 98. A positive code without a message
    // prints only the abort line, while zero and below print the number and no abort line.
    const Case cases[] = {
        {1, 101, "Program Aborted\n"},
        {0, 100, "Error #0\n"},
        {-2, 98, "Error #-2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        hook_calls = 0;
        ProgramRun result = run([&] {
            set_library_exit_hook(count_hook_call);
            library_error(c.code);
        });
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(hook_calls, 1);
    }
}

TEST_F(LibraryErrorTest, CodesWithNoTableEntryReturn) {
    // Status 42 can only come from the last line, so it proves that both calls returned.
    ProgramRun result = run([] {
        library_error(2);
        library_error(150);
        platform::dos_exit(42);
    });
    EXPECT_EQ(result.status, 42);
    EXPECT_EQ(result.err, "");
}

TEST_F(LibraryErrorTest, GrowingAnArrayWithStepZeroIsLibraryError1) {
    ProgramRun result = run([] {
        String item("x");
        // Bounds 1 and 0 give two slots, and a step of 0 leaves no way to add more. Two adds fit,
        // so this run ends with status 0. The third add in the run below needs growth and ends in
        // error 1, status 101.
        Array array(1, 0, 0, Ownership::borrows);
        array.add(item);
        array.add(item);
        platform::dos_exit(0);  // two slots were there: no growth yet
    });
    EXPECT_EQ(result.status, 0);
    result = run([] {
        String item("x");
        Array array(1, 0, 0, Ownership::borrows);
        for (int i = 0; i < 3; ++i) array.add(item);
    });
    EXPECT_EQ(result.status, 101);
    EXPECT_EQ(result.err, "Program Aborted\n");
}

TEST_F(LibraryErrorTest, ResetClearsTheBufferAndTheHook) {
    set_library_exit_hook(count_hook_call);
    std::strcpy(text_buffer(), "left over");
    // The copied text covers only the first ten bytes, so this dirties a second region as well,
    // and the loop below checks the buffer to its very end.
    std::memset(text_buffer() + DIR_PIECE_OFFSET, 'd', DIR_PIECE_SIZE);
    reset_library_state();
    library_start();
    for (std::size_t i = 0; i < TEXT_BUFFER_SIZE; ++i) ASSERT_EQ(text_buffer()[i], '\0') << "byte " << i;
    // Cleared here because earlier tests counted in the same variable. Without that, a leftover
    // count would look like a hook that survived the reset.
    hook_calls = 0;
    ProgramRun result = run([] { library_error(ERR_OUT_OF_MEMORY); });
    EXPECT_EQ(result.status, 103);
    EXPECT_EQ(hook_calls, 0);
}

}  // namespace
}  // namespace config
