// Binding a layer to its target by scripting name, and keeping that binding
// honest while the target is renamed, deleted or replaced.
#include <string>
#include <vector>

#include "host/max_api.h"
#include "layer/zelvane.h"
#include "support/host_fixture.h"

namespace {

using headless::Atoms;
using headless::Box;
using headless::Dict;
using headless::Level;
using headless::Patcher;
using headless::PatcherOptions;
using headless::Rect;

// Valid only for a zelvane box: the object pointer is read as the layer's own struct, so a
// recorder passed here would have its memory read as fields it doesn't have.
t_zelvane* record(const Box* box) { return reinterpret_cast<t_zelvane*>(box->object()); }

// The trailing space belongs to the message, and the tests compare whole lines.
std::string no_object(const std::string& name) {
    return "there's currently no object with the scripting-name: " + name + " ";
}

// Target and layer share this rectangle, so a press at 15, 15 lies inside both.
const Rect area{10, 10, 100, 40};

// Works on its own copy of the dictionary and puts the rectangle in front of whatever attributes
// the caller gave.
Dict placed(Dict extra = {}) {
    extra.insert(extra.begin(), {"patching_rect", {area.x, area.y, area.width, area.height}});
    return extra;
}

// A layer over a recorder named "rec", in one view, both ready.
class Binding : public HostTest {
protected:
    // The recorder gets its name before the layer exists, but the layer starts without a target,
    // so each test decides when the first look-up happens.
    void SetUp() override {
        HostTest::SetUp();
        patcher_ = &new_patcher();
        rec_ = make_target("recorder", "rec");
        layer_ = patcher_->new_box("zelvane", placed());
        ASSERT_NE(layer_, nullptr);
        // Running the queue marks the layer ready. Tests that need a layer that isn't ready yet
        // make another one and hold back idle().
        host().idle();
        host().clear_logs();
    }

    // Uses EXPECT because gtest's ASSERT macros work only in functions returning void; hence the
    // null check before the name is set. A failed creation returns null to the caller.
    Box* make_target(const char* class_name, const char* varname) {
        Box* box = patcher_->new_box(class_name, placed());
        EXPECT_NE(box, nullptr) << class_name;
        if (box && varname) {
            box->set_varname(varname);
        }
        return box;
    }

    // Reads through layer_ at every call, so neither this nor bound() may be used once a test has
    // deleted that box.
    t_zelvane* x() const { return record(layer_); }
    t_object* bound() const { return x()->target_object; }
    std::vector<std::string> warnings() const { return console_texts(Level::warning); }
    std::vector<std::string> errors() const { return console_texts(Level::error); }
    // What the recorder was sent, method names only.
    std::vector<std::string> received_by(const Box* box) {
        std::vector<std::string> methods;
        for (const auto& r : host().received()) {
            if (r.box == box) {
                methods.push_back(r.method);
            }
        }
        return methods;
    }
    // A failed ASSERT here leaves only this helper, and the calling test goes on.
    void press_layer() {
        auto* view = patcher_->view(0);
        ASSERT_NE(view, nullptr);
        view->press({area.x + 5, area.y + 5});
        view->release({area.x + 5, area.y + 5});
    }

    Patcher* patcher_ = nullptr;
    Box* rec_ = nullptr;
    Box* layer_ = nullptr;
};

TEST_F(Binding, TargetBindsAtOnceWhenReady) {
    layer_->set_attr("target", {"rec"});
    EXPECT_EQ(bound(), rec_->object());
    EXPECT_STREQ(x()->target_name->s_name, "rec");
    EXPECT_EQ(layer_->attr("target"), Atoms{"rec"});
    EXPECT_TRUE(host().console().empty());
    // Nothing pending shows that the binding was made inside set_attr and not left to the queue.
    EXPECT_EQ(host().pending(), 0u);
}

TEST_F(Binding, TargetWithoutArgumentForgetsTheTarget) {
    layer_->set_attr("target", {"rec"});
    ASSERT_EQ(bound(), rec_->object());
    layer_->send("target");
    EXPECT_EQ(bound(), nullptr);
    EXPECT_STREQ(x()->target_name->s_name, "");
    EXPECT_TRUE(host().console().empty());

    // Unwatched: a rename is none of our business any more.
    rec_->set_varname("elsewhere");
    // A layer still watching would queue a new look-up on this rename, so an empty queue proves
    // that the watch was dropped along with the pointer.
    EXPECT_EQ(host().pending(), 0u);
    press_layer();
    EXPECT_TRUE(received_by(rec_).empty());
}

TEST_F(Binding, ExtraArgumentsAreIgnored) {
    layer_->send("target", {"rec", "other", 3});
    EXPECT_EQ(bound(), rec_->object());
    EXPECT_EQ(layer_->attr("target"), Atoms{"rec"});
}

TEST_F(Binding, EveryFailedLookupWarnsOnce) {
    layer_->set_attr("target", {"nobody"});
    EXPECT_EQ(warnings(), std::vector<std::string>{no_object("nobody")});
    EXPECT_EQ(bound(), nullptr);
    EXPECT_EQ(layer_->attr("target"), Atoms{"nobody"});  // kept although nothing bears it

    // The same name again is looked up again.
    layer_->set_attr("target", {"nobody"});
    layer_->send("bang");
    // Two sets and one bang make three look-ups with one warning each; neither the unchanged name
    // nor the earlier failure suppresses a later try.
    EXPECT_EQ(warnings().size(), 3u);
    for (const auto& w : warnings()) {
        EXPECT_EQ(w, no_object("nobody"));
    }
}

TEST_F(Binding, NameIsPrintedLiterally) {
    // Used as a format string, this name would make the console call read arguments that were
    // never passed.
    layer_->set_attr("target", {"%s%n%d"});
    EXPECT_EQ(warnings(), std::vector<std::string>{no_object("%s%n%d")});
}

TEST_F(Binding, BindingAgainKeepsOneWatch) {
    struct Case {
        const char* name;
        std::vector<const char*> steps;  // messages to the layer: "bang", or a target name
    };
    const Case cases[] = {
        {"same name twice", {"rec", "rec"}},
        {"bang while bound", {"rec", "bang", "bang"}},
        {"another target, then back", {"rec", "other", "rec"}},
        {"another target", {"rec", "other"}},
        {"a name that fails after a success", {"rec", "nobody"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's patcher holds a "rec" as well, so these rows also show that a layer finds
        // the one in its own patcher.
        auto& patcher = new_patcher();
        Box* rec = patcher.new_box("recorder", placed());
        rec->set_varname("rec");
        Box* other = patcher.new_box("recorder", placed());
        other->set_varname("other");
        Box* layer = patcher.new_box("zelvane", placed());
        host().idle();
        for (const char* step : c.steps) {
            if (std::string(step) == "bang") {
                layer->send("bang");
            } else {
                layer->set_attr("target", {step});
            }
        }
        // A bang repeats the look-up of the name already set, and in this table it only ever
        // follows "rec". For rec, bang, bang the expected target is therefore rec's object; for a
        // last step of "nobody" it is null.
        const std::string last = c.steps.back() == std::string("bang") ? "rec" : c.steps.back();
        const t_object* want = last == "rec" ? rec->object() : last == "other" ? other->object() : nullptr;
        EXPECT_EQ(record(layer)->target_object, want);

        // A watch left on the one bound before would outlive the layer; the
        // host's strict check reports it when the layer goes first.
        patcher.delete_box(*layer);
        // The renames make any leftover watch speak up: a notification to the deleted layer would
        // be recorded as a violation and fail the test at teardown.
        rec->set_varname("rec2");
        other->set_varname("other2");
        host().idle();
        host().free_patcher(patcher);
    }
}

TEST_F(Binding, BangLooksUpAtOnce) {
    struct Case {
        const char* name;
        const char* target;  // null: never set
        bool binds;
        size_t warnings;
    };
    const Case cases[] = {
        {"no name: nothing, silently", nullptr, false, 0},
        {"a name in use binds", "rec", true, 0},
        {"a name in no use warns", "nobody", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No idle() follows, so the bang below meets a layer that is not ready. A null target
        // leaves the attribute out altogether, which differs from naming something that doesn't
        // exist.
        Box* layer = patcher_->new_box("zelvane", c.target ? placed({{"target", {c.target}}}) : placed());
        ASSERT_NE(layer, nullptr);
        host().clear_logs();
        // Before ready too: bang never waits for the queue.
        layer->send("bang");
        EXPECT_EQ(record(layer)->target_object, c.binds ? rec_->object() : nullptr);
        // Counted before idle(), because a target given at creation has a look-up of its own
        // waiting in the queue, and its warning must not enter this count.
        EXPECT_EQ(warnings().size(), c.warnings);
        EXPECT_TRUE(errors().empty());
        host().idle();
        patcher_->delete_box(*layer);
    }
}

TEST_F(Binding, TargetGivenAtCreationIsLookedUpFromTheQueue) {
    struct Case {
        const char* name;
        const char* target;
        bool binds;
    };
    const Case cases[] = {
        {"existing target", "rec", true},
        {"unknown name", "nobody", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host().clear_logs();
        Box* layer = patcher_->new_box("zelvane", placed({{"target", {c.target}}}));
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(host().console().empty()) << "nothing is posted from the constructor";
        // Until the queue runs, the layer holds the name but no object. Boxes made later can thus
        // still be found by that look-up.
        EXPECT_EQ(record(layer)->target_object, nullptr);
        EXPECT_STREQ(record(layer)->target_name->s_name, c.target);

        host().idle();
        EXPECT_EQ(record(layer)->target_object, c.binds ? rec_->object() : nullptr);
        EXPECT_EQ(warnings(), c.binds ? std::vector<std::string>{} : std::vector<std::string>{no_object(c.target)});
        patcher_->delete_box(*layer);
    }
}

// The layer lets go of a renamed or deleted target at once and looks its
// name up again from the queue.
TEST_F(Binding, LosingTheTarget) {
    enum class Loss { rename, remove };
    enum class Then { nothing, name_back, other_takes_name };
    struct Case {
        const char* name;
        Loss loss;
        Then then;
    };
    // name_back is paired only with rename: after a removal rec is null, and giving it its name
    // back would dereference that null.
    const Case cases[] = {
        {"renamed, name left free", Loss::rename, Then::nothing},
        {"renamed and renamed back", Loss::rename, Then::name_back},
        {"renamed, another takes the name", Loss::rename, Then::other_takes_name},
        {"deleted, name left free", Loss::remove, Then::nothing},
        {"deleted, another takes the name", Loss::remove, Then::other_takes_name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& patcher = new_patcher();
        Box* rec = patcher.new_box("recorder", placed());
        rec->set_varname("rec");
        Box* other = patcher.new_box("recorder", placed());
        other->set_varname("spare");
        Box* layer = patcher.new_box("zelvane", placed({{"target", {"rec"}}}));
        host().idle();
        ASSERT_EQ(record(layer)->target_object, rec->object());
        host().clear_logs();

        if (c.loss == Loss::rename) {
            rec->set_varname("gone");
        } else {
            patcher.delete_box(*rec);
            rec = nullptr;
        }
        EXPECT_EQ(record(layer)->target_object, nullptr) << "given up at once";
        // The loss itself is silent; a warning can come only from the queued look-up, once it is
        // known whether the name has a new bearer.
        EXPECT_TRUE(host().console().empty());

        const t_object* want = nullptr;
        if (c.then == Then::name_back) {
            rec->set_varname("rec");
            want = rec->object();
        } else if (c.then == Then::other_takes_name) {
            other->set_varname("rec");
            want = other->object();
        }
        // The name has found its new bearer, if any, before the queue runs. That is why a rename
        // and rename back ends bound to the same object without a warning, while a name left free
        // gives exactly one.
        host().idle();
        EXPECT_EQ(record(layer)->target_object, want);
        EXPECT_EQ(warnings(), want ? std::vector<std::string>{} : std::vector<std::string>{no_object("rec")});
        // The name must survive the loss of the object, since the queued look-up and every later
        // try start from it.
        EXPECT_STREQ(record(layer)->target_name->s_name, "rec");
        host().free_patcher(patcher);
    }
}

// Between the notification and the queued look-up nothing may reach the
// target that announced its end.
TEST_F(Binding, NothingReachesAGivenUpTarget) {
    layer_->set_attr("target", {"rec"});
    ASSERT_EQ(bound(), rec_->object());
    rec_->set_varname("gone");
    host().clear_logs();

    // The layer still looks for "rec", but the recorder is now called "gone", so a look-up made on
    // need finds nothing and cannot bring the old target back.
    press_layer();
    layer_->send("send", {"mousedown", 1.0, 2.0});
    layer_->send("setvalue", {5});
    EXPECT_TRUE(received_by(rec_).empty());

    // A deleted target: any call on it would be a call on freed memory.
    Box* next = make_target("recorder", "next");
    layer_->set_attr("target", {"next"});
    ASSERT_EQ(bound(), next->object());
    patcher_->delete_box(*next);
    press_layer();
    layer_->send("send", {"mousedown", 1.0, 2.0});
    // No expectation follows: a call on the deleted box would have to show as a host violation,
    // which teardown turns into a failure, or as a crash. The idle() also runs the look-up that
    // the deletion queued.
    host().idle();
}

TEST_F(Binding, OtherAttributesOfTheTargetChangeNothing) {
    layer_->set_attr("target", {"rec"});
    ASSERT_EQ(bound(), rec_->object());
    const size_t pending = host().pending();
    rec_->set_rect({20, 20, 30, 30});
    // A rename reaches the layer as an attribute change too, so it has to check which attribute
    // changed before letting go. Dropping the target on any change would unbind it here.
    rec_->set_attr("novalue", {1});
    EXPECT_EQ(bound(), rec_->object());
    EXPECT_EQ(host().pending(), pending);
    EXPECT_TRUE(host().console().empty());
}

// The host never sends these by itself; they are the notification forms the
// layer must shrug off.
TEST_F(Binding, StrayNotificationsAreIgnored) {
    layer_->set_attr("target", {"rec"});
    ASSERT_EQ(bound(), rec_->object());
    Box* stranger = make_target("recorder", "stranger");
    t_common_symbols_table* cs = common_symbols_gettable();
    t_symbol* notify = gensym("notify");
    struct Case {
        const char* name;
        t_symbol* msg;
        void* sender;
        void* data;
    };
    // Each row lacks one thing the layer must check before acting: the first has null data that
    // must not be dereferenced, the second a sender that is not the bound target, the third a
    // message it doesn't know.
    const Case cases[] = {
        {"attribute change without its attribute", cs->s_attr_modified, rec_->object(), nullptr},
        {"free of another object", cs->s_free, stranger->object(), nullptr},
        {"an unknown message", gensym("wobble"), rec_->object(), nullptr},
    };
    for (const auto& c : cases) {
        // Calls the layer's notify method directly, with the arguments a real notification
        // carries. All rows share one binding, so a row that breaks it makes the later ones fail
        // as well.
        object_method(layer_->object(), notify, cs->s_attach, c.msg, c.sender, c.data);
        EXPECT_EQ(bound(), rec_->object()) << c.name;
        EXPECT_EQ(host().pending(), 0u) << c.name;
    }
}

TEST_F(Binding, MultitouchProbe) {
    struct Case {
        const char* class_name;
        char multitouch;
    };
    // The order matters: "inert" follows two multitouch targets, so its 0 shows that the flag is
    // written at every binding and not merely raised when a multitouch method is found.
    const Case cases[] = {
        {"recorder", 0},
        {"mtpad", 1},
        {"recorder_mtdrag", 1},  // mt_mousedrag alone counts
        {"inert", 0},
    };
    for (const auto& c : cases) {
        // The class name doubles as the scripting name, which keeps the four targets apart in one
        // patcher.
        Box* target = make_target(c.class_name, c.class_name);
        layer_->set_attr("target", {c.class_name});
        EXPECT_EQ(bound(), target->object()) << c.class_name;
        EXPECT_EQ(x()->target_multitouch, c.multitouch) << c.class_name;
    }
}

TEST_F(Binding, LiveProbe) {
    for (bool in_live : {false, true}) {
        auto& patcher = new_patcher(PatcherOptions{.in_live = in_live});
        Box* rec = patcher.new_box("recorder", placed());
        rec->set_varname("rec");
        Box* layer = patcher.new_box("zelvane", placed({{"target", {"rec"}}}));
        host().idle();
        ASSERT_EQ(record(layer)->target_object, rec->object());
        EXPECT_EQ(record(layer)->in_live, in_live ? 1 : 0);

        // Taken at each binding, so a change shows at the next one.
        patcher.set_in_live(!in_live);
        layer->send("bang");
        EXPECT_EQ(record(layer)->in_live, in_live ? 0 : 1);
    }
}

TEST_F(Binding, FailedLookupKeepsWhatTheLastBindingFound) {
    auto& patcher = new_patcher(PatcherOptions{.in_live = true});
    Box* pad = patcher.new_box("mtpad", placed());
    pad->set_varname("pad");
    Box* layer = patcher.new_box("zelvane", placed({{"target", {"pad"}}}));
    host().idle();
    ASSERT_EQ(record(layer)->target_object, pad->object());
    ASSERT_EQ(record(layer)->target_multitouch, 1);
    ASSERT_EQ(record(layer)->in_live, 1);

    // Now the patcher disagrees with what the layer stored, so a probe made during the failed
    // look-up would show as in_live 0.
    patcher.set_in_live(false);
    layer->set_attr("target", {"nobody"});
    EXPECT_EQ(record(layer)->target_object, nullptr);
    // Both flags describe the last successful binding. While target_object is null they say
    // nothing about a present target.
    EXPECT_EQ(record(layer)->target_multitouch, 1);
    EXPECT_EQ(record(layer)->in_live, 1);
    // Forgetting the target takes this same path: it clears the name and the object, not the
    // flags.
    layer->set_attr("target", {});
    EXPECT_EQ(record(layer)->target_multitouch, 1);
    EXPECT_EQ(record(layer)->in_live, 1);
}

TEST_F(Binding, ALayerIsNeverItsOwnTarget) {
    layer_->set_varname("me");
    layer_->set_attr("target", {"me"});
    EXPECT_EQ(bound(), nullptr);
    // An error and no warning, because the look-up did find an object and the layer refused it.
    EXPECT_EQ(errors(), std::vector<std::string>{"a layer can't be its own target"});
    EXPECT_TRUE(warnings().empty());

    // The name stays set, so every event whose relay is on tries the
    // look-up again, is refused again and ends there: nothing is reported.
    struct Attempt {
        const char* name;
        void (*act)(headless::View&);
        size_t tries;
    };
    // The rows run in order on one view and build on each other: the first press gives the focus
    // that the second press and the key rely on, and drag and release finish that first press. It
    // counts two tries, one for mousedown and one for focusgained; a press while focused has only
    // the first.
    const Attempt attempts[] = {
        {"the first press also gives the layer the focus", [](headless::View& v) { v.press({15, 15}); }, 2},
        {"drag", [](headless::View& v) { v.drag({20, 18}); }, 1},
        {"release", [](headless::View& v) { v.release({20, 18}); }, 1},
        {"a press while focused", [](headless::View& v) { v.press({15, 15}); }, 1},
        {"key", [](headless::View& v) { v.key(65, 0, 97); }, 1},
        {"wheel", [](headless::View& v) { v.wheel({15, 15}, 0, 1); }, 1},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.name);
        host().clear_logs();
        a.act(*patcher_->view(0));
        host().idle();
        // Builds as many copies of the line as there are tries, so both a missing and an
        // additional look-up fail the row.
        EXPECT_EQ(errors(), std::vector<std::string>(a.tries, "a layer can't be its own target"));
        EXPECT_TRUE(warnings().empty());
        EXPECT_TRUE(host().outlet_log().empty());
        EXPECT_EQ(bound(), nullptr);
    }
}

// Setting the target before the queue has marked the layer ready must let
// go of a binding that a bang made meanwhile.
TEST_F(Binding, TargetBeforeReadyDropsTheBindingAtOnce) {
    Box* layer = patcher_->new_box("zelvane", placed());
    ASSERT_NE(layer, nullptr);
    // The layer is not ready, so this stores only the name; the bang on the next line is what
    // binds it.
    layer->send("target", {"rec"});
    layer->send("bang");
    ASSERT_EQ(record(layer)->target_object, rec_->object());

    // With the old object kept until the queue ran, events in between would still reach rec under
    // a name that no longer means it.
    layer->send("target", {"nobody"});
    EXPECT_EQ(record(layer)->target_object, nullptr);
    EXPECT_TRUE(warnings().empty()) << "only the look-up waits";

    // Still watching rec would outlive the layer deleted here.
    patcher_->delete_box(*layer);
    rec_->set_varname("rec2");
    host().idle();
    // The look-up of "nobody" was still waiting when its layer was deleted. No warning shows that
    // the queued call did nothing for a layer that is gone.
    EXPECT_TRUE(warnings().empty());
}

TEST_F(Binding, DestructorLeavesAFreedTargetAlone) {
    layer_->set_attr("target", {"rec"});
    ASSERT_EQ(bound(), rec_->object());
    // The target goes first, so the layer has to let go on the notification; its destructor must
    // then not detach from freed memory.
    patcher_->delete_box(*rec_);
    patcher_->delete_box(*layer_);
    host().idle();
    // Deleting the target queued a look-up of "rec", which would warn if it still ran for the
    // deleted layer.
    EXPECT_TRUE(warnings().empty());
}

TEST_F(Binding, FreeingThePatcherWithBoundLayers) {
    auto& patcher = new_patcher();
    Box* rec = patcher.new_box("recorder", placed());
    rec->set_varname("rec");
    // Two layers watch one target, and all three boxes go together. Each layer must cope with
    // being freed before or after the target.
    patcher.new_box("zelvane", placed({{"target", {"rec"}}}));
    patcher.new_box("zelvane", placed({{"target", {"rec"}}}));
    host().idle();
    host().free_patcher(patcher);
    // Runs whatever look-ups the freeing left in the queue, now that their layers are gone;
    // teardown reports any violation this causes.
    host().idle();
}

}  // namespace
