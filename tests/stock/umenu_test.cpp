// The pop-up menu: its items as its messages leave them, what each message
// sends out of which outlet, the value interface, a person's choice through
// the pointer, and a layer's command that closes the host's menus.
#include "headless/menu_api.h"
#include "stock/flow_fixture.h"

using headless::Atoms;
using headless::Box;

namespace {

using Outs = std::vector<std::vector<std::string>>;

// Runs a pop-up menu box through its messages, its value, a pointer and a layer placed over it,
// and checks what left its three outlets and how many menus the host has open. make_menu builds
// the box at a fixed place with recorders on its outlets, and the pointer tests rely on that place
// to hit a given row. arrived() groups what came by outlet, while in_order() keeps the order
// across outlets. Both speak of the menu made last, since make_menu replaces the recorder list.
struct Case {
    const char* name;
    Atoms items;                        // the box's saved "items"
    std::vector<const char*> messages;  // as message boxes would send them
    Outs arrived;                       // index, text, replies
    Atoms items_after;                  // "items" as it would be saved
};

// A comma atom parts the items, so these six atoms are three items. The middle one is a symbol and
// a number, and is matched and sent as the whole text "beta 2".
const Atoms abc = {"alpha", ",", "beta", 2, ",", "gamma"};

// An index is held to the items there are: of three, 9 becomes 2 and -3 becomes 0. A float such as
// 1e30 fits no integer, and converting it unheld is undefined in C++. "delete 0 2" names places as
// they were before the message: alpha and gamma go and "beta 2" stays, whereas deleting one by one
// with shifted places would leave gamma. After "set 2" and "delete 2" the choice falls back to 1,
// the last item left.
const Case cases[] = {
    {"int chooses and sends the text, then the index", abc, {"1"}, {{"int 1"}, {"beta 2"}, {}}, abc},
    {"an index past the last is held to it", abc, {"9", "-3"}, {{"int 2", "int 0"}, {"gamma", "alpha"}, {}}, abc},
    {"a float is cut", abc, {"1.7"}, {{"int 1"}, {"beta 2"}, {}}, abc},
    {"a float past any index is held too", abc, {"1e30", "-1e30"}, {{"int 2", "int 0"}, {"gamma", "alpha"}, {}}, abc},
    {"bang sends the chosen item, the first at first", abc, {""}, {{"int 0"}, {"alpha"}, {}}, abc},
    {"set chooses silently", abc, {"set 2", ""}, {{"int 2"}, {"gamma"}, {}}, abc},
    {"symbol chooses by text and sends", abc, {"symbol gamma"}, {{"int 2"}, {"gamma"}, {}}, abc},
    {"an item of several words is found by its whole text", abc, {"symbol beta 2"}, {{"int 1"}, {"beta 2"}, {}}, abc},
    {"setsymbol chooses silently", abc, {"setsymbol beta 2", ""}, {{"int 1"}, {"beta 2"}, {}}, abc},
    {"a text of no item changes nothing", abc, {"set 1", "symbol delta", ""}, {{"int 1"}, {"beta 2"}, {}}, abc},
    {"count replies on the right", abc, {"count"}, {{}, {}, {"count 3"}}, abc},
    {"a number item goes out as a number", {1, ",", 2.5}, {"1", "0"}, {{"int 1", "int 0"}, {"float 2.5", "int 1"}, {}},
     {1, ",", 2.5}},
    {"append adds an item at the end", abc, {"append delta 4", "3"}, {{"int 3"}, {"delta 4"}, {}},
     {"alpha", ",", "beta", 2, ",", "gamma", ",", "delta", 4}},
    {"insert puts an item before the one named", abc, {"insert 1 first", "1"}, {{"int 1"}, {"first"}, {}},
     {"alpha", ",", "first", ",", "beta", 2, ",", "gamma"}},
    {"insert past the end appends", abc, {"insert 7 last", "count"}, {{}, {}, {"count 4"}},
     {"alpha", ",", "beta", 2, ",", "gamma", ",", "last"}},
    {"setitem replaces one item's text", abc, {"setitem 0 new one", ""}, {{"int 0"}, {"new one"}, {}},
     {"new", "one", ",", "beta", 2, ",", "gamma"}},
    {"setitem of no item changes nothing", abc, {"setitem 5 x"}, {{}, {}, {}}, abc},
    {"delete takes the items named", abc, {"delete 0 2", "count", ""}, {{"int 0"}, {"beta 2"}, {"count 1"}},
     {"beta", 2}},
    {"the chosen item is held to what is left", abc, {"set 2", "delete 2", ""}, {{"int 1"}, {"beta 2"}, {}},
     {"alpha", ",", "beta", 2}},
    {"clear empties it and nothing is sent", abc, {"clear", "count", "1", ""}, {{}, {}, {"count 0"}}, {}},
    {"a menu saved empty has no items", {"<empty>"}, {"count", "0"}, {{}, {}, {"count 0"}}, {}},
    {"the marks do not change the items", abc, {"checkitem 1 1", "enableitem 2 0", "clearchecks", "2"},
     {{"int 2"}, {"gamma"}, {}}, abc},
};

class UmenuTest : public FlowTest {
protected:
    Box& make_menu(const Atoms& items, const char* varname = nullptr) {
        headless::Dict saved = {{"patching_rect", {100, 100, 80, 20}}};
        // Only a menu that something else must find by name is given one; the layer test uses it
        // as the layer's target.
        if (varname) {
            saved.push_back({"varname", {varname}});
        }
        // With no items the key is left out altogether, which differs from the row that saves the
        // single atom "<empty>". Both are expected to give a menu without items.
        if (!items.empty()) {
            saved.push_back({"items", items});
        }
        Box& box = add_box("umenu", saved);
        sinks.clear();
        for (size_t i = 0; i < box.outlet_count(); ++i) {
            Box& sink = add_box_at("recorder", {500.0 + 60.0 * double(i), 500, 50, 50});
            patcher->connect(box, int(i), sink, 0);
            sinks.push_back(&sink);
        }
        host().clear_logs();
        return box;
    }
};

TEST_F(UmenuTest, ItsMessagesChooseEditAndCountItsItems) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box& menu = make_menu(c.items);
        // The expected lists are written for three outlets, so another count ends the test here
        // instead of failing row after row.
        ASSERT_EQ(menu.outlet_count(), 3u);
        for (const char* m : c.messages) {
            send_text(menu, m);
        }
        EXPECT_EQ(arrived(), c.arrived);
        EXPECT_EQ(menu.attr("items"), c.items_after);
        patcher->delete_box(menu);
    }
}

// The table above compares outlet by outlet and cannot tell which one spoke first. The text has to
// come first, so that whatever the index sets off in a patch already has the text.
TEST_F(UmenuTest, TheTextLeavesBeforeTheIndex) {
    Box& menu = make_menu(abc);
    send_text(menu, "2");
    EXPECT_EQ(in_order(), (std::vector<std::string>{"1: gamma", "0: int 2"}));
}

TEST_F(UmenuTest, ItsValueIsTheIndex) {
    Box& menu = make_menu(abc);
    send_text(menu, "set 1");
    EXPECT_EQ(menu.value(), Atoms{1});
    EXPECT_EQ(set_value(menu, {2}), MAX_ERR_NONE);
    EXPECT_EQ(menu.value(), Atoms{2});
    // Only the index given through the value interface shows up. Had "set 1" sent anything, "int
    // 1" and "beta 2" would stand before these.
    EXPECT_EQ(arrived(), (Outs{{"int 2"}, {"gamma"}, {}}));
    EXPECT_EQ(set_value(menu, {}), MAX_ERR_GENERIC);
}

// It saves its items, not the index.
TEST_F(UmenuTest, ItSavesItsItemsNotTheChoice) {
    Box& menu = make_menu(abc);
    send_text(menu, "2");
    // The list is changed after the box was made, so a save that only repeated the items it was
    // loaded with would fail the comparison.
    send_text(menu, "append z");
    const headless::Dict saved = menu.save();
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved) {
        keys.push_back(key);
        if (key == "items") {
            EXPECT_EQ(value, (Atoms{"alpha", ",", "beta", 2, ",", "gamma", ",", "z"}));
        }
    }
    // The loop compares the items only when it meets their key, so a save that left them out is
    // caught here.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "items"), keys.end());
    for (const char* not_saved : {"value", "chosen", "index"}) {
        EXPECT_EQ(std::find(keys.begin(), keys.end(), not_saved), keys.end()) << not_saved;
    }
}

// The box at 100 100, 80 by 20: the pop-up's rows lie below it, row 0 from
// y 120 to 140, row 1 to 160, row 2 to 180.
struct PointerCase {
    const char* name;
    std::vector<const char*> disabled;  // enableitem messages sent first
    headless::Point release;
    bool close_between;  // the host closes every menu before the release
    Outs arrived;
    int open_after_release;
};

// The points are picked near the edges. The rows span x 100 to 180, so 179 still hits and 190
// misses; 175 lies in the last row, which ends at 180, and 185 lies below it. A release on the box
// leaves the menu open, unless the host closed it in between.
const PointerCase pointer_cases[] = {
    {"the release over a row chooses it", {}, {120, 150}, false, {{"int 1"}, {"beta 2"}, {}}, 0},
    {"the last row", {}, {179, 175}, false, {{"int 2"}, {"gamma"}, {}}, 0},
    {"on the box itself nothing is chosen and it stays open", {}, {120, 110}, false, {{}, {}, {}}, 1},
    {"below the last row nothing is chosen", {}, {120, 185}, false, {{}, {}, {}}, 0},
    {"beside the rows nothing is chosen", {}, {190, 150}, false, {{}, {}, {}}, 0},
    {"a disabled item cannot be chosen", {"enableitem 1 0"}, {120, 150}, false, {{}, {}, {}}, 0},
    {"an enabled one again can", {"enableitem 1 0", "enableitem 1 1"}, {120, 150}, false,
     {{"int 1"}, {"beta 2"}, {}}, 0},
    {"a menu the host closed chooses nothing", {}, {120, 150}, true, {{}, {}, {}}, 0},
    {"nor stays open on the box", {}, {120, 110}, true, {{}, {}, {}}, 0},
};

TEST_F(UmenuTest, APressOpensThePopUpAndTheReleaseOverARowChoosesIt) {
    for (const PointerCase& c : pointer_cases) {
        SCOPED_TRACE(c.name);
        Box& menu = make_menu(abc);
        for (const char* m : c.disabled) {
            send_text(menu, m);
        }
        // The enabling messages are part of the setup, so whatever they logged is dropped before
        // the press.
        host().clear_logs();
        view().press({120, 110});
        EXPECT_EQ(host().open_menus(), 1);
        // The drag passes over row 0, while no case expects row 0 to be chosen. A choice taken
        // from the last drag instead of the release would therefore send alpha and fail.
        view().drag({120, 130});
        if (c.close_between) {
            jpopupmenu_closeall();
        }
        view().release(c.release);
        EXPECT_EQ(arrived(), c.arrived);
        EXPECT_EQ(host().open_menus(), c.open_after_release);
        // The row released on the box ends with its menu open. Deleting the box closes it, which
        // the next row needs, as it expects exactly one open menu after its own press.
        patcher->delete_box(menu);
    }
}

// A click opens it; a second press on the box closes it, choosing nothing,
// and a third opens it again.
TEST_F(UmenuTest, AClickOpensItAndAPressOnTheBoxClosesIt) {
    Box& menu = make_menu(abc);
    view().press({120, 110});
    view().release({120, 110});
    EXPECT_EQ(host().open_menus(), 1);
    view().press({130, 112});
    EXPECT_EQ(host().open_menus(), 0);
    // The point lies over what was row 1 before the second press closed the menu, so a box that
    // still took itself for open would send "beta 2".
    view().release({130, 150});
    EXPECT_EQ(arrived(), (Outs{{}, {}, {}}));
    EXPECT_EQ(host().open_menus(), 0);
    view().press({120, 110});
    view().release({120, 145});
    EXPECT_EQ(arrived(), (Outs{{"int 1"}, {"beta 2"}, {}}));
    (void)menu;
}

TEST_F(UmenuTest, AMenuWithoutItemsOpensAndChoosesNothing) {
    Box& menu = make_menu({});
    view().press({120, 110});
    EXPECT_EQ(host().open_menus(), 1);
    // Released where the first row would be if there were one: the menu opens even when empty,
    // closes on the release, and finds no item to send.
    view().release({120, 130});
    EXPECT_EQ(arrived(), (Outs{{}, {}, {}}));
    EXPECT_EQ(host().open_menus(), 0);
    (void)menu;
}

// A box freed while its pop-up is open leaves no menu open.
TEST_F(UmenuTest, FreedWithItsPopUpOpenItClosesIt) {
    Box& menu = make_menu(abc);
    view().press({120, 110});
    ASSERT_EQ(host().open_menus(), 1);
    patcher->delete_box(menu);
    EXPECT_EQ(host().open_menus(), 0);
}

// A layer over the menu relays the press that opens it; the layer's
// command closing the host's menus closes it, and the release relayed then
// chooses nothing.
TEST_F(UmenuTest, ALayersCloseMenuClosesItsPopUp) {
    // Both ways are run because silence alone proves little. With the menu left open the same
    // press and release choose "beta 2", so the empty result of the second pass comes from the
    // close.
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed by the layer" : "left open");
        Box& menu = make_menu(abc, "menu");
        // The layer has the menu's own rectangle and names it by its varname, so the press at 120,
        // 110 falls on the layer and reaches the menu through it.
        Box& layer = add_box_at("zelvane", {100, 100, 80, 20}, {{"target", {"menu"}}});
        host().idle();
        host().clear_logs();
        view().press({120, 110});
        ASSERT_EQ(host().open_menus(), 1);
        if (close) {
            layer.send("closemenu");
            EXPECT_EQ(host().open_menus(), 0);
        }
        view().release({120, 150});
        EXPECT_EQ(arrived(), close ? (Outs{{}, {}, {}}) : (Outs{{"int 1"}, {"beta 2"}, {}}));
        EXPECT_EQ(host().open_menus(), 0);
        // The layer goes first, so that it is not left pointing at a menu already deleted.
        patcher->delete_box(layer);
        patcher->delete_box(menu);
    }
}

}  // namespace
