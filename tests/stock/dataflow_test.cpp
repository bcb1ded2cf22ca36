// The host's common number and list objects: each row an object made from
// its text, messages into its inlets in turn, and what left each outlet.
#include "stock/flow_fixture.h"

namespace {

using Outs = std::vector<std::vector<std::string>>;

// One step of a case. The steps run in order on the same box, so a later one meets whatever the
// earlier ones left in it: {1, "3"} and then {0, ""} on "int" sends the 3 that the right inlet
// stored.
struct Into {
    int inlet;
    const char* message;  // as a message box would send it; "" is a bang
};

// A row passes when `arrived` matches outlet by outlet, left to right. A silent outlet still needs
// its empty list, so "split 0. 1." expects {{"float 0.5"}, {}}. Order is compared within an outlet
// but not between outlets: for "swap 4" the 4 and the 1 stand in separate lists.
struct Case {
    const char* name;
    const char* object;
    std::vector<Into> messages;
    Outs arrived;
};

// Runs tables of rows: `check` makes a box from the row's text, `play` feeds it, and what the
// outlets gave is compared with the row. To add a case, add a row to a table; the tests below pass
// whole arrays.
class DataflowTest : public FlowTest {
protected:
    // Each message from a message box of its own into the inlet it names.
    void play(headless::Box& box, const std::vector<Into>& messages) {
        for (const Into& m : messages) {
            // The left inlet can be addressed directly with the text. Any other inlet is reached
            // through a patch cord, which is why the rest of the loop builds a message box.
            if (m.inlet == 0) {
                send_text(box, m.message);
                continue;
            }
            headless::Box& source = add_box_at("message", {0, 700, 20, 20});
            patcher->connect(source, 0, box, m.inlet);
            // An empty message box sends nothing: a bang is spelt out.
            source.send("set", headless::parse_atoms(*m.message ? m.message : "bang"));
            // For a message box "set" stores the text without sending it, so it takes this bang to
            // push the message through the cord.
            source.send("bang");
            // Takes the cord away as well, so the next message arrives from a source of its own
            // and the box under test ends the row with no leftover connection.
            patcher->delete_box(source);
        }
    }
    // Takes a pointer pair, `end` being one past the last row, so that tables of different lengths
    // share one loop.
    void check(const Case* begin, const Case* end) {
        for (const Case* c = begin; c != end; ++c) {
            // Adds the row's name to a failure message. As the comparison is an EXPECT, a failing
            // row does not stop the ones after it.
            SCOPED_TRACE(c->name);
            headless::Box& box = make(c->object);
            play(box, c->messages);
            EXPECT_EQ(arrived(), c->arrived);
            // A new box for each row keeps stored operands, counts and gathered lists from leaking
            // into the next one.
            patcher->delete_box(box);
        }
    }
};

// The large numbers are picked to cross 32 bits: 4294967297 is 2^32 + 1 and leaves 1, and 65536 *
// 65536 is 2^32 and leaves 0. An operand is cut before the sum, so 2.7 into "+ 1" gives 2 + 1 = 3.
// A list's second item replaces the argument for good: "10 3" into "- 1" gives 7, and the bang
// gives 7 again because 3 is now the right operand.
const Case number_cases[] = {
    {"int sends and keeps what comes in", "int", {{0, "5"}, {0, ""}}, {{"int 5", "int 5"}}},
    {"int cuts a float", "int", {{0, "2.9"}}, {{"int 2"}}},
    {"int's argument is sent on a bang", "i 7", {{0, ""}}, {{"int 7"}}},
    {"the right inlet only keeps", "int", {{1, "3"}, {0, ""}}, {{"int 3"}}},
    {"set keeps without sending", "int", {{0, "set 9"}, {0, ""}}, {{"int 9"}}},
    {"int keeps 32 bits", "int", {{0, "4294967297"}}, {{"int 1"}}},
    {"float keeps a float", "f 1.5", {{0, ""}, {0, "2"}}, {{"float 1.5", "float 2."}}},
    {"+ with its argument", "+ 2", {{0, "3"}}, {{"int 5"}}},
    {"+ in ints cuts floats", "+ 1", {{0, "2.7"}}, {{"int 3"}}},
    {"+ with a float argument works in floats", "+ 0.5", {{0, "1"}}, {{"float 1.5"}}},
    {"- takes the right operand from its right inlet", "-", {{1, "4"}, {0, "10"}}, {{"int 6"}}},
    {"a list gives both operands", "- 1", {{0, "10 3"}, {0, ""}}, {{"int 7", "int 7"}}},
    {"* wraps at 32 bits", "* 65536", {{0, "65536"}}, {{"int 0"}}},
    {"/ cuts toward zero", "/ 2", {{0, "-7"}}, {{"int -3"}}},
    {"/ by an int zero gives nothing", "/", {{0, "5"}}, {{}}},
    {"/ in floats", "/ 4.", {{0, "1"}}, {{"float 0.25"}}},
    {"% keeps the left operand's sign", "% 3", {{0, "-7"}}, {{"int -1"}}},
    {"set keeps a left operand", "* 3", {{0, "set 4"}, {0, ""}}, {{"int 12"}}},
};

TEST_F(DataflowTest, NumbersAndArithmetic) { check(std::begin(number_cases), std::end(number_cases)); }

// The kind of the arguments decides how input is treated. With int limits "split 1 10" cuts 1.5 to
// 1 and passes it left, while float limits keep 0.5 a float; "clip 0 10" leaves 2.5 untouched.
// "change" has two more outlets for leaving and reaching zero: 0 to 1 sends 1 from the middle one,
// 1 to 2 sends nothing there. Without an argument "onebang" starts closed, so its first bang goes
// out on the right.
const Case choosing_cases[] = {
    {"change passes a new value only", "change", {{0, "1"}, {0, "1"}, {0, "2"}}, {{"int 1", "int 2"}, {"int 1"}, {}}},
    {"change's argument is the first value", "change 3", {{0, "3"}, {0, "0"}}, {{"int 0"}, {}, {"int 0"}}},
    {"change + passes rises", "change 0 +", {{0, "5"}, {0, "2"}, {0, "6"}}, {{"int 5", "int 6"}, {"int 1"}, {}}},
    {"set is kept silently", "change", {{0, "set 4"}, {0, "4"}}, {{}, {}, {}}},
    {"split inside goes left", "split 1 10", {{0, "10"}, {0, "11"}, {0, "1.5"}}, {{"int 10", "int 1"}, {"int 11"}}},
    {"split with float limits keeps floats", "split 0. 1.", {{0, "0.5"}}, {{"float 0.5"}, {}}},
    {"split's limits from its inlets", "split", {{1, "5"}, {2, "6"}, {0, "5"}}, {{"int 5"}, {}}},
    {"clip holds a number", "clip 0 10", {{0, "12"}, {0, "-3"}, {0, "2.5"}}, {{"int 10", "int 0", "float 2.5"}}},
    {"clip holds each of a list", "clip 0 1", {{0, "2 0.5 -1"}}, {{"list 1 0.5 0"}}},
    {"clip's limits by set", "clip", {{0, "set 1 2"}, {0, "5"}}, {{"int 2"}}},
    {"swap sends right then left", "swap 4", {{0, "1"}}, {{"int 4"}, {"int 1"}}},
    {"swap's right inlet keeps", "swap", {{1, "9"}, {0, "2"}, {0, ""}}, {{"int 9", "int 9"}, {"int 2", "int 2"}}},
    {"swap with a float argument", "swap 0.5", {{0, "1.7"}}, {{"float 0.5"}, {"int 1"}}},
    {"onebang passes once", "onebang 1", {{0, ""}, {0, ""}}, {{"bang"}, {"bang"}}},
    {"onebang opens again from the right", "onebang", {{0, ""}, {1, ""}, {0, ""}}, {{"bang"}, {"bang"}}},
};

TEST_F(DataflowTest, ChangeSplitClipSwapOnebang) { check(std::begin(choosing_cases), std::end(choosing_cases)); }

// Arguments fix both the number of items and their kinds: "1.5 2 7" into "pack 0 0. s" becomes 1,
// 2. and an empty symbol, since a number does not fit the s slot, and "unpack 0 0" drops a third
// item. "uzi" bangs its middle outlet when done, even for a count of 0. "scale" does not clamp: 11
// in 0 to 10 maps to 110 in 0 to 100. An exponent of 2 turns 0.5 into 0.25.
const Case list_cases[] = {
    {"pack sends from the left", "pack 0 0", {{1, "2"}, {0, "1"}}, {{"list 1 2"}}},
    {"pack's right inlets only keep", "pack", {{1, "5"}}, {{}}},
    {"pack keeps each item's kind", "pack 0 0. s", {{0, "1.5 2 7"}}, {{"list 1 2. \"\""}}},
    {"pack i f s name kinds", "pack i f s", {{2, "word"}, {0, ""}}, {{"list 0 0. word"}}},
    {"pak sends from every inlet", "pak 0 0", {{1, "3"}, {0, "1"}}, {{"list 0 3", "list 1 3"}}},
    {"unpack sends rightmost first", "unpack 0 0", {{0, "1 2 3"}}, {{"int 1"}, {"int 2"}}},
    {"unpack's kinds", "unpack f s", {{0, "2 word"}}, {{"float 2."}, {"symbol word"}}},
    {"unpack sends the last list again", "unpack", {{0, "4 5"}, {0, ""}}, {{"int 4", "int 4"}, {"int 5", "int 5"}}},
    {"uzi counts", "uzi 3", {{0, ""}}, {{"bang", "bang", "bang"}, {"bang"}, {"int 1", "int 2", "int 3"}}},
    {"uzi's number fires that many", "uzi 1 0", {{0, "2"}}, {{"bang", "bang"}, {"bang"}, {"int 0", "int 1"}}},
    {"uzi's right inlet keeps a count", "uzi", {{1, "0"}, {0, ""}}, {{}, {"bang"}, {}}},
    {"scale maps in ints", "scale 0 10 0 100", {{0, "5"}, {0, "11"}}, {{"int 50", "int 110"}}},
    {"scale with floats", "scale 0. 1. 0 10", {{0, "0.25"}}, {{"float 2.5"}}},
    {"scale's exponent curves", "scale 0. 1. 0. 1. 2.", {{0, "0.5"}}, {{"float 0.25"}}},
    {"scale maps again on a bang after a new range", "scale 0 1 0 1", {{0, "1"}, {4, "10"}, {0, ""}}, {{"int 1", "int 10"}}},
    {"loadmess sends on a bang", "loadmess 1 2", {{0, ""}}, {{"list 1 2"}}},
    {"loadmess set replaces", "loadmess go", {{0, "set 5"}, {0, ""}}, {{"int 5"}}},
};

TEST_F(DataflowTest, ListsCountsAndRanges) { check(std::begin(list_cases), std::end(list_cases)); }

TEST_F(DataflowTest, RandomRepeatsFromItsSeedAndStaysInRange) {
    // Makes the box anew from its text and returns 50 draws from its first outlet. A fresh box is
    // what restarts the sequence, so calling this twice with the same text tests the seed.
    auto numbers = [&](const char* text) {
        headless::Box& box = make(text);
        for (int i = 0; i < 50; ++i) {
            box.send("bang");
        }
        const auto out = arrived();
        patcher->delete_box(box);
        return out.front();
    };
    const auto first = numbers("random 10 7");
    EXPECT_EQ(numbers("random 10 7"), first) << "the same seed, the same numbers";
    EXPECT_NE(numbers("random 10 8"), first);
    std::set<std::string> seen(first.begin(), first.end());
    // Depends on the seed as well as the range: with even draws about one seed in twenty would
    // miss a number, as 10 * 0.9^50 is roughly 0.05. Changing the seed or the generator can
    // therefore fail this line without any draw being out of range.
    EXPECT_EQ(seen.size(), 10u) << "50 draws from 0 to 9 show each";
    // Ten distinct texts were seen, and these ten are all among them, so together the two checks
    // leave no room for a number outside 0 to 9.
    for (int n = 0; n < 10; ++n) {
        EXPECT_TRUE(seen.count("int " + std::to_string(n))) << n;
    }
    // Without an argument there is just one possible number, 0, so the missing seed makes no
    // difference to the result.
    EXPECT_EQ(numbers("random"), std::vector<std::string>(50, "int 0"));
}

TEST_F(DataflowTest, SendReachesEveryReceiveOfItsNameAndNoOther) {
    headless::Box& to_a = make("s a");
    headless::Box& a1 = make("r a");
    headless::Box& a2 = make("receive a");
    headless::Box& b = make("r b");
    // Turns what a recorder heard into "method args" text, leaving out the space when there are no
    // arguments so that a bare method compares equal to its name.
    auto got = [&](headless::Box& r) {
        std::vector<std::string> out;
        for (const auto& c : calls_to(r)) {
            out.push_back(c.method + (c.args.empty() ? "" : " " + headless::atoms_text(c.args)));
        }
        return out;
    };
    // The receives' outlets lead to recorders of their own.
    std::vector<headless::Box*> sinks_of;
    // The order here fixes the indices used below: 0 is a1, 1 is a2 and 2 is b.
    for (headless::Box* r : {&a1, &a2, &b}) {
        headless::Box& sink = add_box_at("recorder", {700, 700, 20, 20});
        patcher->connect(*r, 0, sink, 0);
        sinks_of.push_back(&sink);
    }
    // Drops whatever was logged while boxes were made and connected, so the comparisons see just
    // the two messages that follow.
    host().clear_logs();
    to_a.send("list", headless::parse_atoms("1 2"));
    // A message with an arbitrary selector has to pass unchanged too, not just numbers and lists.
    to_a.send("hello", headless::parse_atoms("world"));
    EXPECT_EQ(got(*sinks_of[0]), (std::vector<std::string>{"list 1 2", "hello world"}));
    EXPECT_EQ(got(*sinks_of[1]), (std::vector<std::string>{"list 1 2", "hello world"}));
    EXPECT_TRUE(got(*sinks_of[2]).empty());
    // Renamed, a receive hears its new name only; deleted, it hears nothing.
    b.send("set", headless::parse_atoms("a"));
    patcher->delete_box(a2);
    // Without this the first two messages would still be in the log and the exact comparisons
    // below would fail.
    host().clear_logs();
    to_a.send("int", headless::parse_atoms("3"));
    EXPECT_EQ(got(*sinks_of[0]), std::vector<std::string>{"int 3"});
    EXPECT_EQ(got(*sinks_of[2]), std::vector<std::string>{"int 3"});
}

// Outlets from the left: the count, the minimum flag, the maximum flag, and how often the limit
// was passed or reached. A flag sends 1 at its limit and 0 on the next count. One, two and three
// arguments mean maximum; minimum and maximum; direction, minimum and maximum. A bang sends the
// value already waiting and then steps, so changes show one count late: after "set 4", "dec" sends
// 4 and leaves 3 for "inc" to send, and "counter 5" turned round after 0 and 1 still sends 2
// before 1.
const Case counter_cases[] = {
    {"counter counts up and wraps past its maximum", "counter 3", {{0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}},
     {{"int 0", "int 1", "int 2", "int 3", "int 0"}, {}, {"int 1", "int 0"}, {"int 1"}}},
    {"counter between a minimum and a maximum", "counter 1 3", {{0, ""}, {0, ""}, {0, ""}, {0, ""}},
     {{"int 1", "int 2", "int 3", "int 1"}, {}, {"int 1", "int 0"}, {"int 1"}}},
    {"counter counting down flags its minimum", "counter 1 0 2", {{0, ""}, {0, ""}, {0, ""}, {0, ""}},
     {{"int 2", "int 1", "int 0", "int 2"}, {"int 1", "int 0"}, {}, {"int 1"}}},
    {"counter up and down turns at both ends", "counter 2 0 2", {{0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}},
     {{"int 0", "int 1", "int 2", "int 1", "int 0", "int 1"}, {"int 1", "int 0"}, {"int 1", "int 0"}, {"int 1", "int 2"}}},
    {"a number into the left inlet counts as a bang", "counter 2", {{0, "9"}, {0, "1.5"}},
     {{"int 0", "int 1"}, {}, {}, {}}},
    {"the middle inlet sets the direction", "counter 0 3", {{1, "1"}, {0, ""}, {0, ""}},
     {{"int 0", "int 3"}, {"int 1", "int 0"}, {}, {"int 1"}}},
    {"a bang into the middle inlet turns it round", "counter 5", {{0, ""}, {0, ""}, {1, ""}, {0, ""}, {0, ""}},
     {{"int 0", "int 1", "int 2", "int 1"}, {}, {}, {}}},
    {"inlet 2 sets what the next bang sends", "counter 10", {{2, "5"}, {0, ""}, {0, ""}, {2, ""}, {0, ""}},
     {{"int 5", "int 6", "int 0"}, {}, {}, {}}},
    {"inlet 3 sets and sends at once", "counter 10", {{0, ""}, {3, "7"}, {0, ""}, {3, ""}},
     {{"int 0", "int 7", "int 8", "int 0"}, {}, {}, {}}},
    {"inlet 4 sends the maximum, or keeps a new one", "counter 4", {{4, ""}, {4, "1"}, {0, ""}, {0, ""}},
     {{"int 4", "int 0", "int 1"}, {}, {"int 1", "int 0", "int 1"}, {"int 1", "int 2"}}},
    {"set, goto and jam", "counter 9", {{0, "set 3"}, {0, ""}, {0, "jam 1"}, {0, "goto 6"}, {0, "next"}},
     {{"int 3", "int 1", "int 6"}, {}, {}, {}}},
    {"min and max move the limits", "counter 9", {{0, "min 2"}, {0, "max 3"}, {0, "set 3"}, {0, ""}, {0, ""}},
     {{"int 3", "int 2"}, {}, {"int 1", "int 0"}, {"int 1"}}},
    {"inc and dec step one way whatever the direction", "counter 9", {{0, "set 4"}, {0, "dec"}, {0, "inc"}},
     {{"int 4", "int 3"}, {}, {}, {}}},
    {"carrybang bangs the flag instead", "counter 1", {{0, "carrybang"}, {0, ""}, {0, ""}, {0, ""}},
     {{"int 0", "int 1", "int 0"}, {}, {"bang"}, {"int 1"}}},
    {"down and up by message", "counter 0 2", {{0, "down"}, {0, "set 1"}, {0, ""}, {0, "up"}, {0, ""}},
     {{"int 1", "int 0"}, {}, {}, {}}},
};

TEST_F(DataflowTest, Counter) { check(std::begin(counter_cases), std::end(counter_cases)); }

// The first argument is the number of data inlets, the second the one open at the start. The left
// inlet's number is cut, stripped of its sign and held to the last inlet: 1.9 picks 1, -3 picks 3,
// and 9 with two inlets picks 2. 0 closes all of them, and messages to a closed inlet are dropped,
// not kept.
const Case switch_cases[] = {
    {"switch is closed at first", "switch", {{1, "5"}, {2, "6"}}, {{}}},
    {"switch's argument opens an inlet", "switch 2 1", {{1, "5"}, {2, "6"}}, {{"int 5"}}},
    {"the left inlet picks, messages pass as they came", "switch 3", {{0, "2"}, {1, "a"}, {2, "b 1"}, {3, "1 2"}},
     {{"b 1"}}},
    {"a negative pick is taken without its sign", "switch 3", {{0, "-3"}, {3, ""}}, {{"bang"}}},
    {"a pick beyond the last is the last", "switch 2", {{0, "9"}, {2, "2.5"}}, {{"float 2.5"}}},
    {"a float picks by its whole part", "switch 2", {{0, "1.9"}, {1, "x"}}, {{"x"}}},
    {"a bang tells the open inlet, 0 closes", "switch 2 1", {{0, ""}, {0, "0"}, {1, "4"}, {0, ""}},
     {{"int 1", "int 0"}}},
};

TEST_F(DataflowTest, Switch) { check(std::begin(switch_cases), std::end(switch_cases)); }

TEST_F(DataflowTest, SwitchHasAnInletPerDataInputAndCounterFourOutlets) {
    struct Shape {
        const char* object;
        size_t inlets;
        size_t outlets;
    };
    // The control inlet comes on top of the data inlets, so "switch 5" has 6 and plain "switch"
    // has 2 + 1. The count is held between 1 and 255, which gives 2 for "switch 0" and 256 for the
    // huge one. 4294967297 would be 1 if cut to 32 bits, and the expected 256 shows it is bounded
    // instead.
    const Shape shapes[] = {{"switch", 3, 1}, {"switch 5", 6, 1}, {"switch 0", 2, 1}, {"switch 4294967297", 256, 1},
                            {"counter", 5, 4}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.object);
        headless::Box& box = make(s.object);
        EXPECT_EQ(box.inlet_count(), s.inlets);
        EXPECT_EQ(box.outlet_count(), s.outlets);
        patcher->delete_box(box);
    }
}

// A result of one item leaves as a plain number or symbol and an empty result sends nothing, so "1
// 2 3 4" through "zl group 3" ends in "int 4". A leading symbol counts as an item: "a b c" has
// length 3. A number before the mode caps the list, while one after it belongs to the mode: "zl 3
// rev" reverses the first 3 of 5 items. In "lookup" indices outside the kept list are skipped, so
// "2 0 9 -1" over a b c gives c a.
const Case zl_cases[] = {
    {"group gathers, a bang sends the rest", "zl group 3", {{0, "1 2"}, {0, "3 4"}, {0, ""}}, {{"list 1 2 3", "int 4"}, {}}},
    {"group sends each full group of a long list", "zl group 3", {{0, "1 2 3 4 5 6 7"}}, {{"list 1 2 3", "list 4 5 6"}, {}}},
    {"zlclear empties the gathering", "zl group 3", {{0, "1 2"}, {0, "zlclear"}, {0, "3"}, {0, ""}}, {{"int 3"}, {}}},
    {"iter sends a list in pieces", "zl iter 2", {{0, "1 2 3 4 5"}}, {{"list 1 2", "list 3 4", "int 5"}, {}}},
    {"join adds the kept list", "zl join 9", {{0, "1 2"}, {1, "a b"}, {0, "x"}}, {{"list 1 2 9", "x a b"}, {}}},
    {"len counts a message's selector too", "zl len", {{0, "a b c"}, {0, "5"}}, {{"int 3", "int 1"}, {}}},
    {"nth: the item left, the rest right", "zl nth 2", {{0, "5 6 7"}}, {{"int 6"}, {"list 5 7"}}},
    {"nth beyond the list sends it right", "zl nth 5", {{0, "1 2"}}, {{}, {"list 1 2"}}},
    {"a lone symbol goes out as a symbol", "zl nth 1", {{0, "foo bar"}}, {{"symbol foo"}, {"symbol bar"}}},
    {"reg sends and keeps, its right inlet only keeps", "zl reg", {{0, "1 2"}, {1, "3"}, {0, ""}},
     {{"list 1 2", "int 3"}, {}}},
    {"rev, and a bang works the last list again", "zl rev", {{0, "1 2 3"}, {0, ""}}, {{"list 3 2 1", "list 3 2 1"}, {}}},
    {"slice: the first items left, the rest right", "zl slice 2", {{0, "1 2 3"}}, {{"list 1 2"}, {"int 3"}}},
    {"the right inlet gives the mode's number", "zl slice 1", {{1, "2"}, {0, "1 2 3"}}, {{"list 1 2"}, {"int 3"}}},
    {"sort puts numbers before symbols", "zl sort", {{0, "3 b 1 a 2.5"}}, {{"list 1 2.5 3 a b"}, {}}},
    {"sort -1 descends", "zl sort -1", {{0, "3 b 1 a 2.5"}}, {{"b a 3 2.5 1"}, {}}},
    {"sum in ints, in floats with a float", "zl sum", {{0, "1 2 3"}, {0, "1 2.5 x"}}, {{"int 6", "float 3.5"}, {}}},
    {"stream sends the last N once N came", "zl stream 3", {{0, "1"}, {0, "2"}, {0, "3"}, {0, "4"}},
     {{"list 1 2 3", "list 2 3 4"}, {"int 0", "int 0", "int 1", "int 1"}}},
    {"stream with a negative N sends newest first", "zl stream -2", {{0, "1 2 3"}}, {{"list 3 2"}, {"int 1"}}},
    {"the first number caps a list", "zl 3 rev", {{0, "1 2 3 4 5"}}, {{"list 3 2 1"}, {}}},
    {"mode changes the mode", "zl rev", {{0, "mode len"}, {0, "1 2"}}, {{"int 2"}, {}}},
    {"mode with its number", "zl rev", {{0, "mode slice 1"}, {0, "1 2"}}, {{"int 1"}, {"int 2"}}},
    {"zl.sum is zl sum", "zl.sum", {{0, "1 2 3"}}, {{"int 6"}, {}}},
    {"lookup takes the kept list's items at the indices, from 0", "zl lookup", {{1, "a b c"}, {0, "2 0 9 -1"}},
     {{"c a"}, {}}},
    {"lookup's arguments are the kept list", "zl lookup 5 6", {{0, "1"}, {0, "7"}}, {{"int 6"}, {}}},
    {"change sends a list only when it differs", "zl change", {{0, "1 2"}, {0, "1 2"}, {0, "1 3"}, {0, "1"}},
     {{"list 1 2", "list 1 3", "int 1"}, {}}},
    {"zlclear forgets what change sent last", "zl.change", {{0, "4"}, {0, "zlclear"}, {0, "4"}}, {{"int 4", "int 4"}, {}}},
    {"zl.nth takes the mode's number as its argument", "zl.nth 2", {{0, "5 6 7"}}, {{"int 6"}, {"list 5 7"}}},
    {"zl.group too", "zl.group 2", {{0, "1 2 3"}, {0, ""}}, {{"list 1 2", "int 3"}, {}}},
    {"zl.join's arguments are the kept list", "zl.join 8 9", {{0, "1"}}, {{"list 1 8 9"}, {}}},
};

TEST_F(DataflowTest, Zl) { check(std::begin(zl_cases), std::end(zl_cases)); }

// Without "symout" the finished text is read back as a message, so "%f" with 1.5 leaves as the
// float 1.5 and "x is 4" has x as its selector. With it the text stays one symbol, trailing zeros
// included. Unknown conversions take no value: in "%x%n%p%s" the y goes to %s. The width counts
// the sign, so -42 in %05d is -0042, and %.0f rounds 2.5 to 2.
const Case sprintf_cases[] = {
    {"the text goes out as the words it spells", "sprintf %d items", {{0, "3"}}, {{"list 3 items"}}},
    {"symout sends one symbol", "sprintf symout %d items", {{0, "3"}}, {{"symbol \"3 items\""}}},
    {"the other inlets keep, the left one sends", "sprintf %s is %d", {{1, "4"}, {0, "x"}}, {{"x is 4"}}},
    {"a bang sends; what was not given is 0 or nothing", "sprintf a%db%sc%cd", {{0, ""}}, {{"a0bcd"}}},
    {"a list spreads over the conversions", "sprintf symout %d-%s-%f", {{0, "1 two 3"}}, {{"symbol 1-two-3.000000"}}},
    {"a float", "sprintf %f", {{0, "1.5"}}, {{"float 1.5"}}},
    {"a precision", "sprintf symout %.2f|%.0f|%.3d", {{0, "3.14159 2.5 7"}}, {{"symbol 3.14|2|007"}}},
    {"widths and flags", "sprintf symout [%5d][%-4d][%05d][%+d][% d][%3s]", {{0, "42 42 -42 5 6 a"}},
     {{"symbol \"[   42][42  ][-0042][+5][ 6][  a]\""}}},
    {"a float into %d is cut, a symbol is 0", "sprintf symout %d/%d", {{0, "2.7 x"}}, {{"symbol 2/0"}}},
    {"a number into %s is its digits", "sprintf symout <%s>", {{0, "5"}}, {{"symbol <5>"}}},
    {"%c writes the character of a code", "sprintf symout %c%c%c", {{0, "72 105 9786"}}, {{"symbol Hi\u263a"}}},
    {"%% is one percent sign", "sprintf symout 100%% %d", {{0, "5"}}, {{"symbol \"100% 5\""}}},
    {"what it does not know stays as written", "sprintf symout %x%n%p%s", {{0, "y"}}, {{"symbol %x%n%py"}}},
    {"%ld and %i are %d", "sprintf symout %ld:%i", {{0, "1 2"}}, {{"symbol 1:2"}}},
};

TEST_F(DataflowTest, Sprintf) { check(std::begin(sprintf_cases), std::end(sprintf_cases)); }

// Every width and the text sent are bounded, whatever the format asks.
TEST_F(DataflowTest, SprintfBoundsWhatAFormatAsksFor) {
    struct Bound {
        const char* object;
        const char* message;
        size_t length;  // of the symbol sent
    };
    // Twenty fields of 256 characters make 5120 before the spaces between them, enough to run past
    // the 4096 limit on the whole text while each field stays within the limit for a width.
    std::string many = "sprintf symout";
    for (int i = 0; i < 20; ++i) {
        many += " %256d";
    }
    std::string many_values;
    for (int i = 0; i < 20; ++i) {
        many_values += " 1";
    }
    // The expected lengths are the limits at work: a width is held to 256, and a precision to 64,
    // so "1" prints as 1, a point and 64 digits, 66 in all. The last row borrows its text from the
    // two strings above, which must stay alive and unchanged while the table is in use.
    const Bound bounds[] = {
        {"sprintf symout %99999999999999999999d", "1", 256},
        {"sprintf symout %.99999f", "1", 66},
        {many.c_str(), many_values.c_str(), 4096},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.object);
        headless::Box& box = make(b.object);
        send_text(box, b.message);
        const auto got = calls_to(*sinks[0]);
        // These two are ASSERTs because the next lines index the first call and its first
        // argument, which would be out of bounds if nothing had been sent.
        ASSERT_EQ(got.size(), 1u);
        ASSERT_EQ(got[0].args.size(), 1u);
        EXPECT_EQ(got[0].args[0].s.size(), b.length);
        patcher->delete_box(box);
    }
    // One inlet per conversion, at most 64.
    std::string wide = "sprintf";
    // Six conversions more than the limit of 64, so the inlet count below shows the cap and not
    // simply the number written.
    for (int i = 0; i < 70; ++i) {
        wide += " %d";
    }
    EXPECT_EQ(make(wide).inlet_count(), 64u);
    EXPECT_EQ(make("sprintf %d %s %f %c").inlet_count(), 4u);
    // With no conversion at all one inlet remains, so the box can still be told to send its text.
    EXPECT_EQ(make("sprintf plain").inlet_count(), 1u);
}

}  // namespace
