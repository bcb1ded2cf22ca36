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
                std::to_string(p.boxes().front() == &l);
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

namespace {

// A layer over the stock slider, whose pointer handlers ask the host for
// their rectangle: UI calls that the host refuses off the main thread.
class SendAcrossThreads : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        patcher = &new_patcher();
        slider = &add_box(*patcher, "slider", "s", {{"patching_rect", {0.0, 0.0, 20.0, 128.0}}});
        layer = &add_layer(*patcher, "s");
        settle();
    }

    // The calls the slider received, without the view they came with.
    std::vector<std::string> slider_calls() {
        std::vector<std::string> calls;
        for (const auto& r : calls_to(*slider)) {
            std::string s = r.method;
            for (const auto& a : r.args) {
                if (a.kind != headless::Atom::Kind::Object) {
                    s += " " + a.text();
                }
            }
            calls.push_back(s);
        }
        return calls;
    }

    headless::Patcher* patcher = nullptr;
    headless::Box* slider = nullptr;
    headless::Box* layer = nullptr;
};

struct SendCase {
    const char* name;
    Atoms args;
    const char* received;
};

const SendCase send_cases[] = {
    {"press", {"mousedown", 5, 60, 2}, "mousedown 5. 60. 2"},
    {"press with every value absent", {"mousedown"}, "mousedown 0. 0. 0"},
    {"drag", {"mousedrag", 5, 50}, "mousedrag 5. 50. 0"},
    {"drag delta", {"mousedragdelta", 0, -3, 1}, "mousedragdelta 0. -3. 1"},
    {"release, atoms beyond the modifiers ignored", {"mouseup", 5, 50, 0, 9, 9}, "mouseup 5. 50. 0"},
    {"wheel with all six values", {"mousewheel", 5, 50, 4, 0.5, -1.0}, "mousewheel 5. 50. 4 0.5 -1."},
    {"focus, arguments ignored", {"focusgained", 1, 2}, "focusgained"},
    {"key in the host's order", {"key", 65, 97, 2}, "key 65 2 97"},
};

// From another thread the target's handler runs later, on the main thread,
// with the values it was sent; the host records any UI call off the main
// thread as a violation, which fails the test. On the main thread it runs
// before send returns.
TEST_F(SendAcrossThreads, EventRowsReachTheTargetOnTheMainThread) {
    for (const SendCase& c : send_cases) {
        SCOPED_TRACE(c.name);
        host().clear_logs();
        host().on_other_thread([&] { layer->send("send", c.args); });
        EXPECT_TRUE(slider_calls().empty());
        host().idle();
        EXPECT_EQ(slider_calls(), std::vector<std::string>{c.received});

        host().clear_logs();
        layer->send("send", c.args);
        EXPECT_EQ(slider_calls(), std::vector<std::string>{c.received});
        EXPECT_TRUE(host().console().empty());
    }
}

TEST_F(SendAcrossThreads, RefusalOfTooFewValuesArrivesWhenTheWorkRuns) {
    host().on_other_thread([&] { layer->send("send", {"mousedrag", 5}); });
    host().idle();
    EXPECT_EQ(errors(), std::vector<std::string>{"missing args (drag pos)"});
    EXPECT_TRUE(slider_calls().empty());
}

// Messages that are not events, and the value interface, make no UI call:
// they stay synchronous on the thread that sends them.
TEST_F(SendAcrossThreads, OtherMessagesAndValuesStaySynchronous) {
    host().on_other_thread([&] {
        layer->send("send", {"set", 30});
        layer->send("setvalue", {64});
        layer->send("addtovalue", {6});
    });
    EXPECT_EQ(slider_calls(),
              (std::vector<std::string>{"set 30", "setvalueof 64", "getvalueof", "setvalueof 70"}));
    EXPECT_EQ(slider->value(), (Atoms{70}));
    EXPECT_EQ(host().pending(), 0u);
}

}  // namespace
