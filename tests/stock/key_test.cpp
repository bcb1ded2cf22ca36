// key and keyup hear the whole keyboard, as the host's do: every key a
// person presses or lets go in a view, whichever box holds the focus.
#include "stock/flow_fixture.h"

namespace {

struct Stroke {
    bool up;
    int32_t keycode;
    int32_t modifiers;
    int32_t textchar;
};

struct KeyCase {
    const char* name;
    const char* object;
    std::vector<Stroke> strokes;
    std::vector<std::vector<std::string>> arrived;  // per outlet
};

const KeyCase key_cases[] = {
    {"key sends a press: character, key code, modifiers, both", "key", {{false, 0, 0, 'a'}},
     {{"int 97"}, {"int 0"}, {"int 0"}, {"int 0"}}},
    {"key leaves releases alone", "key", {{true, 0, 0, 'a'}}, {{}, {}, {}, {}}},
    {"keyup sends a release", "keyup", {{false, 1, 0, 's'}, {true, 1, 0, 's'}},
     {{"int 115"}, {"int 1"}, {"int 0"}, {"int 1"}}},
    {"the modifier bits, and above the key code in the fourth", "key", {{false, 3, 2 | 8, 'F'}},
     {{"int 70"}, {"int 3"}, {"int 10"}, {"int 655363"}}},
    {"a character beyond ASCII", "key", {{false, 40, 0, 0x00E9}}, {{"int 233"}, {"int 40"}, {"int 0"}, {"int 40"}}},
};

class KeyTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        host().on_unheard([this](const headless::Unheard& u) { unheard.push_back(u.detail); });
    }
    std::vector<std::string> unheard;

    void play(const std::vector<Stroke>& strokes) {
        for (const Stroke& s : strokes) {
            if (s.up) {
                view().keyup(s.keycode, s.modifiers, s.textchar);
            } else {
                view().key(s.keycode, s.modifiers, s.textchar);
            }
        }
    }
};

TEST_F(KeyTest, KeyAndKeyupSendWhatTheKeyboardGives) {
    for (const KeyCase& c : key_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& box = make(c.object);
        play(c.strokes);
        EXPECT_EQ(arrived(), c.arrived);
        patcher->delete_box(box);
    }
}

// The outlets fire right to left, and the box holding the focus has the key
// before them; without a focus the key is heard all the same, and not noted.
TEST_F(KeyTest, TheFocusedBoxHasTheKeyFirstAndKeyHearsItWithoutFocusToo) {
    headless::Box& key = make("key");
    headless::Box& focused = add_box_at("recorder", {10, 10, 50, 50});
    view().press({20, 20});
    view().release({20, 20});
    host().clear_logs();
    view().key(5, 0, 'g');
    EXPECT_EQ(in_order(), (std::vector<std::string>{"3: int 5", "2: int 0", "1: int 5", "0: int 103"}));
    ASSERT_FALSE(host().received().empty());
    EXPECT_EQ(host().received().front().box, &focused) << "the focused box first";
    EXPECT_EQ(host().received().front().method, "key");

    patcher->delete_box(focused);
    host().clear_logs();
    unheard.clear();
    view().keyup(5, 0, 'g');
    view().key(6, 0, 'h');
    EXPECT_EQ(arrived()[0], std::vector<std::string>{"int 104"});
    EXPECT_TRUE(unheard.empty()) << "key heard it";
    patcher->delete_box(key);
}

// Deleted, a key object hears no more; with none left a key without focus
// is noted as unheard again.
TEST_F(KeyTest, ADeletedKeyHearsNothing) {
    headless::Box& key = make("key");
    headless::Box& keyup = make("keyup");
    patcher->delete_box(key);
    patcher->delete_box(keyup);
    host().clear_logs();
    unheard.clear();
    view().key(1, 0, 'x');
    view().keyup(1, 0, 'x');
    EXPECT_TRUE(host().received().empty());
    EXPECT_EQ(unheard, (std::vector<std::string>{"key 1", "keyup 1"}));
}

// Every key object hears every key, in the order they were made, in every
// patcher.
TEST_F(KeyTest, EveryKeyObjectInEveryPatcherHearsEachKey) {
    headless::Box& first = make("key");
    headless::Box* first_sink = sinks[0];
    headless::Patcher& other = new_patcher();
    headless::Box* second = other.new_box("key", {{"text", headless::parse_atoms("key")}});
    ASSERT_NE(second, nullptr);
    headless::Box* second_sink = other.new_box("recorder", {});
    other.connect(*second, 0, *second_sink, 0);
    host().clear_logs();
    view().key(2, 0, 'q');
    std::vector<const headless::Box*> heard;
    for (const auto& r : host().received()) {
        if (r.box == first_sink || r.box == second_sink) {
            heard.push_back(r.box);
        }
    }
    EXPECT_EQ(heard, (std::vector<const headless::Box*>{first_sink, second_sink}));
    patcher->delete_box(first);
}

}  // namespace
