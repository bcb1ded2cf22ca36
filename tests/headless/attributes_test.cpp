// Attributes: the default accessors at their exact widths, accessors
// installed through "setmethod", properties, defaults, and the order in which
// a dictionary is applied.
#include <cstddef>
#include <cstring>

#include "headless/plain.h"
#include "headless/probe.h"

using namespace headless;

namespace {

// A box whose own attribute has a "default" and a setter that keeps a
// mirror field in step, as a real object keeps derived state.
struct t_gauge {
    t_jbox box;
    // Written directly by gauge_new and afterwards by gauge_set_level; a null getter leaves
    // reading it to the default accessor.
    t_atom_long level;
    // Equals level after the constructor and after each setter call. A write that went straight
    // into level would leave this field behind, and that is how the tests notice one.
    t_atom_long mirror;
    // Counts setter calls that carried a value, so 0 means that the dictionary brought nothing to
    // the setter.
    t_host_long sets;
};

// Set by register_gauge and read by gauge_new, so the class must be registered before a box is
// made.
t_class* gauge_class = nullptr;

// Takes the first atom and ignores the rest. An empty argument list changes nothing and is not
// counted, yet still returns MAX_ERR_NONE.
t_max_err gauge_set_level(t_gauge* x, t_object*, t_host_long argc, t_atom* argv) {
    if (argc > 0) {
        x->level = atom_getlong(argv);
        x->mirror = x->level;
        ++x->sets;
    }
    return MAX_ERR_NONE;
}

// Builds in three steps: the constructor's own values, the box part, then the dictionary. With a
// saved level of 7 the last step calls gauge_set_level, so level and mirror go from 5 to 7 and
// sets from 0 to 1.
void* gauge_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_dictionary* d = object_dictionaryarg(argc, argv);
    auto* x = (t_gauge*)object_alloc(gauge_class);
    // These writes do not pass through the setter, so mirror has to be set by hand as well. The 5
    // differs from the 42 registered as the default, which lets a test tell which of the two a box
    // ended up with.
    x->level = 5;
    x->mirror = 5;
    x->sets = 0;
    jbox_new(&x->box, 0, argc, argv);
    x->box.b_firstin = &x->box.b_ob;
    jbox_ready(&x->box);
    // Comes last because the setter writes the fields initialised above; run earlier, its results
    // would be overwritten. With no dictionary the constructor's values stand.
    if (d) {
        attr_dictionary_process(x, d);
    }
    return x;
}

void gauge_free(t_gauge* x) {
    jbox_free(&x->box);
}

// The attributes and their defaults are put on the class before class_register. jbox_initclass has
// to come before the patching_rect lines, since it adds that attribute.
void register_gauge() {
    t_class* c = class_new("gauge", as_method(gauge_new), as_method(gauge_free), (t_host_long)sizeof(t_gauge), nullptr,
                           A_GIMME, 0);
    c->c_flags |= CLASS_FLAG_NEWDICTIONARY;
    jbox_initclass(c, 0);
    // The getter is null and the setter is our own: reads use the default accessor at this offset,
    // writes go through gauge_set_level.
    class_addattr(c, attr_offset_new("level", gensym("long"), 0, nullptr, as_method(gauge_set_level),
                                     (t_host_long)offsetof(t_gauge, level)));
    class_attr_addattr_parse(c, "level", "default", gensym("long"), 0, "42");
    // The attribute is asked for its own type, so the default is parsed in the type the host
    // registered. The text gives x 1, y 2, width 60 and height 20.
    auto* rect = (t_object*)class_attr_get(c, gensym("patching_rect"));
    class_attr_addattr_parse(c, "patching_rect", "default", (t_symbol*)object_method(rect, gensym("gettype")), 0,
                             "1. 2. 60. 20.");
    class_register(gensym("box"), c);
    gauge_class = c;
}

class Attributes : public ProbeTest {
protected:
    // The cast is unchecked: the box must belong to a class whose record is a t_probe, which a
    // gauge box is not.
    t_probe* probe(Box* b) { return (t_probe*)b->object(); }
    // Writes a known nonzero pattern over the four bytes of each guard, so that a write spilling
    // out of a field onto a guard shows, even one that spills zeros. The length must match the
    // loop in guards_intact.
    void fill_guards(t_probe* x) {
        for (char* g : {x->guard0, x->guard1, x->guard2, x->guard3, x->guard4, x->guard5}) {
            std::memset(g, 0x5A, 4);
        }
    }
    bool guards_intact(t_probe* x) {
        for (char* g : {x->guard0, x->guard1, x->guard2, x->guard3, x->guard4, x->guard5}) {
            for (int i = 0; i < 4; ++i) {
                // 0x5A is 90, which fits a signed char, so the comparison holds whether or not
                // plain char is signed on the platform.
                if (g[i] != 0x5A) {
                    return false;
                }
            }
        }
        return true;
    }
};

// The rows share one box and nothing is reset between them, so their order matters: the checks
// after the loop expect what the last row for each attribute left behind, such as -2 in l.
TEST_F(Attributes, DefaultAccessorsTouchExactlyTheFieldsWidth) {
    Box* b = place("a", {0, 0, 10, 10});
    t_probe* x = probe(b);
    fill_guards(x);
    // Written straight into the record so that the first row, which sends no argument, has a
    // nonzero value to keep.
    x->c = 5;
    struct Case {
        const char* name;
        const char* attr;
        Atoms sent;
        Atoms read;
    };
    // 257 is 0x101, whose low byte is 1; 255 is 0xFF, which a signed char reads as -1. Floats are
    // cut toward zero, so -2.9 gives -2 and not -3. 5000000000 does not fit in 32 bits. 2.5 is
    // exact in a float32, while 0.1 is not, so only a full float64 gives it back equal.
    const Case cases[] = {
        {"char with no argument stays", "c", {}, {5}},
        {"char keeps the low 8 bits", "c", {257}, {1}},
        {"char reads back signed", "c", {255}, {-1}},
        {"char of a float truncates", "c", {3.9}, {3}},
        {"long holds 64 bits", "l", {5000000000LL}, {5000000000LL}},
        {"long of a float truncates", "l", {-2.9}, {-2}},
        {"float32 is four bytes", "f32", {2.5}, {2.5}},
        {"float64 is eight bytes", "f64", {0.1}, {0.1}},
        {"symbol", "sym", {"foo"}, {"foo"}},
        {"atom keeps the atom as given", "atom", {"bar"}, {"bar"}},
        {"atom keeps a float", "atom", {1.5}, {1.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->send(c.attr, c.sent);
        EXPECT_EQ(b->attr(c.attr), c.read);
        EXPECT_TRUE(guards_intact(x));
    }
    // Reads the fields directly, so a setter and a getter that were wrong in the same way could
    // not cancel each other out.
    EXPECT_EQ(x->l, -2);
    EXPECT_EQ(x->f32, 2.5f);
    EXPECT_EQ(std::string(x->sym->s_name), "foo");
    EXPECT_EQ(x->atom.a_type, A_FLOAT);
    EXPECT_TRUE(console_texts(Level::error).empty());
    EXPECT_EQ(host().live_memory_blocks(), 0u) << "the getter's atoms were given back";
}

// Stores twice the argument, so a result shows whether this setter or the default one ran: sending
// 5 leaves 10. An empty argument list stores -1. The name is asked of the attribute passed in,
// which shows that the host hands over the right one.
t_max_err doubling_setter(t_probe* x, t_object* attr, t_host_long ac, t_atom* av) {
    auto* name = (t_symbol*)object_method(attr, gensym("getname"));
    probe_log().push_back(std::string("setter ") + name->s_name);
    x->l = ac ? 2 * atom_getlong(av) : -1;
    return MAX_ERR_NONE;
}

TEST_F(Attributes, SetmethodInstallsASetterAndANullGetterKeepsTheDefault) {
    t_class* c = register_probe({.name = "custom"});
    auto* attr = (t_object*)class_attr_get(c, gensym("l"));
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(object_method(attr, gensym("gettype")), gensym("long"));
    EXPECT_EQ(object_method(attr, gensym("getname")), gensym("l"));
    // A null method must leave the default getter working; the read of 10 further down depends on
    // it.
    object_method(attr, gensym("setmethod"), gensym("get"), nullptr);
    // The detour through void (*)() avoids the warning some compilers give for a direct cast
    // between unrelated function types.
    object_method(attr, gensym("setmethod"), gensym("set"),
                  reinterpret_cast<method>(reinterpret_cast<void (*)()>(doubling_setter)));

    // The saved 4 becomes 8 in the field; the message after it replaces that with 2 * 5 = 10.
    Box* b = place("a", {0, 0, 10, 10}, "custom", {{"l", {4}}});
    EXPECT_EQ(take_log(), std::vector<std::string>{"setter l"}) << "the dictionary goes through the setter";
    b->send("l", {5});
    EXPECT_EQ(b->attr("l"), Atoms{10});
    const AttrInfo* info = host().class_info("custom")->attribute("l");
    EXPECT_TRUE(info->custom_setter);
    EXPECT_FALSE(info->custom_getter);
}

// The properties of l are collected as one string each, so a single comparison covers order, value
// and type. "save" leads the list although this test does not add it: register_probe has already
// done so. The second "label" replaces the value where it stands and does not move to the end.
TEST_F(Attributes, PropertiesReadBackInDefinitionOrder) {
    t_class* c = register_probe({.name = "props"});
    class_attr_addattr_format(c, "l", "label", gensym("symbol"), 0, "s", gensym("a label"));
    class_attr_addattr_parse(c, "l", "order", gensym("long"), 0, "3");
    // Each letter of "lid" fixes the type read from the variable arguments: a t_atom_long, an int
    // and a double. Hence the cast on 7, since a plain int would not match the l.
    class_attr_addattr_format(c, "l", "style", gensym("symbol"), 0, "lid", (t_atom_long)7, 8, 0.5);
    class_attr_addattr_format(c, "l", "label", gensym("symbol"), 0, "s", gensym("renamed"));
    EXPECT_EQ(class_attr_addattr_parse(c, "nosuch", "order", gensym("long"), 0, "1"), MAX_ERR_GENERIC);

    const AttrInfo* info = host().class_info("props")->attribute("l");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> seen;
    for (const AttrProperty& p : info->properties) {
        seen.push_back(p.name + "=" + p.value + ":" + p.type);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"save=1:long", "label=renamed:symbol", "order=3:long",
                                              "style=7 8 0.5:symbol"}));
    EXPECT_EQ(info->property("missing"), nullptr);
}

// The two defaults behave differently. The box attribute patching_rect takes its default when the
// key is absent, while l, the class's own, stays at 0 despite its default of 42. A key that is
// present wins for both.
TEST_F(Attributes, ADefaultIsWhatABoxGetsWithoutTheKey) {
    t_class* c = register_probe({.name = "defaults"});
    class_attr_addattr_parse(c, "l", "default", gensym("long"), 0, "42");
    auto* rect = (t_object*)class_attr_get(c, gensym("patching_rect"));
    auto* type = (t_symbol*)object_method(rect, gensym("gettype"));
    class_attr_addattr_parse(c, "patching_rect", "default", type, 0, "0. 0. 50. 30.");

    Box* plain = patcher().new_box("defaults");
    EXPECT_EQ(plain->attr("l"), Atoms{0}) << "the class's own attribute keeps what the constructor wrote";
    EXPECT_EQ(plain->rect(), (Rect{0, 0, 50, 30}));
    Box* given = place("g", {5, 6, 7, 8}, "defaults", {{"l", {7}}});
    EXPECT_EQ(given->attr("l"), Atoms{7});
    EXPECT_EQ(given->rect(), (Rect{5, 6, 7, 8}));
}

// jbox_new fills in only the box attributes it added; the class's own are
// set by the object, through its setter, from what the dictionary holds.
TEST_F(Attributes, BoxCreationNeverBypassesAClassSetter) {
    register_gauge();
    struct Case {
        const char* what;
        Dict saved;
        t_atom_long level;
        // Tells a value the setter wrote from one that was merely there already, which level alone
        // could not show.
        t_host_long sets;
        Rect rect;
    };
    // 42, the registered default of level, appears in no row: a box without a saved level must
    // keep the 5. The last row saves only a rect, so the setter must not run there either.
    const Case cases[] = {
        {"nothing saved: the constructor's value, the box default rect", {}, 5, 0, {1, 2, 60, 20}},
        {"a saved level goes through the setter", {{"level", {7}}}, 7, 1, {1, 2, 60, 20}},
        {"a saved rect wins over the default", {{"patching_rect", {3.0, 4.0, 5.0, 6.0}}}, 5, 0, {3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new box, so sets starts from 0 and the expected counts do not add up.
        Box* b = patcher().new_box("gauge", c.saved);
        ASSERT_NE(b, nullptr);
        auto* x = (t_gauge*)b->object();
        EXPECT_EQ(x->level, c.level);
        EXPECT_EQ(x->mirror, x->level) << "the setter's derived state agrees with the field";
        EXPECT_EQ(x->sets, c.sets);
        EXPECT_EQ(b->rect(), c.rect);
    }
}

TEST_F(Attributes, TheBoxAttributesComeFirstAndTheRegistrationReadsBack) {
    const ClassInfo* info = host().class_info("probe");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name_space, "box");
    EXPECT_TRUE(info->flags & CLASS_FLAG_NEWDICTIONARY);
    struct Expect {
        const char* name;
        const char* type;
        t_host_long size;
    };
    // The first seven rows come from the box, the rest from the probe class. Sizes are in bytes: a
    // rect is four float64 values, 4 * 8 = 32, and symbols and objects are 8-byte pointers. The
    // list is complete, so an attribute added to the probe needs a row here, in the order of its
    // definition.
    const Expect expected[] = {
        {"patching_rect", "float64", 32}, {"presentation_rect", "float64", 32}, {"varname", "symbol", 8},
        {"hidden", "char", 1},            {"presentation", "char", 1},          {"ignoreclick", "char", 1},
        {"background", "char", 1},        {"c", "char", 1},                     {"l", "long", 8},
        {"f32", "float32", 4},            {"f64", "float64", 8},                {"sym", "symbol", 8},
        {"obj", "object", 8},             {"atom", "atom", 16},
    };
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(info->attributes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(info->attributes[i].name, expected[i].name);
        EXPECT_EQ(info->attributes[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(info->attributes[i].size, expected[i].size) << expected[i].name;
    }
    EXPECT_NE(info->attribute("patching_rect")->property("save"), nullptr);
    EXPECT_EQ(info->attribute("varname")->property("save"), nullptr);
    EXPECT_EQ(info->method("mousedown")->form, std::vector<short>{A_CANT});
    EXPECT_EQ(info->method("pair")->form, (std::vector<short>{A_LONG, A_FLOAT}));
    EXPECT_TRUE(info->method("bang")->form.empty());
    EXPECT_EQ(info->methods.front().name, "mousedown") << "in order of addition";
}

// Logs the value but stores nothing, so only the log shows what was applied. An empty argument
// list is logged as -1.
t_max_err logging_setter(t_probe*, t_object* attr, t_host_long ac, t_atom* av) {
    auto* name = (t_symbol*)object_method(attr, gensym("getname"));
    probe_log().push_back(std::string(name->s_name) + " " + std::to_string(ac ? atom_getlong(av) : -1));
    return MAX_ERR_NONE;
}

// The keys are given as nosuch, l, c but applied as c, l, the order of definition. nosuch matches
// no attribute and reaches no setter. The 9 for f64 comes from the append option of
// register_probe, since the dictionary given here has no such key.
TEST_F(Attributes, ADictionaryIsAppliedInDefinitionOrderWithAppendedKeys) {
    t_class* c = register_probe({.name = "ordered", .append = "f64"});
    // One setter serves all three attributes, so their calls land in a single log whose sequence
    // can be compared.
    for (const char* name : {"c", "l", "f64"}) {
        object_method(class_attr_get(c, gensym(name)), gensym("setmethod"), gensym("set"),
                      reinterpret_cast<method>(reinterpret_cast<void (*)()>(logging_setter)));
    }
    Box* b = place("", {0, 0, 10, 10}, "ordered", {{"nosuch", {1}}, {"l", {2}}, {"c", {3}}});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(take_log(), (std::vector<std::string>{"c 3", "l 2", "f64 9"}));
    Dict kept = b->dictionary();
    // front and back are undefined on an empty container, so the test has to end here if nothing
    // was kept.
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front().first, "maxclass");
    EXPECT_EQ(kept.back(), (std::pair<std::string, Atoms>{"f64", {9}})) << "the appended key stays";
}

// Both ways in, the message and set_attr, must be ignored without an error. They send different
// values, 7 and 8, so a failure shows which one got through. Enabling the attribute again makes
// the same message work.
TEST_F(Attributes, ADisabledAttributeIgnoresMessages) {
    Box* b = place("a", {0, 0, 10, 10});
    b->send("c", {4});
    ASSERT_EQ(object_attr_setdisabled(b->object(), gensym("c"), 1), MAX_ERR_NONE);
    b->send("c", {7});
    b->set_attr("c", {8});
    EXPECT_EQ(b->attr("c"), Atoms{4});
    EXPECT_TRUE(console_texts(Level::error).empty());
    object_attr_setdisabled(b->object(), gensym("c"), 0);
    b->send("c", {7});
    EXPECT_EQ(b->attr("c"), Atoms{7});
}

}  // namespace

namespace {

// An attribute's field must lie in the object's own part of its record:
// past the header the host owns (the whole box header for a UI class) and
// inside the instance's size.
TEST_F(Attributes, RegistrationRefusesAFieldOutsideTheObjectsOwnBytes) {
    struct Case {
        const char* name;
        bool ui;
        // The whole instance size, header included, as class_new takes it.
        t_host_long size;
        t_host_long offset;
        const char* type;
        bool accepted;
    };
    const t_host_long header = (t_host_long)sizeof(t_object);
    const t_host_long box = (t_host_long)sizeof(t_jbox);
    // With a size of header + 16, an 8-byte field at header + 8 ends exactly at the limit and is
    // accepted; at header + 12 it would end at header + 20 and is refused. For a UI class the
    // lower limit moves up to sizeof(t_jbox), so 128 and 136 are refused as part of the box
    // header.
    const Case cases[] = {
        {"first field after the header", false, header + 16, header, "long", true},
        {"last field ending at the size", false, header + 16, header + 8, "float64", true},
        {"inside the object header", false, header + 16, header - 8, "long", false},
        {"running past the size", false, header + 16, header + 12, "long", false},
        {"a rectangle running past the size", false, header + 16, header, "rect", false},
        {"a negative offset", false, header + 16, -8, "char", false},
        {"first field after the box header", true, box + 16, box, "long", true},
        {"where a short box header would end", true, box + 16, 136, "char", false},
        {"the first-inlet field of the box header", true, box + 16, 128, "long", false},
        {"running past a box's size", true, box + 16, box + 12, "long", false},
    };
    expect_violation("attribute-outside-record");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The subtraction gives the row's index, so each class has a name of its own. It works
        // only while c is a reference into cases; a copy would have an unrelated address.
        std::string name = std::string("fields") + std::to_string(&c - cases);
        t_class* cls = class_new(name.c_str(), nullptr, nullptr, c.size, nullptr, 0, 0);
        if (c.ui) {
            // Called before the attribute is added. It makes this a box class, for which the whole
            // t_jbox counts as the host's header.
            jbox_initclass(cls, 0);
        }
        class_addattr(cls, attr_offset_new("field", gensym(c.type), 0, nullptr, nullptr, c.offset));
        // Counted after class_addattr, so the one new violation must come from class_register,
        // where the bounds are checked.
        size_t before = host().violations().size();
        t_max_err err = class_register(gensym("box"), cls);
        EXPECT_EQ(err == MAX_ERR_NONE, c.accepted);
        // class_info gives an entry for a refused class as well; its empty name space marks it as
        // unregistered.
        EXPECT_EQ(host().class_info(name)->name_space, c.accepted ? "box" : "") << "a refused class is not registered";
        ASSERT_EQ(host().violations().size(), before + (c.accepted ? 0 : 1));
        if (!c.accepted) {
            EXPECT_EQ(host().violations().back().kind, "attribute-outside-record");
            EXPECT_NE(host().violations().back().detail.find("\"field\""), std::string::npos);
        }
    }
}

}  // namespace
