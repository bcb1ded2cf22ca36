// live.tab and live.menu: choosing an item by number, by name and by the
// pointer, and what each outlet sends.
#include "stock/live_fixture.h"

using headless::Atoms;
using headless::Dict;

namespace {

using Outs = std::vector<std::vector<std::string>>;

// Five items give the indexes 0 to 4, and an item's place is its index over 4: blue, index 2, is
// at 0.5 and grey, index 3, at 0.75.
const Dict colours{{"parameter_type", {2}}, {"parameter_enum", {"red", "green", "blue", "grey", "black"}},
                   {"parameter_mmax", {4}}};

struct MessageCase {
    const char* name;
    const char* class_name;
    Dict valueof;
    std::vector<const char*> messages;
    // One list per outlet: the index from outlet 0, the item's text from outlet 1 and its place
    // from outlet 2.
    Outs arrived;
};

const MessageCase message_cases[] = {
    {"tab: a number chooses and sends the index, the item, the place", "live.tab", colours, {"2"},
     {{"int 2"}, {"blue"}, {"float 0.5"}}},
    {"tab: a number past the items is the last", "live.tab", colours, {"9"}, {{"int 4"}, {"black"}, {"float 1."}}},
    {"tab: symbol chooses by name", "live.tab", colours, {"symbol grey"}, {{"int 3"}, {"grey"}, {"float 0.75"}}},
    {"tab: a name that is no item changes nothing", "live.tab", colours, {"symbol pink", ""},
     {{"int 0"}, {"red"}, {"float 0."}}},
    {"tab: setsymbol and set choose without sending", "live.tab", colours, {"setsymbol green", "", "set 4", ""},
     {{"int 1", "int 4"}, {"green", "black"}, {"float 0.25", "float 1."}}},
    {"tab: the class's own items without saved ones", "live.tab", {}, {"1"}, {{"int 1"}, {"two"}, {"float 0.5"}}},
    {"menu: a number chooses", "live.menu", colours, {"1"}, {{"int 1"}, {"green"}, {"float 0.25"}}},
    {"menu: rawfloat chooses from a place in the range", "live.menu", colours, {"rawfloat 0.8"},
     {{"int 3"}, {"grey"}, {"float 0.75"}}},
    {"menu: symbol chooses by name", "live.menu", colours, {"symbol black"}, {{"int 4"}, {"black"}, {"float 1."}}},
    {"menu: numbers as items are their text", "live.menu",
     {{"parameter_type", {2}}, {"parameter_enum", {1, 2.5, "x"}}}, {"1", "0"},
     {{"int 1", "int 0"}, {"2.5", "1"}, {"float 0.5", "float 0."}}},
};

class LiveTabMenuTest : public LiveTest {};

TEST_F(LiveTabMenuTest, MessagesAndOutlets) {
    for (const MessageCase& c : message_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& box = make_live(c.class_name, c.valueof);
        play(box, c.messages);
        EXPECT_EQ(arrived(), c.arrived);
        patcher->delete_box(box);
    }
}

// The lists from arrived are split by outlet and can't show the order between outlets, so this
// reads the joint sequence. The index leaves last, when the item's text and its place are already
// out.
TEST_F(LiveTabMenuTest, TheOutletsSendFromTheRight) {
    headless::Box& box = make_live("live.menu", colours);
    box.send("int", {2});
    EXPECT_EQ(in_order(), (std::vector<std::string>{"2: float 0.5", "1: blue", "0: int 2"}));
}

struct PointerCase {
    const char* name;
    const char* class_name;
    Dict saved;
    std::vector<const char*> before;  // messages first
    // For a tab the point alone decides: x 105 is 65 from the left edge, in the fourth tab of 20,
    // index 3. With two rows, (80, 55) is in the lower row and 40 from the left, past one width of
    // 33.3, so it is index 3 + 1 = 4. The lower tabs keep the width of the upper ones.
    std::vector<Touch> steps;
    std::vector<std::string> sent;  // out of outlet 0
};

// The tab is 40, 40, 100, 20 (five tabs of 20 each in one row; with two
// rows, three of 33.3 above and two below); the menu 40, 40, 100, 20, a
// line as high as the box.
const PointerCase pointer_cases[] = {
    {"tab: a press chooses the tab under it", "live.tab", {}, {}, {{Touch::press, {105, 50}}}, {"int 3"}},
    {"tab: pressing the chosen tab sends it again", "live.tab", {}, {"set 3"}, {{Touch::press, {105, 50}}},
     {"int 3"}},
    {"tab: a drag and the release change nothing", "live.tab", {}, {},
     {{Touch::press, {45, 50}}, {Touch::drag, {130, 50}}, {Touch::release, {130, 50}}}, {"int 0"}},
    {"tab: rows from the saved number of lines", "live.tab", {{"num_lines_patching", {2}}}, {},
     {{Touch::press, {80, 55}}, {Touch::release, {80, 55}}, {Touch::press, {130, 45}}}, {"int 4", "int 2"}},
    {"tab: a right-button press chooses nothing", "live.tab", {}, {}, {{Touch::press, {105, 50}, eRightButton}}, {}},
    {"menu: the release chooses the line under it", "live.menu", {}, {},
     {{Touch::press, {60, 50}}, {Touch::drag, {60, 95}}, {Touch::release, {60, 95}}}, {"int 2"}},
    {"menu: the chosen item opens over the box", "live.menu", {}, {"set 3"},
     {{Touch::press, {60, 50}}, {Touch::release, {60, 35}}}, {"int 2"}},
    {"menu: a click on the box chooses the chosen item again", "live.menu", {}, {"set 1"},
     {{Touch::press, {60, 50}}, {Touch::release, {60, 50}}}, {"int 1"}},
    {"menu: a release past the last line chooses nothing", "live.menu", {}, {},
     {{Touch::press, {60, 50}}, {Touch::release, {60, 145}}}, {}},
    {"menu: a release above the first line chooses nothing", "live.menu", {}, {},
     {{Touch::press, {60, 50}}, {Touch::release, {60, 39}}}, {}},
    {"menu: a release beside the column chooses nothing", "live.menu", {}, {},
     {{Touch::press, {60, 50}}, {Touch::release, {150, 70}}}, {}},
    {"menu: a drag alone sends nothing", "live.menu", {}, {}, {{Touch::press, {60, 50}}, {Touch::drag, {60, 75}}}, {}},
    {"menu: a right-button press opens no list", "live.menu", {}, {},
     {{Touch::press, {60, 50}, eRightButton}, {Touch::release, {60, 75}}}, {}},
};

TEST_F(LiveTabMenuTest, APressOrAReleaseChooses) {
    for (const PointerCase& c : pointer_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& box = make_live(c.class_name, colours, c.saved, {40, 40, 100, 20});
        play(box, c.before);
        // Drops whatever the messages in before sent, so that the check sees the pointer's work
        // alone.
        host().clear_logs();
        touch(view(), c.steps);
        std::vector<std::string> sent;
        for (const auto& a : sent_by(box, 0)) {
            // The word int is added here and not read from the log. A float would still show,
            // since its text carries a decimal point.
            sent.push_back("int " + a.text());
        }
        EXPECT_EQ(sent, c.sent);
        if (c.steps.back().kind != Touch::release) {
            view().release(c.steps.back().at);
        }
        patcher->delete_box(box);
        host().clear_logs();
    }
}

}  // namespace
