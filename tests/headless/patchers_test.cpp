// Patchers and boxes: creation from a dictionary, the look-ups a box makes
// while it is created, scripting names, outlets, drawing order, deletion,
// saving, assistance, the value interface, and module loading.
#include <algorithm>
#include <functional>

#include "headless/dictionary_api.h"
#include "headless/plain.h"
#include "headless/probe.h"

using namespace headless;

namespace {

// What looker_new was told by its two look-ups. An error of 0 reads as success, so the tests also
// check the pointers or that a box was made.
struct Lookups {
    t_max_err patcher_err = 0;
    t_object* patcher = nullptr;
    t_max_err box_err = 0;
    t_object* box = nullptr;
    t_object* record = nullptr;
};
// Global because a class constructor has a fixed signature and can be handed no test state. It
// outlives a test, so SetUp clears it, and a test clears it again before making another box.
Lookups seen;
// The class that looker_new, keeper_new, nester_new and arguments_new all allocate from, whatever
// name their own class is registered under. SetUp must have set it before one of them runs.
t_class* looker_class = nullptr;

void* looker_new(t_symbol*, t_host_long argc, t_atom* argv) {
    auto* x = (t_jbox*)object_alloc(looker_class);
    jbox_new(x, 0, argc, argv);
    // The address of the box part, kept so that a test can compare it with what "#B" answers. The
    // look-ups come while the constructor is still running, which is the moment under test.
    seen.record = &x->b_ob;
    seen.patcher_err = object_obex_lookup(x, gensym("#P"), &seen.patcher);
    seen.box_err = object_obex_lookup(x, gensym("#B"), &seen.box);
    return x;
}

// The free method of each class made by register_box_class, so what jbox_new set up is undone for
// boxes of all the constructors here.
void looker_free(t_jbox* x) {
    jbox_free(x);
}

// Keeps the dictionary it was lent past its constructor, and adds to it.
t_dictionary* kept_dict = nullptr;
// The entry is appended before the object is allocated, so it lands after the entries the box was
// created with. The pointer is overwritten by each new keeper box, so it refers to the latest
// one's dictionary.
void* keeper_new(t_symbol*, t_host_long argc, t_atom* argv) {
    kept_dict = object_dictionaryarg(argc, argv);
    dictionary_appendlong(kept_dict, gensym("added"), -7);
    auto* x = (t_jbox*)object_alloc(looker_class);
    jbox_new(x, 0, argc, argv);
    return x;
}

// A user-interface class made from its dictionary, as the ones here are.
t_class* register_box_class(const char* name, void* (*new_fn)(t_symbol*, t_host_long, t_atom*)) {
    // The record is a bare t_jbox with no fields of its own, which is why one free method and one
    // allocating class can serve all these constructors. A_GIMME hands them their arguments as a
    // count and an array.
    t_class* c = class_new(name, as_method(new_fn), as_method(looker_free), (t_host_long)sizeof(t_jbox), nullptr,
                           A_GIMME, 0);
    // This flag marks the class as one created from a dictionary, which object_dictionaryarg then
    // finds among the arguments. It is set before the class is registered.
    c->c_flags |= CLASS_FLAG_NEWDICTIONARY;
    jbox_initclass(c, 0);
    class_register(gensym("box"), c);
    return c;
}

// Adds the "looker" class to the probe setup, with a look-up by name made the way an object in the
// patcher would make it.
class Patchers : public ProbeTest {
protected:
    // The base setup comes first, as the class is registered with the host it prepares. Clearing
    // seen keeps one test's look-ups out of the next.
    void SetUp() override {
        ProbeTest::SetUp();
        looker_class = register_box_class("looker", looker_new);
        seen = {};
    }
    // Sends the patcher its getnamedbox message instead of calling find(), so the tests cover the
    // route open to an object's own code. A name that no box holds gives null.
    t_object* named(const char* name) {
        return (t_object*)object_method(patcher().object(), gensym("getnamedbox"), gensym(name));
    }
};

TEST_F(Patchers, ABoxIsMadeFromItsDictionary) {
    // The value for "l" travels in the creation dictionary, and is expected back below as the
    // attribute's value.
    Box* b = place("a", {1, 2, 3, 4}, "probe", {{"l", {6}}});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->class_name(), "probe");
    EXPECT_EQ(b->flags(), JBOX_HILITE) << "the flags as given to jbox_new";
    EXPECT_EQ(b->rect(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(b->attr("l"), Atoms{6});
    Dict d = b->dictionary();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.front(), (std::pair<std::string, Atoms>{"maxclass", {"probe"}})) << "added in front";
    EXPECT_EQ(patcher().boxes(), std::vector<Box*>{b});
    // An unknown class gives no box and exactly one console error, which carries the name asked
    // for.
    EXPECT_EQ(patcher().new_box("nosuchclass"), nullptr);
    EXPECT_EQ(console_texts(Level::error), std::vector<std::string>{"nosuchclass: No such object"});
}

TEST_F(Patchers, ABoxsDictionaryOutlivesTheOneLentToItsConstructor) {
    register_box_class("keeper", keeper_new);
    // Covers the kinds an entry can hold: a symbol, floats, no atoms at all, and integers mixed
    // with a word and a float. A copy that turned 3 into 3.0 or dropped "empty" would show.
    const Dict saved{{"varname", {"k"}},
                     {"patching_rect", {1.5, -2.0, 30.0, 40.25}},
                     {"empty", {}},
                     {"mixed", {3, "word", 0.5, -9}}};
    Box* b = patcher().new_box("keeper", saved);
    ASSERT_NE(b, nullptr);
    // The class name goes in front, the saved entries keep their order, and the entry that
    // keeper_new appends comes last.
    Dict expected = saved;
    expected.insert(expected.begin(), {"maxclass", {"keeper"}});
    expected.push_back({"added", {-7}});
    EXPECT_EQ(b->dictionary(), expected) << "as the constructor left it, in order, each atom of its kind";
    // Made without a dictionary, it still gets one to append to, holding just the class name and
    // the added entry.
    Box* other = patcher().new_box("keeper");
    ASSERT_NE(other, nullptr);
    // Same keys and same atom counts as the first box but different values, so storage shared or
    // reused between boxes would show up as one box's values in the other.
    const Dict twin_saved{{"varname", {"t"}},
                          {"patching_rect", {9.0, 8.0, 7.0, 6.0}},
                          {"empty", {}},
                          {"mixed", {4, "other", 1.5, 2}}};
    Box* twin = patcher().new_box("keeper", twin_saved);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(b->dictionary(), expected) << "untouched by the next boxes'";
    EXPECT_EQ(other->dictionary(), (Dict{{"maxclass", {"keeper"}}, {"added", {-7}}}));
    Dict twin_expected = twin_saved;
    twin_expected.insert(twin_expected.begin(), {"maxclass", {"keeper"}});
    twin_expected.push_back({"added", {-7}});
    EXPECT_EQ(twin->dictionary(), twin_expected) << "same keys and kinds, its own values";

    // Announced before the use, since the violation happens inside the call that follows. By then
    // kept_dict is the twin's lent dictionary, whose constructor has long returned.
    expect_violation("freed-object-use");
    // A value the failed read must leave alone: the call returns an error, and v is still 5
    // afterwards.
    t_atom_long v = 5;
    EXPECT_EQ(dictionary_getlong(kept_dict, gensym("added"), &v), MAX_ERR_INVALID_PTR);
    EXPECT_EQ(v, 5);
    ASSERT_FALSE(host().violations().empty());
    EXPECT_EQ(host().violations().back().kind, "freed-object-use");
    EXPECT_NE(host().violations().back().detail.find("dictionary_getlong"), std::string::npos);
    patcher().delete_box(*b);
    patcher().delete_box(*other);
    patcher().delete_box(*twin);
    EXPECT_EQ(b->dictionary(), Dict{}) << "a deleted box keeps none";
}

// What a constructor found in the dictionaries inside the one it was lent.
struct Nested {
    // The starting values are the opposite of what the first box below should find, so a
    // constructor that did not run cannot pass for one that did.
    bool found_a = false;
    bool found_b = false;
    Atoms c;         // a::b::c
    Atoms d;         // a::d
    bool top_is_dict = true;
    bool missing_found = true;
};
// Filled by nester_new and reset by the test before each box, for the same reason as seen.
Nested nested;
// Copies the atoms out while the constructor still holds the dictionary, as the pointer it gets
// leads into the dictionary's own storage. Whatever is neither an integer nor a float is read as a
// symbol.
Atoms atoms_read(t_host_long n, const t_atom* av) {
    Atoms out;
    for (t_host_long i = 0; i < n; ++i) {
        switch (atom_gettype(av + i)) {
        case A_LONG: out.emplace_back(atom_getlong(av + i)); break;
        case A_FLOAT: out.emplace_back(atom_getfloat(av + i)); break;
        default: out.emplace_back(atom_getsym(av + i)->s_name); break;
        }
    }
    return out;
}
void* nester_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_dictionary* d = object_dictionaryarg(argc, argv);
    t_object* a = nullptr;
    t_object* b = nullptr;
    // Both the result and the pointer must be good, because a is used as a dictionary in the steps
    // that follow. Each deeper look-up is skipped when the one above it failed.
    nested.found_a = dictionary_getdictionary(d, gensym("a"), &a) == MAX_ERR_NONE && a;
    nested.found_b = nested.found_a &&
                     dictionary_getdictionary((t_dictionary*)a, gensym("b"), &b) == MAX_ERR_NONE && b;
    t_host_long n = 0;
    t_atom* atoms = nullptr;
    if (nested.found_b && dictionary_getatoms((t_dictionary*)b, gensym("c"), &n, &atoms) == MAX_ERR_NONE) {
        nested.c = atoms_read(n, atoms);
    }
    if (nested.found_a && dictionary_getatoms((t_dictionary*)a, gensym("d"), &n, &atoms) == MAX_ERR_NONE) {
        nested.d = atoms_read(n, atoms);
    }
    t_object* top = nullptr;
    // "top" holds plain atoms in the test's dictionary, so asking for a dictionary there must fail
    // even though the key exists.
    nested.top_is_dict = dictionary_getdictionary(d, gensym("top"), &top) == MAX_ERR_NONE;
    nested.missing_found = dictionary_getatoms(d, gensym("missing"), &n, &atoms) == MAX_ERR_NONE;
    auto* x = (t_jbox*)object_alloc(looker_class);
    jbox_new(x, 0, argc, argv);
    return x;
}

TEST_F(Patchers, AKeysPathReachesADictionaryInsideTheBoxs) {
    register_box_class("nester", nester_new);
    // "a::b::c" stands for key c in dictionary b in dictionary a. "a::d" comes after "top" to show
    // that a later path joins the same a, and "odd::", with nothing after the separator, stays an
    // ordinary key.
    const Dict saved{{"a::b::c", {1, 2.5}}, {"top", {3}}, {"a::d", {"x"}}, {"odd::", {4}}};
    nested = {};
    Box* b = patcher().new_box("nester", saved);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(nested.found_a);
    EXPECT_TRUE(nested.found_b);
    EXPECT_EQ(nested.c, (Atoms{1, 2.5}));
    EXPECT_EQ(nested.d, Atoms{"x"}) << "a second key into a dictionary already made";
    EXPECT_FALSE(nested.top_is_dict) << "an entry of atoms holds no dictionary";
    EXPECT_FALSE(nested.missing_found);
    // Kept as the dictionaries hold them: the inner one's entries together.
    EXPECT_EQ(b->dictionary(), (Dict{{"maxclass", {"nester"}}, {"a::b::c", {1, 2.5}}, {"a::d", {"x"}},
                                     {"top", {3}}, {"odd::", {4}}}));
    patcher().delete_box(*b);

    // A later plain key of the same name wins over the dictionary.
    nested = {};
    // The plain "a" replaces the dictionary that the path before it created, so "a::b::c" goes too
    // and the box keeps a single entry besides its class name.
    Box* later = patcher().new_box("nester", Dict{{"a::b::c", {1}}, {"a", {5}}});
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(nested.found_a);
    EXPECT_EQ(later->dictionary(), (Dict{{"maxclass", {"nester"}}, {"a", {5}}}));
    patcher().delete_box(*later);
}

TEST_F(Patchers, LookUpsAnswerWhileABoxIsMadeInAPatcherOnly) {
    Box* b = patcher().new_box("looker");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(seen.patcher_err, MAX_ERR_NONE);
    EXPECT_EQ(seen.patcher, patcher().object());
    EXPECT_EQ(seen.box_err, MAX_ERR_NONE);
    EXPECT_EQ(seen.box, seen.record) << "a box's record begins with its box";

    seen = {};
    // Made outside any patcher, so neither look-up has an answer and the pointer stays null. No
    // patcher will delete the object, so the test frees it itself.
    t_object* loose = host().new_unplaced("looker");
    ASSERT_NE(loose, nullptr);
    EXPECT_NE(seen.patcher_err, MAX_ERR_NONE);
    EXPECT_NE(seen.box_err, MAX_ERR_NONE);
    EXPECT_EQ(seen.patcher, nullptr);
    object_free(loose);

    seen = {};
    // The failure is tied to the name: looker_new asks for "#P" first, and that look-up succeeds
    // without using up the failure meant for "#B".
    host().fail_next_lookup("#B");
    patcher().new_box("looker");
    EXPECT_EQ(seen.patcher_err, MAX_ERR_NONE);
    EXPECT_NE(seen.box_err, MAX_ERR_NONE);
    seen = {};
    patcher().new_box("looker");
    EXPECT_EQ(seen.box_err, MAX_ERR_NONE) << "only the next look-up fails";
}

TEST_F(Patchers, ScriptingNamesAreUniqueWithinAPatcher) {
    Box* first = place("a", {0, 0, 10, 10});
    // A name already taken gets the first free number in brackets: "a", then "a[1]", then "a[2]".
    Box* second = place("a", {0, 0, 10, 10});
    Box* third = place("a", {0, 0, 10, 10});
    Box* unnamed = place("", {0, 0, 10, 10});
    EXPECT_EQ(first->varname(), "a");
    EXPECT_EQ(second->varname(), "a[1]");
    EXPECT_EQ(third->varname(), "a[2]");
    EXPECT_EQ(named("a"), first->object());
    EXPECT_EQ(named("a[1]"), second->object());
    // An empty name counts as no name. The box reports null, and asking the patcher for "" finds
    // nothing.
    EXPECT_EQ(jbox_get_varname(unnamed->object()), nullptr);
    EXPECT_EQ(named(""), nullptr);

    // Renaming must drop the old name as well as add the new one, and both the patcher's message
    // and find() must agree on it.
    first->set_varname("b");
    EXPECT_EQ(named("a"), nullptr);
    EXPECT_EQ(named("b"), first->object());
    EXPECT_EQ(patcher().find("b"), first);
    // The first box holds "b" by now, so a rename gets its number by the same rule as a new box:
    // "b[1]".
    second->set_varname("b");
    EXPECT_EQ(second->varname(), "b[1]");
    EXPECT_EQ(jbox_get_varname(second->object()), gensym("b[1]"));
    second->send("varname", {"c"});
    EXPECT_EQ(named("c"), second->object()) << "the varname message renames too";
    EXPECT_EQ(named("b[1]"), nullptr);
}

// The patch is the main thread's: a box made, renamed or freed on another
// thread, or a patcher's scripting there, is a violation that names it.
TEST_F(Patchers, EditsOffTheMainThreadAreViolations) {
    // Made here on the main thread, so that the cases below break the rule only by the edit they
    // name.
    Box* kept = place("kept", {0, 0, 10, 10});
    Box* doomed = place("doomed", {20, 0, 10, 10});
    // Sends the patcher "script hide kept" as a typed message. It is shared by the off-thread case
    // and by the main-thread check at the end.
    const auto script = [&] {
        t_atom words[2];
        atom_setsym(words, gensym("hide"));
        atom_setsym(words + 1, gensym("kept"));
        object_method_typed(patcher().object(), gensym("script"), 2, words, nullptr);
    };
    struct Case {
        const char* detail;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"a box made off the main thread", [&] { place("made", {40, 0, 10, 10}); }},
        {"a box renamed off the main thread", [&] { kept->set_varname("renamed"); }},
        {"a box freed off the main thread", [&] { patcher().delete_box(*doomed); }},
        {"patcher scripting off the main thread", script},
    };
    expect_violation("edit-off-main-thread");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        // Violations pile up over the cases, so each case reads from the count it started with.
        const size_t before = host().violations().size();
        host().on_other_thread(c.edit);
        std::vector<std::string> details;
        for (size_t i = before; i < host().violations().size(); ++i) {
            EXPECT_EQ(host().violations()[i].kind, "edit-off-main-thread");
            details.push_back(host().violations()[i].detail);
        }
        // One edit may report more than one violation. All must be of this kind, but just one has
        // to carry the case's own wording.
        EXPECT_NE(std::find(details.begin(), details.end(), c.detail), details.end());
    }
    const size_t before = host().violations().size();
    place("on_main", {60, 0, 10, 10});
    kept->set_varname("again");
    patcher().delete_box(*kept);
    script();
    EXPECT_EQ(host().violations().size(), before) << "the same edits on the main thread are sound";
}

TEST_F(Patchers, APatcherAnswersWhetherItRunsInLive) {
    // The answer comes back through object_method's pointer result, so it is cast to an integer to
    // read it as 0 or 1.
    auto isinlive = [&] { return (t_ptr_int)object_method(patcher().object(), gensym("isinlive")); };
    EXPECT_EQ(isinlive(), 0);
    patcher().set_in_live(true);
    EXPECT_EQ(isinlive(), 1);
    // The setting can also be given when the patcher is made, and must read the same as when it is
    // switched on later.
    Patcher& live = new_patcher({.in_live = true});
    EXPECT_EQ((t_ptr_int)object_method(live.object(), gensym("isinlive")), 1);
}

TEST_F(Patchers, OutletsArePlacedLeftwardAndDeliverAtOnce) {
    Box* from = place("from", {0, 0, 10, 10});
    Box* to = place("to", {20, 0, 10, 10});
    auto* x = (t_probe*)from->object();
    ASSERT_EQ(from->outlet_count(), 2u);
    // Outlet numbers count from the left, while the probe makes its right outlet first. Number 0
    // is therefore the one made last.
    EXPECT_FALSE(from->outlet_is_float(0)) << "made last: the leftmost";
    EXPECT_TRUE(from->outlet_is_float(1));
    patcher().connect(*from, 0, *to, 0);
    patcher().connect(*from, 1, *to, 0);
    outlet_int(x->out_left, 5);
    EXPECT_EQ(take_log(), std::vector<std::string>{"to int 5"}) << "delivered before outlet_int returns";
    outlet_float(x->out_right, 2.5);
    EXPECT_EQ(take_log(), std::vector<std::string>{"to float 2.5"});
    // Taking the probe log leaves the host's outlet log alone, so both values are still there,
    // each with its box, its outlet number and its kind of atom.
    ASSERT_EQ(host().outlet_log().size(), 2u);
    EXPECT_EQ(host().outlet_log()[0].box, from);
    EXPECT_EQ(host().outlet_log()[0].outlet, 0);
    EXPECT_EQ(host().outlet_log()[0].value, Atom(5));
    EXPECT_EQ(host().outlet_log()[1].outlet, 1);
    EXPECT_EQ(host().outlet_log()[1].value, Atom(2.5));
}

TEST_F(Patchers, TheHostsOrderWalksFrontToBackAndBringToFrontChangesIt) {
    Box* a = place("a", {0, 0, 20, 20});
    Box* b = place("b", {0, 0, 20, 20});
    t_object* p = patcher().object();
    EXPECT_EQ(jpatcher_get_firstobject(p), b->object()) << "a box made later is in front";
    EXPECT_EQ(jbox_get_nextobject(b->object()), a->object());
    EXPECT_EQ(jbox_get_nextobject(a->object()), nullptr);

    // Pressed once before and once after the change, with the log read after both, so one list
    // shows b taking the first press and a the second.
    view().press({5, 5});
    object_method(a->object(), gensym("bringtofront"));
    EXPECT_EQ(patcher().boxes(), (std::vector<Box*>{a, b}));
    EXPECT_EQ(patcher().drawn(), (std::vector<Box*>{b, a}));
    EXPECT_EQ(jpatcher_get_firstobject(p), a->object());
    EXPECT_EQ(jbox_get_nextobject(a->object()), b->object());
    view().press({5, 5});
    // The focus moves before the click arrives: b loses it, a gains it, and then a gets its
    // mousedown.
    EXPECT_EQ(take_log(), (std::vector<std::string>{"b focusgained", "b mousedown 5 5 0", "b focuslost",
                                                    "a focusgained", "a mousedown 5 5 0"}));
    ASSERT_FALSE(host().state_changes().empty());
    // Searched for instead of expected at a fixed place, as making the boxes may have recorded
    // changes of its own.
    bool moved = false;
    for (const auto& c : host().state_changes()) {
        moved = moved || (c.kind == StateChange::Kind::box_to_front && c.box == a);
    }
    EXPECT_TRUE(moved);
}

// A file lists the front-most box first: boxes read from it go behind the
// ones before them, a box made afterwards in front of all.
TEST_F(Patchers, BoxesReadFromAFileGoBehindAndALaterBoxInFront) {
    struct Made {
        const char* name;
        Placement at;
    };
    const Made made[] = {{"first", Placement::behind}, {"second", Placement::behind},
                         {"third", Placement::behind}, {"later", Placement::front}};
    std::vector<Box*> boxes;
    for (const Made& m : made) {
        // All four boxes get the same rectangle, so a press at 5, 5 hits them all and the order
        // alone decides who takes it.
        boxes.push_back(patcher().new_box("probe", {{"varname", {m.name}}, {"patching_rect", {0., 0., 20., 20.}}},
                                          m.at));
        ASSERT_NE(boxes.back(), nullptr);
    }
    // Each box placed behind goes to the end, giving first, second, third. The one placed in front
    // then goes ahead of them all.
    EXPECT_EQ(patcher().boxes(), (std::vector<Box*>{boxes[3], boxes[0], boxes[1], boxes[2]}));
    take_log();
    struct Press {
        const char* name;
        std::function<void()> before;
        const char* taker;
    };
    // The cases build on one another and must run in this order: the second deletes the front box,
    // and the third lifts "third" from the very back of those left.
    const Press presses[] = {
        {"the box made later", [] {}, "later"},
        {"the file's first box once the later one is deleted", [&] { patcher().delete_box(*boxes[3]); }, "first"},
        {"the file's last box brought to the front",
         [&] { object_method(boxes[2]->object(), gensym("bringtofront")); }, "third"},
    };
    for (const Press& c : presses) {
        SCOPED_TRACE(c.name);
        c.before();
        // Cleared after the change too, since deleting a box logs lines of its own.
        take_log();
        view().press({5, 5});
        view().release({5, 5});
        const auto log = take_log();
        EXPECT_NE(std::find(log.begin(), log.end(), std::string(c.taker) + " mousedown 5 5 0"), log.end());
    }
}

TEST_F(Patchers, DeletingABoxNotifiesItsWatchersAndFreesIt) {
    Box* target = place("t", {0, 0, 10, 10});
    Box* watcher = place("w", {20, 0, 10, 10});
    object_attach_byptr_register(watcher->object(), target->object(), gensym("box"));
    patcher().delete_box(*target);
    // The order matters: the watcher hears of it while the target still exists, and only then does
    // the target's own free method run.
    EXPECT_EQ(take_log(), (std::vector<std::string>{"w notify free", "t free"}));
    EXPECT_EQ(named("t"), nullptr);
    EXPECT_EQ(patcher().boxes(), std::vector<Box*>{watcher});
}

TEST_F(Patchers, SavingWritesTheClassRectNameAndSavedAttributesInOrder) {
    Box* b = place("s", {1, 2, 3, 4}, "probe", {{"l", {9}}, {"sym", {"x"}}});
    Dict saved = b->save();
    std::vector<std::string> keys;
    for (const auto& [k, v] : saved) {
        keys.push_back(k);
    }
    // Class, rectangle and name come first, then the saved attributes. The fixed positions read
    // below depend on this order: 1 is the rectangle, 4 is "l" and 7 is "sym".
    EXPECT_EQ(keys, (std::vector<std::string>{"maxclass", "patching_rect", "varname", "c", "l", "f32", "f64", "sym",
                                              "obj", "atom"}));
    // The rectangle was given in whole numbers but is saved as floats.
    EXPECT_EQ(saved[1].second, (Atoms{1.0, 2.0, 3.0, 4.0}));
    EXPECT_EQ(saved[4].second, Atoms{9});
    EXPECT_EQ(saved[7].second, Atoms{"x"});
    Box* unnamed = place("", {0, 0, 1, 1});
    // With the name left out the attributes move up by one, so the first of them sits at position
    // 2.
    EXPECT_EQ(unnamed->save()[2].first, "c") << "no varname without a name";
}

TEST_F(Patchers, AssistWritesIntoAnUnclearedBuffer) {
    Box* b = place("a", {0, 0, 10, 10});
    // The third argument is what the buffer holds before the call. The probe overwrites it for
    // outlet 0 and writes nothing for outlet 1, so there the earlier text comes back.
    EXPECT_EQ(b->assist(ASSIST_OUTLET, 0, "old"), "left");
    EXPECT_EQ(b->assist(ASSIST_OUTLET, 1, "untouched"), "untouched");
}

TEST_F(Patchers, TheValueInterfaceGoesThroughTheObjectsMethods) {
    register_probe({.name = "valued", .value = true});
    Box* v = place("v", {0, 0, 10, 10}, "valued");
    Box* none = place("n", {0, 0, 10, 10});
    EXPECT_EQ(v->value(), Atoms{0});
    t_atom five;
    atom_setlong(&five, 5);
    EXPECT_EQ(object_setvalueof(v->object(), 1, &five), MAX_ERR_NONE);
    EXPECT_EQ(v->value(), Atoms{5});
    t_host_long ac = 0;
    t_atom* av = nullptr;
    // A class without the value methods must answer with an error both ways, and value() then
    // reports no atoms.
    EXPECT_NE(object_getvalueof(none->object(), &ac, &av), MAX_ERR_NONE);
    EXPECT_NE(object_setvalueof(none->object(), 1, &five), MAX_ERR_NONE);
    EXPECT_TRUE(none->value().empty());
    // Reading a value hands out memory that the reader has to free, so a block still alive here
    // would mean that value() leaked it.
    EXPECT_EQ(host().live_memory_blocks(), 0u);
}

TEST_F(Patchers, ModulesLoadByClassNameFromTheSearchPath) {
    EXPECT_TRUE(host().load_class("recorder"));
    ASSERT_NE(host().class_info("recorder"), nullptr);
    EXPECT_EQ(host().class_info("recorder")->name_space, "box");
    EXPECT_TRUE(host().load_class("recorder")) << "once loaded, known";
    // A name that no module has, a path out of the search folder and a name with a leading dot are
    // all refused.
    EXPECT_FALSE(host().load_class("nosuch"));
    EXPECT_FALSE(host().load_class("../modules/recorder"));
    EXPECT_FALSE(host().load_class(".recorder"));
    EXPECT_NE(patcher().new_box("inert"), nullptr) << "a box loads its class when first needed";
}

// Writes the arguments as one log line, a space after each, so their order can be compared as
// text. The dictionary arrives as an object atom and is shown as <dict>.
void* arguments_new(t_symbol*, t_host_long argc, t_atom* argv) {
    std::string args;
    for (t_host_long i = 0; i < argc; ++i) {
        switch (atom_gettype(argv + i)) {
        case A_OBJ: args += "<dict> "; break;
        case A_LONG: args += std::to_string(atom_getlong(argv + i)) + " "; break;
        default: args += std::string(atom_getsym(argv + i)->s_name) + " "; break;
        }
    }
    probe_log().push_back(args);
    auto* x = (t_jbox*)object_alloc(looker_class);
    jbox_new(x, 0, argc, argv);
    return x;
}

TEST_F(Patchers, ObjectBoxesGetTheirCreationArgumentsBeforeTheDictionary) {
    // arguments_new allocates from looker_class, so pointing it here gives the object the class it
    // was registered with. SetUp sets it back for the next test.
    looker_class = register_box_class("arguments", arguments_new);
    ASSERT_NE(patcher().new_box("arguments", {{"text", {"arguments layer 3 @hidden 1"}}}), nullptr);
    ASSERT_NE(patcher().new_box("arguments"), nullptr);
    // The first word of the text is the class name and is dropped, and the words from "@hidden" on
    // are not passed as arguments. That leaves "layer 3", with the dictionary last. Without text
    // the dictionary is the sole argument.
    EXPECT_EQ(take_log(), (std::vector<std::string>{"layer 3 <dict> ", "<dict> "}));
}

}  // namespace
