// line and pipe on the host's clock: each row an object made from its text,
// messages at given times, and what left which outlet at what time of the
// clock, moved only by the test.
#include <sstream>

#include "stock/flow_fixture.h"

namespace {

// Runs line and pipe against a clock that moves only when a test advances it. ClockedTest notes
// each arrival with its time as it happens; run() plays a row's messages at their times, lets the
// clock go on to the end and compares the notes, shifted to the row's start. The clock is not set
// back between rows, so times in the tables are relative. A final test patches a pipe back into
// itself.
struct At {
    double time;   // the clock is advanced to here first
    int inlet;
    const char* message;  // as a message box would send it; "" a bang
};

struct ClockCase {
    const char* name;
    const char* object;
    std::vector<At> messages;
    // Counted from the row's start, like the message times, and must not lie before the last of
    // them.
    double until;  // the clock runs on to here at the end
    std::vector<std::string> arrived;  // "TIME OUTLET: message", in order
};

class ClockedTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Registered once, but it looks through sinks at each arrival, so it follows the recorders
        // that make() puts there for every row. The time has to be read here, since the clock will
        // have moved on by the end of the row.
        host().on_received([this](const headless::Received& r) {
            for (size_t i = 0; i < sinks.size(); ++i) {
                if (r.box == sinks[i]) {
                    std::ostringstream line;
                    line << host().now() << " " << i << ": "
                         << (r.args.empty() ? r.method : r.method + " " + headless::atoms_text(r.args));
                    seen.push_back(line.str());
                }
            }
        });
    }

    void run(const ClockCase& c) {
        SCOPED_TRACE(c.name);
        seen.clear();
        headless::Box& box = make(c.object);
        const double start = host().now();
        for (const At& m : c.messages) {
            // advance() takes a distance, not a time, so the target is turned into what remains
            // from now. Whatever falls due on the way leaves before the message is sent.
            host().advance(start + m.time - host().now());
            if (m.inlet == 0) {
                send_text(box, m.message);
            } else {
                // send_text reaches only the first inlet. For the others a temporary message box
                // is patched to the inlet: set fills it, the bang sends its text, and deleting it
                // removes the connection.
                headless::Box& source = add_box_at("message", {0, 700, 20, 20});
                patcher->connect(source, 0, box, m.inlet);
                source.send("set", headless::parse_atoms(*m.message ? m.message : "bang"));
                source.send("bang");
                patcher->delete_box(source);
            }
        }
        // Running past the last expected output also catches anything sent too late or once too
        // often.
        host().advance(start + c.until - host().now());
        // Times from the row's start.
        std::vector<std::string> rebased;
        for (const std::string& line : seen) {
            std::istringstream in(line);
            double t = 0;
            in >> t;
            std::string rest;
            std::getline(in, rest);
            std::ostringstream out;
            // The rest of the line keeps its leading space, so no separator is added. With a start
            // of 200, "220 0: int 2" becomes "20 0: int 2".
            out << t - start << rest;
            rebased.push_back(out.str());
        }
        EXPECT_EQ(rebased, c.arrived);
        // Deleted before the queue is checked, because it is the object's removal that must cancel
        // its clocks.
        patcher->delete_box(box);
        EXPECT_TRUE(host().queued().empty()) << "a deleted box leaves no clock set";
    }

    std::vector<std::string> seen;
};

// Without a grain of its own a line steps every 20. In the set row the ramp has reached 3 at time
// 30; set 7 ends it silently, and the next ramp climbs from 7 to 10 in 30, giving 8, 9 and 10 at
// 50, 60 and 70. In the pairs row 10 is reached at 50, then 0 after another 100 by way of 5, with
// one bang after the last pair only. A plain jump and a stop send no bang.
const ClockCase line_cases[] = {
    {"a number alone jumps there at once", "line", {{0, 0, "5"}}, 100, {"0 0: int 5"}},
    {"a target and a time ramp every grain, then bang", "line", {{0, 0, "10 100"}}, 200,
     {"20 0: int 2", "40 0: int 4", "60 0: int 6", "80 0: int 8", "100 0: int 10", "100 1: bang"}},
    {"the last step falls on the end", "line 0. 40", {{0, 0, "1 100"}}, 200,
     {"40 0: float 0.4", "80 0: float 0.8", "100 0: float 1.", "100 1: bang"}},
    {"the middle inlet's time is used once", "line 0 50", {{0, 1, "100"}, {0, 0, "10"}, {200, 0, "20"}}, 300,
     {"50 0: int 5", "100 0: int 10", "100 1: bang", "200 0: int 20"}},
    {"a grain from the list", "line 0.", {{0, 0, "4 100 50"}}, 150, {"50 0: float 2.", "100 0: float 4.", "100 1: bang"}},
    {"a new target starts from where the ramp stands", "line 0. 50", {{0, 0, "100 100"}, {50, 0, "0 50"}}, 200,
     {"50 0: float 50.", "100 0: float 0.", "100 1: bang"}},
    {"pairs ramp one after the other", "line 0 50", {{0, 0, "10 50 0 100"}}, 300,
     {"50 0: int 10", "100 0: int 5", "150 0: int 0", "150 1: bang"}},
    {"stop holds it where it is", "line 0. 25", {{0, 0, "1 100"}, {50, 0, "stop"}, {60, 0, "1"}}, 200,
     {"25 0: float 0.25", "50 0: float 0.5", "60 0: float 1."}},
    {"set goes there without sending", "line 0 10", {{0, 0, "10 100"}, {30, 0, "set 7"}, {40, 1, "30"}, {40, 0, "10"}},
     200, {"10 0: int 1", "20 0: int 2", "30 0: int 3", "50 0: int 8", "60 0: int 9", "70 0: int 10", "70 1: bang"}},
    {"an int line cuts toward zero", "line 0 50", {{0, 0, "-1 100"}}, 100,
     {"50 0: int 0", "100 0: int -1", "100 1: bang"}},
};

TEST_F(ClockedTest, LineRampsOnTheHostsClock) {
    for (const ClockCase& c : line_cases) {
        run(c);
    }
}

// The last argument is the delay and the ones before it are kept values, whose kind decides the
// output: 1.5 into an int place leaves as 1. A delay counts for what is sent after it: with 30 the
// number 1 is due at 30, then 5 is set and the 2 sent at time 2 is due at 7. In "7 20" the 20
// already applies to the 7 beside it.
const ClockCase pipe_cases[] = {
    {"a number comes out after the delay", "pipe 10", {{0, 0, "5"}}, 50, {"10 0: int 5"}},
    {"several wait at once", "pipe 10", {{0, 0, "1"}, {4, 0, "2"}, {8, 0, "3"}}, 50,
     {"10 0: int 1", "14 0: int 2", "18 0: int 3"}},
    {"a shorter delay goes past a longer one", "pipe 30", {{0, 0, "1"}, {1, 1, "5"}, {2, 0, "2"}}, 50,
     {"7 0: int 2", "30 0: int 1"}},
    {"a bang sends the kept number again", "pipe 3 10", {{0, 0, ""}, {5, 0, "4"}, {5, 0, ""}}, 50,
     {"10 0: int 3", "15 0: int 4", "15 0: int 4"}},
    {"values out right to left, each its kind", "pipe 0 0. 10", {{0, 0, "1.5 2.5"}}, 50,
     {"10 1: float 2.5", "10 0: int 1"}},
    {"a list reaches the delay's inlet", "pipe 0 10", {{0, 0, "7 20"}}, 50, {"20 0: int 7"}},
    {"the other inlets only keep", "pipe 0 0 10", {{0, 1, "9"}, {5, 0, "1"}}, 50, {"15 1: int 9", "15 0: int 1"}},
    {"clear and stop drop what waits", "pipe 10", {{0, 0, "1"}, {2, 0, "clear"}, {3, 0, "2"}, {5, 0, "stop"}}, 50, {}},
    {"flush sends what waits at once, in order", "pipe 10", {{0, 0, "1"}, {1, 0, "2"}, {5, 0, "flush"}}, 50,
     {"5 0: int 1", "5 0: int 2"}},
    {"no delay: out at the next tick of the clock", "pipe", {{0, 0, "3"}}, 10, {"0 0: int 3"}},
};

TEST_F(ClockedTest, PipeKeepsManyWaitingOnTheHostsClock) {
    for (const ClockCase& c : pipe_cases) {
        run(c);
    }
}

// What a pipe sends may come back into it: what comes then waits its turn
// and is not lost.
TEST_F(ClockedTest, APipeFeedingItselfSendsEachPassInTurn) {
    headless::Box& pipe = make("pipe 0 0");
    headless::Box& plus = add_box("+", {{"text", headless::parse_atoms("+ 1")}});
    // Passes 0 to 3 back to the pipe and ends the loop when the sum reaches 4.
    headless::Box& stop = add_box("split", {{"text", headless::parse_atoms("split 0 3")}});
    patcher->connect(pipe, 0, plus, 0);
    patcher->connect(plus, 0, stop, 0);
    patcher->connect(stop, 0, pipe, 0);
    seen.clear();
    pipe.send("int", {0});
    // Moves no time but runs what is due, including each value that comes back with no delay
    // during the same call.
    host().advance(0);
    // These times are the clock's own, not shifted as in run(); the clock still stands at 0 here.
    EXPECT_EQ(seen, (std::vector<std::string>{"0 0: int 0", "0 0: int 1", "0 0: int 2", "0 0: int 3"}));
}

}  // namespace
