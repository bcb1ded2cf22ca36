// The scheduler thread and the main thread at the same time, for real:
// each case runs until the two have been seen overlapping, and checks
// that what each thread did arrived whole and that the host saw no breach.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "stock/stock_fixture.h"

namespace {

using headless::Atoms;
using headless::Box;

// A value control and a two-state control, both set by a metro on the
// scheduler thread while the main thread drags the first and presses the
// second.
struct MetroAgainstPerson {
    const char* value_class;
    headless::Dict value_saved;
    headless::Rect value_rect;
    headless::Point grip;  // where the person presses the value control
    headless::Atom sent;   // what the metro's message box sets it to
    const char* toggle_class;
};

// What the value control and the toggle sent, and the toggle itself.
struct MetroAgainstPersonSent {
    std::vector<double> values;
    std::vector<int64_t> states;
    Box* toggle = nullptr;
};

class Overlap : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        rec = &add_box_at("recorder", {20, 20, 100, 40}, {{"varname", {"rec"}}});
        layer = &add_box_at("zelvane", {20, 20, 100, 40}, {{"varname", {"layer"}}, {"target", {"rec"}}});
        host().idle();
        host().clear_logs();
    }
    size_t count(const std::string& method, bool from_main) {
        size_t n = 0;
        for (const auto& [m, main] : calls) {
            n += m == method && main == from_main ? 1 : 0;
        }
        return n;
    }
    // Every call the target gets, and whether it came on the main thread.
    void watch_target() {
        const auto main = std::this_thread::get_id();
        host().on_received([this, main](const headless::Received& r) {
            if (r.box == rec) {
                std::lock_guard lock(calls_mutex);
                calls.emplace_back(r.method, std::this_thread::get_id() == main);
            }
        });
    }

    Box* rec = nullptr;
    Box* layer = nullptr;
    std::mutex calls_mutex;
    std::vector<std::pair<std::string, bool>> calls;
    std::atomic<bool> main_busy{false};
    std::atomic<bool> overlapped{false};
    const std::thread::id main_thread = std::this_thread::get_id();

    // The observers it leaves live on with the host, so what they write
    // is kept where they hold it, not on this call's stack.
    MetroAgainstPersonSent metro_against_person(const MetroAgainstPerson& c);
};

// Waits, within a bound far beyond any machine's scheduling, until `ready`
// holds; false when the bound passed first.
bool wait_for(const std::function<bool()>& ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// The two patches of a layer driven from the scheduler thread through
// defer while a delay scripts a deletion: each in a patcher of its own, so
// that a case can run many rounds.
struct ScriptedDeletion {
    headless::Patcher* patcher = nullptr;
    Box* slider = nullptr;
    Box* layer = nullptr;
    Box* metro = nullptr;
    Box* delay = nullptr;
    Box* command = nullptr;  // the message the metro's bangs send the layer
};

ScriptedDeletion lay_out_deletion(headless::Patcher& p, const char* doomed, Atoms command) {
    ScriptedDeletion d;
    d.patcher = &p;
    const auto box = [&](const char* cls, headless::Rect r, headless::Dict saved) {
        saved.push_back({"patching_rect", {r.x, r.y, r.width, r.height}});
        Box* b = p.new_box(cls, saved);
        EXPECT_NE(b, nullptr) << cls;
        return b;
    };
    d.slider = box("slider", {0, 0, 20, 128}, {{"varname", {"slider1"}}});
    d.layer = box("zelvane", {0, 0, 20, 128}, {{"varname", {"layer"}}, {"target", {"slider1"}}});
    d.metro = box("metro", {200, 0, 40, 20}, {{"text", {"metro", 1}}});
    Box* defer = box("defer", {200, 40, 40, 20}, {{"text", {"defer"}}});
    d.command = box("message", {200, 80, 80, 20}, {{"text", command}});
    d.delay = box("delay", {300, 0, 40, 20}, {{"text", {"delay", 20}}});
    Box* script = box("message", {300, 40, 80, 20}, {{"text", {"script", "delete", doomed}}});
    Box* thispatcher = box("thispatcher", {300, 80, 80, 20}, {{"text", {"thispatcher"}}});
    p.connect(*d.metro, 0, *defer, 0);
    p.connect(*defer, 0, *d.command, 0);
    p.connect(*d.command, 0, *d.layer, 0);
    p.connect(*d.delay, 0, *script, 0);
    p.connect(*script, 0, *thispatcher, 0);
    return d;
}

// Starts the metro and the delay and lets the clock run past the deletion,
// the main thread draining meanwhile.
void run_deletion(headless::Host& host, ScriptedDeletion& d) {
    host.idle();
    host.clear_logs();
    d.metro->send("int", {1});
    d.delay->send("bang");
    host.advance(40, [&] { host.idle(); });
    d.metro->send("stop");
    host.idle();
}

// A metro on the scheduler thread sends the layer `send mousewheel ...` and
// switches its pass_mousedrag back and forth, while the main thread drags.
TEST_F(Overlap, AMetroSendsAndSwitchesTheLayerWhileTheMainThreadDrags) {
    Box& metro = add_box_at("metro", {300, 300, 40, 20}, {{"text", {"metro", 1}}});
    Box& t = add_box_at("t", {300, 340, 40, 20}, {{"text", {"t", "b", "b"}}});
    Box& toggle = add_box_at("message", {300, 380, 40, 20}, {{"text", {"pass_mousedrag", 1}}});
    Box& wheel = add_box_at("message", {360, 380, 40, 20}, {{"text", {"send", "mousewheel", 30, 30, 0, 0., 1.}}});
    patcher->connect(metro, 0, t, 0);
    patcher->connect(t, 0, toggle, 0);
    patcher->connect(t, 1, wheel, 0);
    patcher->connect(toggle, 0, *layer, 0);
    patcher->connect(wheel, 0, *layer, 0);
    watch_target();
    // The first bang on the scheduler thread waits for the main thread to be
    // in a drag, which waits in turn until that bang has seen it: the two
    // overlap on any machine.
    const auto main = std::this_thread::get_id();
    std::atomic<bool> waiting{false};
    host().on_outlet([&, main](const headless::OutletValue& v) {
        if (v.box == &metro && std::this_thread::get_id() != main && !overlapped.load()) {
            waiting.store(true);
            if (wait_for([&] { return main_busy.load(); })) {
                overlapped.store(true);
            }
        }
    });

    metro.send("int", {1});
    view().press({30, 30});
    double x = 30;
    host().advance(50, [&] {
        main_busy.store(true);
        x = x >= 110 ? 30 : x + 1;
        view().drag({x, 30});
        if (waiting.load()) {
            wait_for([&] { return overlapped.load(); });
        }
        main_busy.store(false);
    });
    view().release({x, 30});
    metro.send("stop");
    host().idle();

    EXPECT_TRUE(overlapped.load()) << "the threads never ran at the same time";
    EXPECT_GT(count("mousewheel", false) + count("mousewheel", true), 0u);
    EXPECT_GT(count("mousedrag", true), 0u);
    // A wheel row from another thread goes through the main queue or is
    // handled there; no UI call may have left the main thread.
    for (const auto& v : host().violations()) {
        ADD_FAILURE() << v.kind << ": " << v.detail;
    }
}

// A step on the scheduler thread asks the layer for cursor changes, over
// and over, while the main thread drains its queue: every one of them
// lands, on the main thread. Halfway the step waits until the main thread
// has set one, so the draining overlaps the queuing on any machine.
TEST_F(Overlap, AThreadQueuesCursorCommandsWhileTheMainThreadDrains) {
    std::atomic<int> drained{0};
    std::atomic<bool> sending{false};
    std::atomic<bool> overlap{false};
    std::atomic<size_t> set{0};
    std::vector<bool> set_on_main;
    const auto main = std::this_thread::get_id();
    host().on_state([&](const headless::StateChange& c) {
        if (c.kind == headless::StateChange::Kind::cursor_set) {
            set_on_main.push_back(std::this_thread::get_id() == main);
            if (sending.load()) {
                overlap.store(true);
            }
            set.fetch_add(1);
        }
    });
    constexpr int commands = 2000;
    bool waited = false;
    host().run_on_scheduler(
        [&] {
            sending.store(true);
            for (int i = 0; i < commands; ++i) {
                layer->send("cursor", {i % 2 == 0 ? 3 : 4});
                if (i == commands / 2) {
                    waited = wait_for([&] { return set.load() > 0; });
                }
            }
            sending.store(false);
        },
        [&] {
            host().idle();
            drained.fetch_add(1);
        });
    host().idle();
    EXPECT_TRUE(waited) << "the main thread set no cursor while the other thread waited";
    EXPECT_EQ(set_on_main.size(), size_t(commands));
    EXPECT_EQ(std::count(set_on_main.begin(), set_on_main.end(), false), 0);
    EXPECT_EQ(layer->cursor().type, 4);
    EXPECT_GT(drained.load(), 0);
    EXPECT_TRUE(overlap.load()) << "the main thread drained nothing while the commands were being queued";
    EXPECT_TRUE(host().violations().empty());
}

// The two threads tracing at once: a metro's bangs to a print on the
// scheduler thread and presses on the main thread reach the console whole.
TEST_F(Overlap, ConsoleLinesFromBothThreadsArriveWhole) {
    Box& metro = add_box_at("metro", {300, 300, 40, 20}, {{"text", {"metro", 1}}});
    Box& print = add_box_at("print", {300, 340, 40, 20}, {{"text", {"print", "tick"}}});
    patcher->connect(metro, 0, print, 0);
    metro.send("bang");
    host().advance(500, [&] { view().press({30, 30}); view().release({30, 30}); });
    metro.send("stop");
    size_t ticks = 0;
    for (const auto& line : host().console()) {
        if (line.box == &print) {
            EXPECT_EQ(line.text, "tick: bang");
            ++ticks;
        }
    }
    EXPECT_EQ(ticks, 501u);
}

// A delay scripts the slider away on the scheduler thread while a metro,
// through defer, drags through the layer over it on the main thread: the
// deletion waits for the main thread, between two drags, and from then on
// the layer warns instead of relaying.
TEST_F(Overlap, ADelayDeletesTheTargetWhileAMetroDragsThroughTheLayer) {
    std::mutex m;
    std::string seen;  // 'd' a drag the slider took, 'w' a warning, off the main thread in capitals
    const Box* slider = nullptr;
    const Box* command = nullptr;
    const auto mark = [&](char c) {
        std::lock_guard lock(m);
        seen += std::this_thread::get_id() == main_thread ? c : char(c - 'a' + 'A');
    };
    int sent = 0;
    host().on_received([&](const headless::Received& r) {
        if (r.box == slider && r.method == "mousedrag") {
            mark('d');
        }
    });
    host().on_console([&](const headless::ConsoleLine& l) {
        if (l.level == headless::Level::warning) {
            EXPECT_EQ(l.text, "there's currently no object with the scripting-name: slider1 ");
            mark('w');
        }
    });
    host().on_outlet([&](const headless::OutletValue& v) {
        if (v.box == command) {
            std::lock_guard lock(m);
            ++sent;
        }
    });
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ScriptedDeletion d = lay_out_deletion(new_patcher(), "slider1", {"send", "mousedrag", 90, 70});
        {
            std::lock_guard lock(m);
            slider = d.slider;
            command = d.command;
            seen.clear();
            sent = 0;
        }
        run_deletion(host(), d);

        EXPECT_EQ(d.patcher->find("slider1"), nullptr);
        std::lock_guard lock(m);
        slider = command = nullptr;
        const size_t drags = seen.find_first_not_of('d');
        ASSERT_NE(drags, 0u) << seen;
        ASSERT_NE(drags, std::string::npos) << "the layer never said its target was gone";
        EXPECT_EQ(seen.find_first_not_of('w', drags), std::string::npos) << "a drag after a warning: " << seen;
        // Each drag sent after the deletion was answered by a warning.
        EXPECT_GE(seen.size(), size_t(sent)) << seen;
        EXPECT_TRUE(console_texts(headless::Level::error).empty());
        host().free_patcher(*d.patcher);
    }
}

// A delay scripts the layer itself away while a metro, through defer, sets
// the slider's value through it: the layer goes on the main thread between
// two values, and every value it was sent reached the slider there.
TEST_F(Overlap, ADelayDeletesTheLayerWhileAMetroSetsValuesThroughIt) {
    std::atomic<const Box*> slider{nullptr};
    std::atomic<int> on_main{0};
    std::atomic<int> off_main{0};
    host().on_received([&](const headless::Received& r) {
        if (r.box == slider.load() && r.method == "setvalueof") {
            (std::this_thread::get_id() == main_thread ? on_main : off_main).fetch_add(1);
        }
    });
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ScriptedDeletion d = lay_out_deletion(new_patcher(), "layer", {"setvalue", 50});
        slider.store(d.slider);
        on_main.store(0);
        off_main.store(0);
        run_deletion(host(), d);
        slider.store(nullptr);

        EXPECT_EQ(d.patcher->find("layer"), nullptr);
        ASSERT_NE(d.patcher->find("slider1"), nullptr);
        EXPECT_GT(on_main.load(), 0);
        EXPECT_EQ(off_main.load(), 0);
        EXPECT_EQ(d.slider->value(), (Atoms{50}));
        EXPECT_TRUE(host().console().empty());
        host().free_patcher(*d.patcher);
    }
}

// A delay scripts the layer away while the main thread drags over it: the
// deletion waits for the main thread, and no drag reaches the slider
// through a layer that is gone.
TEST_F(Overlap, ADelayDeletesTheLayerWhileTheMainThreadDragsOverIt) {
    ScriptedDeletion d = lay_out_deletion(new_patcher(), "layer", {"bang"});
    headless::View& v = *d.patcher->view(0);
    const Box* slider = d.slider;
    bool gone = false;
    int before = 0;
    int after = 0;
    host().on_received([&](const headless::Received& r) {
        if (r.box == slider && r.method == "mousedrag") {
            EXPECT_EQ(std::this_thread::get_id(), main_thread);
            ++(gone ? after : before);
        }
    });
    host().idle();
    host().clear_logs();
    v.press({10, 60});
    double y = 60;
    const auto drag = [&] {
        gone = d.patcher->find("layer") == nullptr;
        y = y >= 120 ? 10 : y + 1;
        v.drag({10, y});
    };
    drag();
    d.delay->send("bang");
    host().advance(40, [&] {
        host().idle();
        drag();
    });
    host().idle();
    for (int i = 0; i < 3; ++i) {
        drag();
    }
    v.release({10, y});
    host().idle();

    EXPECT_EQ(d.patcher->find("layer"), nullptr);
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, 0) << "a drag reached the slider through the deleted layer";
    EXPECT_TRUE(host().console().empty());
}

// Both threads send into one message box, one of them changing its
// contents as it goes: every list it sends is one of its contents, whole.
TEST_F(Overlap, BothThreadsSendIntoOneMessageBox) {
    Box& box = add_box_at("message", {300, 300, 40, 20}, {{"text", {1, 2, 3}}});
    Box& sink = add_box_at("recorder", {300, 340, 40, 20}, {{"varname", {"sink"}}});
    patcher->connect(box, 0, sink, 0);
    host().idle();
    host().clear_logs();
    std::atomic<int> main_rounds{0};
    std::atomic<bool> waited{true};
    constexpr int rounds = 300;
    host().run_on_scheduler(
        [&] {
            for (int i = 0; i < rounds; ++i) {
                box.send("set", {4, 5, 6, 7});
                box.send("bang");
                if (i == rounds / 2) {
                    // Not done before the main thread has sent at least once.
                    const int seen = main_rounds.load();
                    waited.store(wait_for([&] { return main_rounds.load() > seen; }));
                }
            }
        },
        [&] {
            box.send("set", {1, 2, 3});
            box.send("bang");
            box.send("append", {8});
            main_rounds.fetch_add(1);
        });
    EXPECT_TRUE(waited.load()) << "the main thread never sent while the other thread did";
    size_t lists = 0;
    for (const auto& r : calls_to(sink)) {
        const std::string text = [&] {
            std::string t;
            for (const auto& a : r.args) {
                t += (t.empty() ? "" : " ") + a.text();
            }
            return t;
        }();
        EXPECT_TRUE(text == "1 2 3" || text == "4 5 6 7" || text == "1 2 3 8" || text == "4 5 6 7 8")
            << r.method << " " << text;
        ++lists;
    }
    EXPECT_GE(lists, size_t(rounds));
}

// Sends nest per thread: a chain run on another thread from deep inside a
// chain of the main thread has the whole bound of its own.
TEST_F(Overlap, EachThreadNestsItsOwnSends) {
    constexpr int depth = 300;  // two of them together pass the host's bound
    const auto chain = [&](double x, const char* tail) {
        Box* first = &add_box_at("t", {x, 0, 20, 20}, {{"text", {"t", "b"}}});
        Box* last = first;
        for (int i = 1; i < depth; ++i) {
            Box* next = &add_box_at("t", {x, 30.0 * i, 20, 20}, {{"text", {"t", "b"}}});
            patcher->connect(*last, 0, *next, 0);
            last = next;
        }
        Box& sink = add_box_at("recorder", {x, 30.0 * depth, 20, 20}, {{"varname", {tail}}});
        patcher->connect(*last, 0, sink, 0);
        return std::make_pair(first, &sink);
    };
    auto [main_head, main_tail] = chain(1000, "main_tail");
    auto [other_head, other_tail] = chain(1100, "other_tail");
    bool nested = false;
    host().on_received([&, main_tail = main_tail, other_head = other_head](const headless::Received& r) {
        if (r.box == main_tail && !nested) {
            nested = true;
            host().on_other_thread([&] { other_head->send("bang"); });
        }
    });
    host().clear_logs();
    main_head->send("bang");
    EXPECT_TRUE(nested);
    EXPECT_EQ(calls_to(*other_tail).size(), 1u);
    EXPECT_TRUE(host().console().empty()) << host().console().front().text;
}

// A metro sets a value through a layer on the scheduler thread while the
// main thread moves the same target: the slider dragged, the recorder's
// value added to. The first value off the main thread waits for the main
// thread to be in its move, which waits for that value in turn.
TEST_F(Overlap, AMetroSetsValuesWhileTheMainThreadMovesTheTarget) {
    Box& slider = add_box_at("slider", {400, 0, 20, 128}, {{"varname", {"slider1"}}});
    Box& over = add_box_at("zelvane", {400, 0, 20, 128}, {{"varname", {"over"}}, {"target", {"slider1"}}});
    Box& metro = add_box_at("metro", {500, 0, 40, 20}, {{"text", {"metro", 1}}});
    Box& t = add_box_at("t", {500, 40, 40, 20}, {{"text", {"t", "b", "b"}}});
    Box& to_slider = add_box_at("message", {500, 80, 40, 20}, {{"text", {"setvalue", 40}}});
    Box& to_rec = add_box_at("message", {560, 80, 40, 20}, {{"text", {"setvalue", 1, 2}}});
    patcher->connect(metro, 0, t, 0);
    patcher->connect(t, 0, to_slider, 0);
    patcher->connect(t, 1, to_rec, 0);
    patcher->connect(to_slider, 0, over, 0);
    patcher->connect(to_rec, 0, *layer, 0);
    host().idle();
    host().clear_logs();
    std::atomic<bool> waiting{false};
    std::atomic<int> values_off_main{0};
    std::atomic<int> drags_on_main{0};
    host().on_received([&](const headless::Received& r) {
        const bool on_main = std::this_thread::get_id() == main_thread;
        if (r.box == &slider && r.method == "setvalueof" && !on_main) {
            values_off_main.fetch_add(1);
            if (!overlapped.load()) {
                waiting.store(true);
                if (wait_for([&] { return main_busy.load(); })) {
                    overlapped.store(true);
                }
            }
        } else if (r.box == &slider && r.method == "mousedrag" && on_main) {
            drags_on_main.fetch_add(1);
        }
    });
    std::vector<int64_t> sent;
    std::mutex sent_mutex;
    host().on_outlet([&](const headless::OutletValue& v) {
        if (v.box == &slider) {
            std::lock_guard lock(sent_mutex);
            sent.push_back(v.value.l);
        }
    });

    metro.send("int", {1});
    headless::View& v = view();
    v.press({410, 60});
    double y = 60;
    host().advance(50, [&] {
        main_busy.store(true);
        y = y >= 120 ? 10 : y + 1;
        v.drag({410, y});
        layer->send("addtovalue", {1});
        if (waiting.load()) {
            wait_for([&] { return overlapped.load(); });
        }
        main_busy.store(false);
    });
    v.release({410, y});
    metro.send("stop");
    host().idle();

    EXPECT_TRUE(overlapped.load()) << "the threads never ran at the same time";
    EXPECT_GT(values_off_main.load(), 0);
    EXPECT_GT(drags_on_main.load(), 0);
    for (int64_t n : sent) {
        EXPECT_TRUE(n >= 0 && n <= 127) << n;
    }
    const Atoms value = slider.value();
    ASSERT_EQ(value.size(), 1u);
    EXPECT_TRUE(value[0].l >= 0 && value[0].l <= 127);
    EXPECT_TRUE(host().console().empty()) << host().console().front().text;
}

// The main thread makes, wires and deletes boxes while a metro sends down
// the lines of the same outlet: every box the metro reaches was whole.
TEST_F(Overlap, TheMainThreadEditsThePatchWhileAMetroSendsThroughIt) {
    Box& metro = add_box_at("metro", {500, 0, 40, 20}, {{"text", {"metro", 1}}});
    Box& t = add_box_at("t", {500, 40, 40, 20}, {{"text", {"t", "b"}}});
    Box& sink = add_box_at("recorder", {500, 80, 40, 20}, {{"varname", {"sink"}}});
    patcher->connect(metro, 0, t, 0);
    patcher->connect(t, 0, sink, 0);
    host().idle();
    host().clear_logs();
    std::atomic<int> bangs_off_main{0};
    host().on_received([&](const headless::Received& r) {
        if (r.box == &sink && std::this_thread::get_id() != main_thread) {
            bangs_off_main.fetch_add(1);
        }
    });
    metro.send("int", {1});
    int made = 0;
    host().advance(200, [&] {
        Box* extra = patcher->new_box("gate", {{"text", {"gate", 2}}, {"patching_rect", {600.0 + made % 50, 80, 40, 20}}});
        ASSERT_NE(extra, nullptr);
        patcher->connect(t, 0, *extra, 1);
        patcher->connect(metro, 0, *extra, 1);
        patcher->delete_box(*extra);
        ++made;
    });
    metro.send("stop");
    host().idle();
    EXPECT_GT(made, 0);
    EXPECT_GT(bangs_off_main.load(), 0);
    EXPECT_TRUE(host().console().empty()) << host().console().front().text;
}

// Scripting that comes on another thread waits for the main queue's next
// pass, each message with its own words, in the order they came; a
// thispatcher freed before then scripts nothing.
TEST_F(Overlap, ScriptingFromAnotherThreadRunsOnTheMainThreadInOrder) {
    Box& tp = add_box_at("thispatcher", {500, 0, 80, 20}, {{"text", {"thispatcher"}}});
    host().idle();
    host().clear_logs();
    host().on_other_thread([&] {
        tp.send("script", {"newdefault", "a", 500, 100, "t", "b"});
        tp.send("script", {"newdefault", "b", 500, 140, "recorder"});
        tp.send("script", {"connect", "a", 0, "b", 0});
    });
    EXPECT_EQ(patcher->find("a"), nullptr);
    EXPECT_EQ(host().pending(), 3u);
    host().idle();
    Box* a = patcher->find("a");
    Box* b = patcher->find("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->send("bang");
    EXPECT_EQ(calls_to(*b).size(), 1u) << "the connection was made after both boxes";
    EXPECT_TRUE(host().console().empty()) << host().console().front().text;

    host().on_other_thread([&] { tp.send("script", {"delete", "a"}); });
    patcher->delete_box(tp);
    host().idle();
    EXPECT_EQ(patcher->find("a"), a);
    EXPECT_EQ(host().pending(), 0u);
}

// The two threads send into two inlets of one gate at once, the metro's
// bangs into the right, the main thread's picks into the left: each
// message is taken by the inlet it came to.
TEST_F(Overlap, BothThreadsSendIntoTwoInletsOfOneGate) {
    Box& metro = add_box_at("metro", {500, 0, 40, 20}, {{"text", {"metro", 1}}});
    Box& gate = add_box_at("gate", {500, 40, 40, 20}, {{"text", {"gate", 1, 1}}});
    Box& sink = add_box_at("recorder", {500, 80, 40, 20}, {{"varname", {"sink"}}});
    patcher->connect(metro, 0, gate, 1);
    patcher->connect(gate, 0, sink, 0);
    host().idle();
    host().clear_logs();
    std::atomic<int> picks{0};
    std::atomic<bool> waited{true};
    host().on_received([&](const headless::Received& r) {
        // Halfway through, the scheduler thread waits for a pick.
        if (r.box == &sink && std::this_thread::get_id() != main_thread && picks.load() == 0) {
            waited.store(wait_for([&] { return picks.load() > 0; }));
        }
    });
    metro.send("int", {1});
    host().advance(200, [&] {
        gate.send("int", {1});
        picks.fetch_add(1);
    });
    metro.send("stop");
    host().idle();
    EXPECT_TRUE(waited.load());
    for (const auto& r : calls_to(sink)) {
        EXPECT_EQ(r.method, "bang");
    }
    EXPECT_GT(calls_to(sink).size(), 100u);
    EXPECT_TRUE(host().console().empty()) << host().console().front().text;
}

}  // namespace

// Both threads send into the number objects at once, as a metro's bangs and
// a person's numbers would: each result is one the operands allow, and the
// objects' state is never read while the other thread writes it.
TEST_F(Overlap, BothThreadsSendIntoNumberObjects) {
    Box& plus = add_box_at("+", {300, 300, 40, 20}, {{"text", {"+", 1}}});
    Box& pack = add_box_at("pack", {300, 340, 40, 20}, {{"text", {"pack", 0, 0}}});
    Box& sink = add_box_at("recorder", {300, 380, 40, 20}, {{"varname", {"sink"}}});
    patcher->connect(plus, 0, pack, 0);
    patcher->connect(pack, 0, sink, 0);
    host().idle();
    host().clear_logs();
    std::atomic<int> main_rounds{0};
    std::atomic<bool> waited{true};
    constexpr int rounds = 300;
    host().run_on_scheduler(
        [&] {
            for (int i = 0; i < rounds; ++i) {
                plus.send("int", {10});
                pack.send("list", {5, 6});
                if (i == rounds / 2) {
                    const int seen = main_rounds.load();
                    waited.store(wait_for([&] { return main_rounds.load() > seen; }));
                }
            }
        },
        [&] {
            plus.send("int", {20});
            plus.send("bang");
            main_rounds.fetch_add(1);
        });
    EXPECT_TRUE(waited.load()) << "the main thread never sent while the other thread did";
    size_t lists = 0;
    for (const auto& r : calls_to(sink)) {
        ASSERT_EQ(r.args.size(), 2u);
        const std::string first = r.args[0].text();
        EXPECT_TRUE(first == "11" || first == "21" || first == "5") << first;
        ++lists;
    }
    EXPECT_GE(lists, size_t(2 * rounds));
}

// A metro on the scheduler thread and a person's numbers on the main thread
// both send into a pipe and a line while the clock runs: nothing that went
// into the pipe is lost or sent twice, and the line's values stay between
// its ends.
TEST_F(Overlap, BothThreadsSendIntoAPipeAndALine) {
    Box& metro = add_box_at("metro", {300, 300, 40, 20}, {{"text", {"metro", 1}}});
    Box& pipe = add_box_at("pipe", {300, 340, 40, 20}, {{"text", {"pipe", 7, 5}}});
    Box& line = add_box_at("line", {360, 340, 40, 20}, {{"text", {"line", 0, 2}}});
    Box& piped = add_box_at("recorder", {300, 380, 40, 20}, {{"varname", {"piped"}}});
    Box& ramped = add_box_at("recorder", {360, 380, 40, 20}, {{"varname", {"ramped"}}});
    Box& bangs = add_box_at("recorder", {420, 380, 40, 20}, {{"varname", {"bangs"}}});
    patcher->connect(metro, 0, pipe, 0);
    patcher->connect(metro, 0, bangs, 0);
    patcher->connect(pipe, 0, piped, 0);
    patcher->connect(line, 0, ramped, 0);
    host().idle();
    host().clear_logs();
    std::atomic<int> sent{0};
    metro.send("bang");
    host().advance(300, [&] {
        pipe.send("int", {3});
        line.send("list", {sent.load() % 2 == 0 ? 10 : 0, 20});
        sent.fetch_add(1);
    });
    metro.send("stop");
    pipe.send("flush");
    host().idle();
    EXPECT_GT(sent.load(), 0) << "the main thread never sent while the clock ran";
    const auto out = calls_to(piped);
    EXPECT_EQ(out.size(), calls_to(bangs).size() + size_t(sent.load()));
    for (const auto& r : out) {
        ASSERT_EQ(r.args.size(), 1u);
        EXPECT_TRUE(r.args[0].text() == "3" || r.args[0].text() == "7") << r.args[0].text();
    }
    for (const auto& r : calls_to(ramped)) {
        ASSERT_EQ(r.args.size(), 1u);
        EXPECT_GE(r.args[0].l, 0);
        EXPECT_LE(r.args[0].l, 10);
    }
    EXPECT_TRUE(host().console().empty()) << host().console().front().text;
}

MetroAgainstPersonSent Overlap::metro_against_person(const MetroAgainstPerson& c) {
    Box& control = add_box_at(c.value_class, c.value_rect, c.value_saved);
    Box& toggle = add_box_at(c.toggle_class, {400, 100, 20, 20});
    Box& metro = add_box_at("metro", {500, 0, 40, 20}, {{"text", {"metro", 1}}});
    Box& t = add_box_at("t", {500, 40, 40, 20}, {{"text", {"t", "b", "b"}}});
    Box& setting = add_box_at("message", {500, 80, 40, 20}, {{"text", {c.sent}}});
    patcher->connect(metro, 0, t, 0);
    patcher->connect(t, 0, setting, 0);
    patcher->connect(setting, 0, control, 0);
    patcher->connect(t, 1, toggle, 0);
    host().idle();
    host().clear_logs();
    struct Watch {
        std::atomic<bool> waiting{false};
        std::mutex sent_mutex;
        MetroAgainstPersonSent sent;
    };
    auto watch = std::make_shared<Watch>();
    watch->sent.toggle = &toggle;
    host().on_received([this, watch, box = &control](const headless::Received& r) {
        const bool on_main = std::this_thread::get_id() == main_thread;
        if (r.box == box && r.method == "int" && !on_main && !overlapped.load()) {
            watch->waiting.store(true);
            if (wait_for([&] { return main_busy.load(); })) {
                overlapped.store(true);
            }
        }
    });
    host().on_outlet([watch, box = &control, flips = &toggle](const headless::OutletValue& v) {
        std::lock_guard lock(watch->sent_mutex);
        if (v.box == box && v.outlet == 0) {
            watch->sent.values.push_back(v.value.kind == headless::Atom::Kind::Float ? v.value.f
                                                                                      : double(v.value.l));
        } else if (v.box == flips) {
            watch->sent.states.push_back(v.value.l);
        }
    });

    metro.send("int", {1});
    headless::View& v = view();
    double y = 10;
    host().advance(50, [&] {
        main_busy.store(true);
        v.press(c.grip);
        y = y <= -200 ? 300 : y - 7;
        v.drag({c.grip.x, y});
        v.release({c.grip.x, y});
        v.press({410, 110});
        v.release({410, 110});
        if (watch->waiting.load()) {
            wait_for([&] { return overlapped.load(); });
        }
        main_busy.store(false);
    });
    metro.send("stop");
    host().idle();
    std::lock_guard lock(watch->sent_mutex);
    return watch->sent;
}

// Both threads' sends from one value control and one toggle: the value
// stays inside [low, high], and the toggle's flips, from either thread,
// each take the state the one before left.
void expect_sent_within(const MetroAgainstPersonSent& sent, double low, double high) {
    ASSERT_FALSE(sent.values.empty());
    for (double d : sent.values) {
        EXPECT_TRUE(d >= low && d <= high) << d;
    }
    // A thread sends after letting the value go, so the order of what was
    // sent may differ from the order of the flips, but not what was sent.
    const auto& states = sent.states;
    ASSERT_GT(states.size(), 2u);
    const auto ones = std::count(states.begin(), states.end(), 1);
    const auto zeros = std::count(states.begin(), states.end(), 0);
    EXPECT_EQ(ones + zeros, static_cast<long>(states.size()));
    EXPECT_EQ(ones - zeros, static_cast<long>(states.size() % 2));
    EXPECT_EQ(sent.toggle->value(), (Atoms{static_cast<t_atom_long>(states.size() % 2)}));
}

// A metro sets a number box and flips a toggle on the scheduler thread
// while the main thread drags the number and presses the toggle.
TEST_F(Overlap, AMetroSetsTheControlsWhileThePersonMovesThem) {
    const MetroAgainstPersonSent sent = metro_against_person(
        {"number", {{"minimum", {0}}, {"maximum", {100}}}, {400, 0, 60, 20}, {410, 10}, headless::Atom(50), "toggle"});
    EXPECT_TRUE(overlapped.load()) << "the threads never ran at the same time";
    expect_sent_within(sent, 0, 100);
    EXPECT_TRUE(host().console().empty()) << host().console().front().text;
}

// A metro sets a live.dial and flips a live.toggle on the scheduler thread
// while the main thread drags the dial and presses the toggle.
TEST_F(Overlap, AMetroSetsTheLiveControlsWhileThePersonMovesThem) {
    const MetroAgainstPersonSent sent = metro_against_person(
        {"live.dial",
         {{"saved_attribute_attributes::valueof::parameter_mmin", {-10.0}},
          {"saved_attribute_attributes::valueof::parameter_mmax", {10.0}}},
         {400, 0, 40, 40},
         {420, 20},
         headless::Atom(5),
         "live.toggle"});
    EXPECT_TRUE(overlapped.load()) << "the threads never ran at the same time";
    expect_sent_within(sent, -10, 10);
    EXPECT_TRUE(host().console().empty()) << host().console().front().text;
}
