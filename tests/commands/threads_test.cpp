#include <functional>

#include "commands/commands_fixture.h"

using headless::Atoms;

namespace {

class ThreadsTest : public LayerOverRecorderTest {
protected:
    void SetUp() override {
        LayerOverRecorderTest::SetUp();
        lay_out({.name = "threads", .in_live = false, .views = 2});
        target->set_rect({100, 100, 30, 30});
        layer->set_rect({10, 10, 20, 20});
        settle();
    }
};

// A change a person could see, as a snapshot to compare before and after.
struct UiCase {
    const char* name;
    const char* message;
    Atoms args;
    std::function<std::string(headless::Host&, headless::Patcher&, headless::Box&)> observe;
};

std::string cursor_text(const headless::Cursor& c) {
    return std::to_string(int(c.kind)) + " " + std::to_string(c.type) + " " + std::to_string(c.hot_x) + " " +
           std::to_string(c.hot_y) + " " + std::to_string(c.image_width);
}

const UiCase ui_cases[] = {
    {"cursor", "cursor", {4},
     [](headless::Host&, headless::Patcher&, headless::Box& l) { return cursor_text(l.cursor()); }},
    {"image cursor on a numbered view, extra atoms", "cursor_patcher", {"cursor_cross.png", 2, 3, 1, 8, 9},
     [](headless::Host&, headless::Patcher& p, headless::Box&) {
         return cursor_text(p.view(1)->cursor());
     }},
    {"hidecursor", "hidecursor", {},
     [](headless::Host& h, headless::Patcher&, headless::Box&) {
         return std::to_string(h.show_cursor_counter());
     }},
    {"pointer on the screen", "setcursorpos_screen", {30, 40},
     [](headless::Host& h, headless::Patcher&, headless::Box&) {
         return std::to_string(h.pointer_position().x) + " " + std::to_string(h.pointer_position().y);
     }},
    {"pointer in the target box", "setcursorpos_targetbox", {3, 4, 1},
     [](headless::Host& h, headless::Patcher&, headless::Box&) {
         return std::to_string(h.pointer_position().x) + " " + std::to_string(h.pointer_position().y);
     }},
    {"putontop", "putontop", {1},
     [](headless::Host&, headless::Patcher& p, headless::Box& l) {
         auto r = l.rect();
         return std::to_string(r.x) + " " + std::to_string(r.width) + " " +
                std::to_string(p.boxes().back() == &l);
     }},
};

// UI work asked for on another thread happens on the main thread, after the
// message has returned; the host records any UI call made off the main
// thread as a violation, which fails the test.
TEST_F(ThreadsTest, UiCommandsRunOnTheMainThreadLater) {
    for (const UiCase& c : ui_cases) {
        SCOPED_TRACE(c.name);
        const std::string before = c.observe(host(), *patcher, *layer);
        host().on_other_thread([&] { layer->send(c.message, c.args); });
        EXPECT_EQ(c.observe(host(), *patcher, *layer), before);
        host().idle();
        EXPECT_NE(c.observe(host(), *patcher, *layer), before);
        EXPECT_TRUE(host().console().empty());
        EXPECT_EQ(host().live_surfaces(), 0u);
    }
}

TEST_F(ThreadsTest, CloseMenuFromAnotherThread) {
    host().open_menu();
    host().on_other_thread([&] { layer->send("closemenu"); });
    EXPECT_EQ(host().open_menus(), 1);
    host().idle();
    EXPECT_EQ(host().open_menus(), 0);
}

// Errors found on the main thread are still reported, once.
TEST_F(ThreadsTest, RefusalsArriveWhenTheWorkRuns) {
    host().on_other_thread([&] {
        layer->send("cursor_patcher", {1, 0, 0, 9});
        layer->send("setcursorpos_box", {10});
    });
    EXPECT_TRUE(errors().empty());
    host().idle();
    EXPECT_EQ(errors(), (std::vector<std::string>{"problem getting the patcherview", "setcursor: missing args (x,y)"}));
}

// Work queued for a layer that is gone by the time it runs touches nothing.
TEST_F(ThreadsTest, QueuedWorkOutlivedByItsLayerDoesNothing) {
    const int counter = host().show_cursor_counter();
    host().on_other_thread([&] {
        layer->send("cursor_all", {"cursor_cross.png"});
        layer->send("hidecursor");
        layer->send("setcursorpos_screen", {300, 400});
        layer->send("putontop");
        layer->send("closemenu");
    });
    host().open_menu();
    patcher->delete_box(*layer);
    // Another layer may take the freed address; it must not get the work.
    headless::Box& next = add_layer(*patcher, "knob");
    host().idle();

    EXPECT_EQ(host().show_cursor_counter(), counter);
    EXPECT_NE(host().pointer_position(), (headless::Point{300, 400}));
    EXPECT_EQ(target->cursor(), headless::Cursor{});
    EXPECT_EQ(next.cursor(), headless::Cursor{});
    EXPECT_EQ(patcher->view(0)->cursor(), headless::Cursor{});
    EXPECT_EQ(host().open_menus(), 1);
    EXPECT_EQ(host().live_surfaces(), 0u);
    EXPECT_EQ(host().pending(), 0u);
}

}  // namespace
