// A decorator built on ForwardingFrontend hands every call it does not
// override to the front end it wraps, with the same arguments and answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/forwarding_frontend.h"
#include "support/test_machine.h"

namespace {

// Writes down each call that it can and gives fixed answers, quit for a poll and status 7 with
// quit for a program, which must come back through the wrapper.
class RecordingInner : public machine::Frontend {
public:
    machine::PollAnswer on_poll(machine::Machine&, machine::PollKind kind) override {
        calls.push_back(kind == machine::PollKind::key ? "poll key" : "poll status");
        return machine::PollAnswer::quit;
    }
    // Being const, it leaves no entry in calls; only its answer shows that it was reached.
    bool virtual_time() const override { return true; }
    void on_screen_changed(machine::Machine&) override { calls.emplace_back("screen"); }
    void on_text_output(machine::Machine&, const char* text, unsigned long length) override {
        calls.push_back("text " + std::string(text, length));
    }
    void suspend() override { calls.emplace_back("suspend"); }
    void resume() override { calls.emplace_back("resume"); }
    machine::HostRun run_host_program(machine::Machine&, const machine::HostCommand& command) override {
        calls.push_back("run " + command.program.string());
        return machine::HostRun{7, true};
    }
    std::vector<std::string> calls;
};

TEST(ForwardingFrontend, PassesEveryCallAndAnswerOn) {
    test_support::TestMachine tm;
    // Must outlive the wrapper, which is built on it.
    RecordingInner inner;
    machine::ForwardingFrontend outer(inner);
    machine::Machine& m = tm.machine();

    EXPECT_EQ(outer.on_poll(m, machine::PollKind::key), machine::PollAnswer::quit);
    EXPECT_EQ(outer.on_poll(m, machine::PollKind::status_byte), machine::PollAnswer::quit);
    EXPECT_TRUE(outer.virtual_time());
    outer.on_screen_changed(m);
    // Only five characters count, so "text hello" is expected; a wrapper that went by the end of
    // the string would pass on ", cut" as well.
    outer.on_text_output(m, "hello, cut", 5);
    outer.suspend();
    outer.resume();
    // Nothing is started on the host: the inner front end only notes the path.
    const machine::HostRun run = outer.run_host_program(m, machine::HostCommand{"/bin/prog", {"prog"}, {}});
    EXPECT_EQ(run.status, 7);
    EXPECT_TRUE(run.quit);
    // Comparing the whole list also catches a call passed on twice or in another order.
    EXPECT_EQ(inner.calls, (std::vector<std::string>{"poll key", "poll status", "screen", "text hello", "suspend",
                                                     "resume", "run /bin/prog"}));
}

}  // namespace
