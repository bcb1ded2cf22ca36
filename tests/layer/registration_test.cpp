// The class as the host holds it after loading the module.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "host/max_types.h"
#include "layer/zelvane.h"
#include "support/host_fixture.h"

namespace {

using headless::AttrInfo;
using headless::ClassInfo;
using headless::Level;

// Argument forms are compared as whole vectors. A_CANT alone marks a method that a patch cannot
// send, A_GIMME one that receives its raw argument list, and the empty form a method that takes no
// arguments.
const std::vector<short> cant = {A_CANT};
const std::vector<short> gimme = {A_GIMME};
const std::vector<short> none = {};

// One row pairs a method name with its exact form; the row's position in the table is part of the
// expectation too.
struct MessageCase {
    const char* name;
    std::vector<short> form;
};

// Row i is compared with the i-th of these methods that the class registered, so a method moved in
// the module must move here as well. A method whose name has no row is filtered out before the
// comparison and goes unnoticed by it.
const MessageCase expected_messages[] = {
    {"notify", cant},          {"bang", none},
    {"assist", cant},          {"mousedown", cant},
    {"mousedrag", cant},       {"mouseup", cant},
    {"mouseenter", cant},      {"mouseleave", cant},
    {"mousemove", cant},       {"mousedoubleclick", cant},
    {"focusgained", cant},     {"focuslost", cant},
    {"mousedragdelta", cant},  {"key", cant},
    {"keyup", cant},           {"addtovalue", gimme},
    {"setvalue", gimme},       {"send", gimme},
    {"cursor", gimme},         {"cursor_patcher", gimme},
    {"cursor_all", gimme},     {"cursor_objects", gimme},
    {"cursor_target", gimme},  {"hidecursor", gimme},
    {"showcursor", gimme},     {"setcursorpos_targetbox", gimme},
    {"setcursorpos_box", gimme}, {"setcursorpos_patcher", gimme},
    {"setcursorpos_screen", gimme}, {"closemenu", none},
    {"putontop", gimme},       {"targetinfo", gimme},
};

// A null pointer means that the property must be absent, not that it is ignored: the properties
// are compared as a complete list. The texts of order and category are kept as strings because
// that is how they are compared.
struct AttrCase {
    const char* name;
    const char* type;
    size_t offset;
    const char* style;     // null: none
    const char* label;
    const char* category;  // null: none
    const char* order;     // null: none
    bool own_setter;
};

// Taking the offset from the struct field itself catches an attribute that has the right name but
// is bound to another field. It also lets fields move within t_zelvane without a change to the
// table.
#define AT(f) offsetof(t_zelvane, f)

// Rows stand in the order of registration, which is not the order given by the order property:
// ignorewheel has 34 and comes before draghide with 31. Rows of one category must stay together,
// because the translation test expects one category request at the end of each run of equal
// categories; a split group would be expected twice.
const AttrCase expected_attributes[] = {
    {"mode", "char", AT(mode), nullptr, "operation mode, set at object creation", nullptr, nullptr, false},
    {"target", "atom", AT(target_atom), "text", "scripting name of target object", nullptr, nullptr, true},
    {"pass_mouseup", "char", AT(pass_mouseup), "onoff", "to target object", "Pass", "3", false},
    {"pass_mousedown", "char", AT(pass_mousedown), "onoff", "to target object", "Pass", "4", false},
    {"pass_mousedrag", "char", AT(pass_mousedrag), "onoff", "or mousedragdelta to target object", "Pass", "5", false},
    {"pass_mouseenter", "char", AT(pass_mouseenter), "onoff", "to target object", "Pass", "6", false},
    {"pass_mouseleave", "char", AT(pass_mouseleave), "onoff", "to target object", "Pass", "7", false},
    {"pass_mousemove", "char", AT(pass_mousemove), "onoff", "to target object", "Pass", "8", false},
    {"pass_mousedoubleclick", "char", AT(pass_mousedoubleclick), "onoff", "to target object", "Pass", "9", false},
    {"pass_mousewheel", "char", AT(pass_mousewheel), "onoff", "to target object", "Pass", "10", false},
    {"pass_focusgained", "char", AT(pass_focusgained), "onoff", "to target object", "Pass", "11", false},
    {"pass_focuslost", "char", AT(pass_focuslost), "onoff", "to target object", "Pass", "12", false},
    {"pass_key", "char", AT(pass_key), "onoff", "to target object", "Pass", "14", false},
    {"pass_keyup", "char", AT(pass_keyup), "onoff", "to target object", "Pass", "15", false},
    {"out_mouseup", "char", AT(out_mouseup), "onoff", "to outlet", "Output", "16", false},
    {"out_mousedown", "char", AT(out_mousedown), "onoff", "to outlet", "Output", "17", false},
    {"out_mousedrag", "char", AT(out_mousedrag), "onoff", "to outlet", "Output", "18", false},
    {"out_mouseenter", "char", AT(out_mouseenter), "onoff", "to outlet", "Output", "19", false},
    {"out_mouseleave", "char", AT(out_mouseleave), "onoff", "to outlet", "Output", "20", false},
    {"out_mousemove", "char", AT(out_mousemove), "onoff", "to outlet", "Output", "21", false},
    {"out_mousedoubleclick", "char", AT(out_mousedoubleclick), "onoff", "to outlet", "Output", "22", false},
    {"out_mousewheel", "char", AT(out_mousewheel), "onoff", "to outlet", "Output", "23", false},
    {"out_focusgained", "char", AT(out_focusgained), "onoff", "to outlet", "Output", "24", false},
    {"out_focuslost", "char", AT(out_focuslost), "onoff", "to outlet", "Output", "25", false},
    {"out_mousedragdelta", "char", AT(out_mousedragdelta), "onoff", "to outlet", "Output", "26", false},
    {"out_key", "char", AT(out_key), "onoff", "to outlet", "Output", "27", false},
    {"out_keyup", "char", AT(out_keyup), "onoff", "to outlet", "Output", "28", false},
    {"ignorewheel", "char", AT(ignorewheel), "onoff", "ignore mousewheel input", "Options", "34", true},
    {"draghide", "char", AT(draghide), "onoff", "hide and freeze cursor while dragging", "Options", "31", true},
    {"dragdelta", "char", AT(dragdelta), "onoff", "pass mousedragdelta instead of mousedrag", "Options", "32", false},
    {"wheel_delta_clip", "char", AT(wheel_delta_clip), "onoff", "mouse wheel delta output reduced to -1 and 1",
     "Options", "35", false},
    {"force_shift_drag", "char", AT(force_shift_drag), "onoff", "simulate pressed shift key when dragging", "Options",
     "33", false},
};

#undef AT

// The class also carries attributes that are not in the table, such as patching_rect. This set is
// the filter that leaves those out of the ordered comparison.
std::set<std::string> own_attribute_names() {
    std::set<std::string> names;
    for (const auto& c : expected_attributes) {
        names.insert(c.name);
    }
    return names;
}

class Registration : public HostTest {
protected:
    // These checks are EXPECT because gtest's ASSERT macros return without a value, which a
    // function returning a reference does not allow. Tests that prepare translations must do so
    // before calling this, since the labels and categories are requested during the load.
    const ClassInfo& load() {
        EXPECT_TRUE(host().load_class("zelvane"));
        const ClassInfo* info = host().class_info("zelvane");
        EXPECT_NE(info, nullptr);
        return *info;
    }
};

TEST_F(Registration, ClassIsARegisteredBoxTakingItsDictionary) {
    const ClassInfo& info = load();
    EXPECT_EQ(info.name, "zelvane");
    EXPECT_EQ(info.name_space, "box");
    // The flag is tested by its bit, so further class flags do not disturb the check.
    EXPECT_TRUE(info.flags & CLASS_FLAG_NEWDICTIONARY);
    // The host allocates boxes by this size, so it has to cover the whole struct. The cast to long
    // keeps the comparison between signed values.
    EXPECT_EQ(info.instance_size, (long)sizeof(t_zelvane));
}

TEST_F(Registration, MessagesInTableOrderWithTheirForms) {
    const ClassInfo& info = load();
    std::set<std::string> ours;
    for (const auto& m : expected_messages) {
        ours.insert(m.name);
    }
    std::vector<headless::MethodInfo> seen;
    for (const auto& m : info.methods) {
        // Filtering keeps the registration order of the methods that remain, which is what the
        // comparison by position below depends on.
        if (ours.count(m.name)) {
            seen.push_back(m);
        }
    }
    // The sizes must agree before the loop, which uses one index for both lists. It also catches
    // duplicates: the table has 32 rows, so registering send twice would give 33 entries here.
    ASSERT_EQ(seen.size(), std::size(expected_messages));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].name, expected_messages[i].name) << "position " << i;
        EXPECT_EQ(seen[i].form, expected_messages[i].form) << expected_messages[i].name;
    }
}

TEST_F(Registration, ClassHasNoWheelHandler) {
    const ClassInfo& info = load();
    // The table test skips names it does not know, so an added mousewheel method would pass there.
    // Its absence from the class therefore needs a check of its own.
    EXPECT_EQ(info.method("mousewheel"), nullptr);
}

TEST_F(Registration, AttributesInTableOrderWithTheirPresentation) {
    const ClassInfo& info = load();
    const auto ours = own_attribute_names();
    // Pointers into info.attributes avoid copying the property lists. They hold as long as the
    // class's list is not changed, and nothing in this test does so after the load.
    std::vector<const AttrInfo*> seen;
    for (const auto& a : info.attributes) {
        if (ours.count(a.name)) {
            seen.push_back(&a);
        }
    }
    // A fatal check, because the loop reads expected_attributes with indices taken from seen.
    ASSERT_EQ(seen.size(), std::size(expected_attributes));
    for (size_t i = 0; i < seen.size(); ++i) {
        const AttrCase& want = expected_attributes[i];
        const AttrInfo& got = *seen[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.name, want.name) << "position " << i;
        EXPECT_EQ(got.type, want.type);
        EXPECT_EQ(got.offset, (long)want.offset);
        // The table knows two types: an atom attribute occupies a whole t_atom, and a char
        // attribute occupies one byte.
        EXPECT_EQ(got.size, std::string(want.type) == "atom" ? (long)sizeof(t_atom) : 1L);
        EXPECT_FALSE(got.custom_getter);
        // Both directions count: target, ignorewheel and draghide must have a setter of their own,
        // and the other rows must not have one.
        EXPECT_EQ(got.custom_setter, want.own_setter);

        // Properties as the inspector would read them, in the order set.
        std::vector<std::pair<std::string, std::string>> props;
        for (const auto& p : got.properties) {
            props.emplace_back(p.name, p.value);
        }
        // The expected list is built in the order in which the properties have to be set. For
        // mode, which has neither style, category nor order, it is label, save; for target it is
        // style, label, save; for pass_key it is style, label, save, category, order.
        std::vector<std::pair<std::string, std::string>> want_props;
        if (want.style) {
            want_props.emplace_back("style", want.style);
        }
        want_props.emplace_back("label", want.label);
        want_props.emplace_back("save", "1");
        if (want.category) {
            want_props.emplace_back("category", want.category);
        }
        if (want.order) {
            want_props.emplace_back("order", want.order);
        }
        // Comparing whole lists also rejects an additional property or one that was set twice.
        EXPECT_EQ(props, want_props);

        // The list above holds names and values without types, so the types are checked apart. A
        // property that is absent is passed over here, because the comparison above has already
        // decided whether it should exist.
        for (const char* typed : {"style", "label", "category"}) {
            if (const auto* p = got.property(typed)) {
                EXPECT_EQ(p->type, "symbol") << typed;
            }
        }
        for (const char* typed : {"save", "order"}) {
            if (const auto* p = got.property(typed)) {
                EXPECT_EQ(p->type, "long") << typed;
            }
        }
    }
}

// Categories go on a group once its last member exists, order numbers after
// every attribute: the translation requests show where each was set.
TEST_F(Registration, OnlyLabelsAndCategoriesAreTranslatedInPlace) {
    // The returned class is not needed, as the test reads the requests that the host recorded
    // while loading.
    load();
    std::vector<std::string> want;
    const char* previous_category = nullptr;
    for (const auto& a : expected_attributes) {
        // A group's category is expected once the next row no longer belongs to it. From out_keyup
        // to ignorewheel this gives label "to outlet", category "Output", label "ignore mousewheel
        // input". After mode and target nothing is added, since they have no category. Converting
        // to std::string compares the texts instead of the pointers.
        if (previous_category && (!a.category || std::string(a.category) != previous_category)) {
            want.push_back(std::string("category ") + previous_category);
        }
        want.push_back(std::string("label ") + a.label);
        previous_category = a.category;
    }
    // No row follows the last group, so its category is added after the loop. The pointer is not
    // null here because the table ends with a row in Options.
    want.push_back(std::string("category ") + previous_category);

    std::vector<std::string> got;
    for (const auto& [call, text] : host().translation_requests()) {
        // Requests made through str_tr count as categories and the others as labels. A style, name
        // or order number sent for translation would thus appear as an extra entry and fail the
        // comparison.
        const bool is_category = call == "str_tr";
        std::string entry = std::string(is_category ? "category " : "label ") + text;
        // One request per member or one per group are both fine.
        if (is_category && !got.empty() && got.back() == entry) {
            continue;
        }
        got.push_back(entry);
    }
    EXPECT_EQ(got, want);
}

TEST_F(Registration, TranslatedTextsReachTheInspector) {
    // Translations have to be in place before the load, because the class stores the translated
    // text in its properties at that time.
    host().set_translation("to outlet", "zum Ausgang");
    host().set_translation("ignore mousewheel input", "Mausrad nicht beachten");
    host().set_translation("Pass", "Durchlassen");
    host().set_translation("Options", "Optionen");
    // Neither styles nor names are translated.
    host().set_translation("onoff", "anaus");
    host().set_translation("zelvane", "schildkroete");
    const ClassInfo& info = load();
    EXPECT_EQ(info.name, "zelvane");

    struct Case {
        const char* attr;
        const char* property;
        const char* value;
    };
    // The cases mix texts that have a translation with texts that have none. "Output" was given no
    // translation and must come through unchanged, while "onoff" was given one that must not be
    // used.
    const Case cases[] = {
        {"out_keyup", "label", "zum Ausgang"},
        {"out_keyup", "category", "Output"},
        {"ignorewheel", "label", "Mausrad nicht beachten"},
        {"ignorewheel", "category", "Optionen"},
        {"pass_key", "category", "Durchlassen"},
        {"pass_key", "label", "to target object"},
        {"pass_key", "style", "onoff"},
    };
    for (const auto& c : cases) {
        const AttrInfo* a = info.attribute(c.attr);
        ASSERT_NE(a, nullptr) << c.attr;
        const auto* p = a->property(c.property);
        ASSERT_NE(p, nullptr) << c.attr << " " << c.property;
        EXPECT_EQ(p->value, c.value) << c.attr << " " << c.property;
    }
    // The banner keeps the class name as it is although a translation for it exists.
    EXPECT_EQ(console_texts(Level::post), std::vector<std::string>{"zelvane 2023/09/23 https://zelvane.example"});
}

TEST_F(Registration, BannerIsOneLineWithoutSender) {
    load();
    // This counts lines of any level, so a warning or error during the load fails here as well. It
    // is fatal because front() may not be called on an empty console.
    ASSERT_EQ(host().console().size(), 1u);
    const auto& line = host().console().front();
    EXPECT_EQ(line.level, Level::post);
    EXPECT_EQ(line.sender, "");
    EXPECT_EQ(line.text, "zelvane 2023/09/23 https://zelvane.example");
}

TEST_F(Registration, NewBoxTakesTheDefaultSize) {
    const ClassInfo& info = load();
    const AttrInfo* rect = info.attribute("patching_rect");
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(rect->property("default"), nullptr);
    // The default has to be stored with the attribute's own type.
    EXPECT_EQ(rect->property("default")->type, rect->type);

    auto& patcher = new_patcher();
    headless::Box* plain = patcher.new_box("zelvane");
    ASSERT_NE(plain, nullptr);
    // The box was created without a patching_rect, so its size of 50 by 30 can come from nowhere
    // but the default.
    EXPECT_EQ(plain->rect(), (headless::Rect{0, 0, 50, 30}));

    headless::Box* placed = patcher.new_box("zelvane", {{"patching_rect", {10.0, 20.0, 70.0, 80.0}}});
    ASSERT_NE(placed, nullptr);
    // A given rectangle replaces the default in full: 10, 20, 70, 80 arrive as the same four
    // numbers.
    EXPECT_EQ(placed->rect(), (headless::Rect{10, 20, 70, 80}));
    host().idle();
}

TEST_F(Registration, EveryAttributeIsSaved) {
    auto& patcher = new_patcher();
    // Only two attributes are given, so the check of the saved keys also covers those that were
    // left at their initial values.
    headless::Box* layer = patcher.new_box("zelvane", {{"target", {"knob"}}, {"mode", {1}}});
    ASSERT_NE(layer, nullptr);
    host().idle();
    std::set<std::string> saved;
    for (const auto& [key, value] : layer->save()) {
        saved.insert(key);
    }
    for (const auto& a : expected_attributes) {
        EXPECT_TRUE(saved.count(a.name)) << a.name;
    }
    // The values survive a save: a box made from it is the same layer.
    for (const auto& [key, value] : layer->save()) {
        // These comparisons run only if the key turns up. The loop above has already required it,
        // since target and mode are both rows of the table.
        if (key == "target") {
            EXPECT_EQ(value, headless::Atoms{"knob"});
        }
        if (key == "mode") {
            EXPECT_EQ(value, headless::Atoms{1});
        }
    }
}

}  // namespace
