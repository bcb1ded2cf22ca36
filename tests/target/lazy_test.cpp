// Which operations bind a named but unbound layer on first need.
#include <string>
#include <vector>

#include "layer/zelvane.h"
#include "support/host_fixture.h"

namespace {

using headless::Box;
using headless::Dict;
using headless::Level;
using headless::View;

t_zelvane* record(const Box* box) { return reinterpret_cast<t_zelvane*>(box->object()); }

Dict area(long mode) {
    return {{"patching_rect", {10.0, 10.0, 100.0, 40.0}}, {"mode", {mode}}};
}

struct Scene {
    Box* layer;
    View* view;
};

// Switches an event off entirely, so that a step a row needs before its own
// event neither looks anything up nor reports.
void quiet(Scene& s, const char* event) {
    s.layer->set_attr(std::string("pass_") + event, {0});
    s.layer->set_attr(std::string("out_") + event, {0});
}

// Gives a mode-0 layer the focus with a press that does nothing else.
void focus_quietly(Scene& s) {
    quiet(s, "mousedown");
    quiet(s, "mouseup");
    quiet(s, "focusgained");
    s.view->press({20, 20});
    s.view->release({20, 20});
}

void press_quietly(Scene& s) {
    quiet(s, "mousedown");
    s.view->press({20, 20});
}

void enter_quietly(Scene& s) {
    quiet(s, "mouseenter");
    quiet(s, "mousemove");
    s.view->move({20, 20});
}

struct Case {
    const char* name;
    long mode;         // 0 for the rows that need the keyboard focus
    const char* pass;  // the event's pass flag, tried on and off; null: none
    void (*before)(Scene&);
    void (*act)(Scene&);
    int tries;                // look-ups the act makes with its pass flag on
    std::vector<long> codes;  // what the act reports when it goes on
};

void nothing(Scene&) {}

const Case cases[] = {
    {"mousedown", 1, "pass_mousedown", nothing, [](Scene& s) { s.view->press({20, 20}); }, 1, {1}},
    {"mousedrag, every drag", 1, "pass_mousedrag", press_quietly,
     [](Scene& s) {
         s.view->drag({25, 25});
         s.view->drag({30, 22});
     },
     2, {2, 10, 2, 10}},
    {"mousedragdelta", 1, "pass_mousedrag",
     [](Scene& s) {
         s.layer->set_attr("draghide", {1});
         press_quietly(s);
     },
     [](Scene& s) { s.view->drag({25, 25}); }, 1, {2, 10}},
    {"mouseup", 1, "pass_mouseup", press_quietly, [](Scene& s) { s.view->release({20, 20}); }, 1, {0}},
    {"mouseenter", 1, "pass_mouseenter", [](Scene& s) { quiet(s, "mousemove"); },
     [](Scene& s) { s.view->move({20, 20}); }, 1, {3}},
    {"mouseleave", 1, "pass_mouseleave", enter_quietly, [](Scene& s) { s.view->move({300, 300}); }, 1, {4}},
    {"mousedoubleclick", 1, "pass_mousedoubleclick", nothing, [](Scene& s) { s.view->doubleclick({20, 20}); }, 1,
     {7}},
    {"mousewheel", 1, "pass_mousewheel", nothing, [](Scene& s) { s.view->wheel({20, 20}, 0, 1); }, 1, {6}},
    {"focusgained", 0, "pass_focusgained",
     [](Scene& s) {
         quiet(s, "mousedown");
         quiet(s, "mouseup");
     },
     [](Scene& s) { s.view->press({20, 20}); }, 1, {8}},
    {"focuslost", 0, "pass_focuslost", focus_quietly, [](Scene& s) { s.view->press({300, 300}); }, 1, {9}},
    {"key", 0, "pass_key", focus_quietly, [](Scene& s) { s.view->key(65, 0, 97); }, 1, {11}},
    {"keyup", 0, "pass_keyup", focus_quietly, [](Scene& s) { s.view->keyup(65, 0, 97); }, 1, {12}},
    // The enter leaves last_hover at its point, so only the second move reports.
    {"mousemove never, even with its pass on", 1, "pass_mousemove",
     [](Scene& s) {
         quiet(s, "mouseenter");
         s.view->move({20, 20});
     },
     [](Scene& s) { s.view->move({25, 25}); }, 0, {5}},
    {"send", 1, nullptr, nothing, [](Scene& s) { s.layer->send("send", {"bang"}); }, 1, {}},
    {"setvalue", 1, nullptr, nothing, [](Scene& s) { s.layer->send("setvalue", {1}); }, 1, {}},
    {"addtovalue", 1, nullptr, nothing, [](Scene& s) { s.layer->send("addtovalue", {1}); }, 1, {}},
    {"setcursorpos_targetbox", 1, nullptr, nothing,
     [](Scene& s) { s.layer->send("setcursorpos_targetbox", {5, 5}); }, 1, {}},
    {"targetinfo never", 1, nullptr, nothing, [](Scene& s) { s.layer->send("targetinfo"); }, 0, {}},
    {"cursor_target never", 1, nullptr, nothing, [](Scene& s) { s.layer->send("cursor_target", {1}); }, 0, {}},
    {"putontop never", 1, nullptr, nothing, [](Scene& s) { s.layer->send("putontop"); }, 0, {}},
};

class Lazy : public HostTest {
protected:
    // A ready layer named after `name`, which nothing bears yet.
    Scene scene(headless::Patcher& patcher, const Case& c, bool pass, const char* name) {
        Box* layer = patcher.new_box("zelvane", area(c.mode));
        EXPECT_NE(layer, nullptr);
        host().idle();
        layer->set_attr("target", {name});
        if (c.pass) {
            layer->set_attr(c.pass, {pass ? 1 : 0});
        }
        Scene s{layer, patcher.view(0)};
        c.before(s);
        EXPECT_EQ(record(layer)->target_object, nullptr);
        return s;
    }

    std::vector<long> codes_of(const Box* box) {
        std::vector<long> codes;
        for (const auto& o : host().outlet_log()) {
            if (o.box == box && o.outlet == 0) {
                codes.push_back((long)o.value.l);
            }
        }
        return codes;
    }
};

// Rows with a pass flag run with it on and off; with it off nothing is
// looked up and the event is reported all the same.
std::vector<bool> pass_settings(const Case& c) {
    return c.pass ? std::vector<bool>{true, false} : std::vector<bool>{true};
}

// The object appears after the name was set; each operation either binds
// to it or leaves the layer unbound, and reports as it would anyway.
TEST_F(Lazy, OperationsThatBindOnFirstNeed) {
    for (const auto& c : cases) {
        for (bool pass : pass_settings(c)) {
            SCOPED_TRACE(std::string(c.name) + (pass ? ", pass on" : ", pass off"));
            auto& patcher = new_patcher();
            Scene s = scene(patcher, c, pass, "late");
            Box* late = patcher.new_box("recorder", {{"patching_rect", {200.0, 200.0, 20.0, 20.0}}});
            late->set_varname("late");
            host().clear_logs();

            c.act(s);
            host().idle();
            const bool binds = pass && c.tries > 0;
            EXPECT_EQ(record(s.layer)->target_object, binds ? late->object() : nullptr);
            EXPECT_EQ(codes_of(s.layer), c.codes);
            EXPECT_TRUE(console_texts(Level::warning).empty());
            host().free_patcher(patcher);
        }
    }
}

// A name that nothing bears is warned about once at every try, and only
// then; a failed try ends the event before it reports anything.
TEST_F(Lazy, EveryTryWarnsOnce) {
    for (const auto& c : cases) {
        for (bool pass : pass_settings(c)) {
            SCOPED_TRACE(std::string(c.name) + (pass ? ", pass on" : ", pass off"));
            auto& patcher = new_patcher();
            Scene s = scene(patcher, c, pass, "nobody");
            host().clear_logs();

            c.act(s);
            host().idle();
            const int tries = pass ? c.tries : 0;
            EXPECT_EQ(console_texts(Level::warning),
                      std::vector<std::string>((size_t)tries,
                                               "there's currently no object with the scripting-name: nobody "));
            EXPECT_EQ(codes_of(s.layer), tries ? std::vector<long>{} : c.codes);
            EXPECT_EQ(record(s.layer)->target_object, nullptr);
            host().free_patcher(patcher);
        }
    }
}

}  // namespace
