/*
 * Checks which boxes and views receive a cursor when a layer is sent the cursor messages, and what
 * the hide and show messages do to the display counter. Most checks take a snapshot of the layer,
 * the target and three views and compare it whole, so a cursor that lands in a wrong place fails
 * as surely as a missing one. Image cursors are also checked for surfaces left alive, after
 * success and after refusal. Each scene has to be settled before messages are sent, so that the
 * target is bound and the creation logs are gone.
 */
#include <filesystem>
#include <fstream>
#include <optional>

#include "commands/commands_fixture.h"

using headless::Atoms;
using headless::Cursor;

namespace {

Cursor standard(long type) {
    Cursor c;
    c.kind = Cursor::Kind::Standard;
    c.type = type;
    return c;
}

Cursor image(int width, int height, int hot_x, int hot_y) {
    Cursor c;
    c.kind = Cursor::Kind::Image;
    c.hot_x = hot_x;
    c.hot_y = hot_y;
    c.image_width = width;
    c.image_height = height;
    return c;
}

// What a box or view that has been given no cursor must compare equal to.
const Cursor unset;
const Cursor cross = image(16, 16, 0, 0);  // examples/cursor_cross.png

// Where the cursor landed: each view and each box of the scene.
struct Seen {
    // The order matters: seen() and the case table fill these by position.
    Cursor layer, target, view0, view1, view2;
    // Compares all five cursors, so Seen{} stands for a message that changed nothing.
    friend bool operator==(const Seen&, const Seen&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a readable snapshot when
// a comparison fails.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "layer ";
    headless::PrintTo(s.layer, os);
    *os << " target ";
    headless::PrintTo(s.target, os);
    *os << " views ";
    headless::PrintTo(s.view0, os);
    headless::PrintTo(s.view1, os);
    headless::PrintTo(s.view2, os);
}

class CursorTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        // A file that is found on the search path but is no image.
        scratch = std::filesystem::temp_directory_path() /
                  ("zelvane_cursor_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(scratch);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the host looks for the file.
        std::ofstream(scratch / "not_an_image.png") << "plain text, not a picture\n";
        host().add_search_path(scratch);
    }
    void TearDown() override {
        // The base is torn down before the directory on the host's search path is deleted.
        CommandsTest::TearDown();
        std::filesystem::remove_all(scratch);
    }

    // A fresh patcher with three views, a target and a layer bound to it.
    void build() {
        // Each call replaces the three pointers with a new scene whose cursors are all unset.
        // Three views let a test tell the first, a numbered and an untouched view apart.
        patcher = &new_patcher({.name = "cursors", .in_live = false, .views = 3});
        target = &add_box(*patcher, "recorder", "knob");
        layer = &add_layer(*patcher, "knob");
        settle();
    }
    Seen seen() const {
        return {layer->cursor(), target->cursor(), patcher->view(0)->cursor(), patcher->view(1)->cursor(),
                patcher->view(2)->cursor()};
    }

    std::filesystem::path scratch;
    headless::Patcher* patcher = nullptr;
    headless::Box* target = nullptr;
    headless::Box* layer = nullptr;
};

struct CursorCase {
    const char* name;
    const char* message;
    Atoms args;
    Seen expected;
    const char* error;  // null: none
};

// The view number is the fourth argument, after two places that hold the hot spot for an image:
// {"cursor_cross.png", 1, 2, 2} puts hot spot 1, 2 in view 2. Without a fourth argument the first
// view is used, so {3, 2} sets type 3 in view 0. A hot spot needs both numbers; x alone leaves it
// at 0, 0. An empty snapshot means nothing may change: the file is checked first, then the view,
// and only then is any box touched.
const CursorCase cursor_cases[] = {
    {"standard cursor on the layer", "cursor", {4}, {standard(4), unset, unset, unset, unset}, nullptr},
    {"no arguments do nothing", "cursor", {}, {}, nullptr},
    {"on the target", "cursor_target", {5}, {unset, standard(5), unset, unset, unset}, nullptr},
    {"on the first view", "cursor_patcher", {3}, {unset, unset, standard(3), unset, unset}, nullptr},
    {"view number at position 3", "cursor_patcher", {3, 0, 0, 2}, {unset, unset, unset, unset, standard(3)},
     nullptr},
    {"position 1 is no view number", "cursor_patcher", {3, 2}, {unset, unset, standard(3), unset, unset}, nullptr},
    {"a view that does not exist", "cursor_patcher", {3, 0, 0, 9}, {}, "problem getting the patcherview"},
    {"every box", "cursor_objects", {6}, {standard(6), standard(6), unset, unset, unset}, nullptr},
    {"the view and every box", "cursor_all", {7, 0, 0, 1}, {standard(7), standard(7), unset, standard(7), unset},
     nullptr},
    {"a bad view touches no box", "cursor_all", {7, 0, 0, 9}, {}, "problem getting the patcherview"},
    {"image with two arguments has its hot spot at the corner", "cursor", {"cursor_cross.png", 3},
     {cross, unset, unset, unset, unset}, nullptr},
    {"image with three arguments has the given hot spot", "cursor", {"cursor_dot.png", 3, 4},
     {image(24, 24, 3, 4), unset, unset, unset, unset}, nullptr},
    {"image in a numbered view", "cursor_patcher", {"cursor_cross.png", 1, 2, 2},
     {unset, unset, unset, unset, image(16, 16, 1, 2)}, nullptr},
    {"image on the target", "cursor_target", {"cursor_cross.png"}, {unset, cross, unset, unset, unset}, nullptr},
    {"image on every box", "cursor_objects", {"cursor_cross.png"}, {cross, cross, unset, unset, unset}, nullptr},
    {"image on the first view and every box", "cursor_all", {"cursor_cross.png"}, {cross, cross, cross, unset, unset},
     nullptr},
    {"image with a bad view touches no box", "cursor_all", {"cursor_cross.png", 0, 0, 9}, {},
     "problem getting the patcherview"},
    {"a missing file", "cursor", {"no_such_cursor.png"}, {}, "can't find the image file"},
    {"a missing file is reported before the view", "cursor_patcher", {"no_such_cursor.png", 0, 0, 9}, {},
     "can't find the image file"},
    {"a file that is no image", "cursor", {"not_an_image.png"}, {}, "can't read the image file"},
    {"a file that is no image is never applied", "cursor_all", {"not_an_image.png"}, {}, "can't read the image file"},
};

TEST_F(CursorTest, SetsCursorsWhereTheMessageSays) {
    for (const CursorCase& c : cursor_cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, since cursors set by the previous one would otherwise show in
        // the snapshot.
        build();
        // Taken after the scene is built, so only the message under test could move it. Setting a
        // cursor must not hide or show the pointer.
        const int counter = host().show_cursor_counter();

        layer->send(c.message, c.args);
        EXPECT_EQ(seen(), c.expected);
        // The whole list is compared, so a second error, or one where none is expected, fails the
        // case.
        std::vector<std::string> want_errors;
        if (c.error) {
            want_errors.push_back(c.error);
        }
        EXPECT_EQ(errors(), want_errors);
        EXPECT_TRUE(console_from(*layer));
        // A surface loaded for an image must be released on every path, including the one where
        // the file was read but the view is then refused.
        EXPECT_EQ(host().live_surfaces(), 0u);
        EXPECT_EQ(host().show_cursor_counter(), counter);
        EXPECT_TRUE(host().outlet_log().empty());
    }
}

// The name goes through a 512-byte buffer: a longer one is cut to 511
// characters, which no file bears, and nothing runs past the buffer (the
// sanitizer build shows that).
TEST_F(CursorTest, OverlongFileNameIsCutAndNotFound) {
    struct Case {
        const char* message;
        size_t length;
    };
    // 511 characters just fit with the terminating null, and 512 is the first length to be cut.
    // The longer ones go through the other messages as well.
    const Case cases[] = {
        {"cursor", 511}, {"cursor", 512}, {"cursor", 4096}, {"cursor_all", 1000}, {"cursor_patcher", 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " " + std::to_string(c.length));
        build();
        // Beginning with a real file's name, so only the whole name decides.
        std::string name = "cursor_cross.png";
        // Pads with x: the real name has 16 characters, so a length of 511 adds 495.
        name.resize(c.length, 'x');
        // The hot spot and view 0 are valid, so the file name is the only thing that can be
        // refused.
        layer->send(c.message, {name, 1, 2, 0});
        EXPECT_EQ(errors(), std::vector<std::string>{"can't find the image file"});
        EXPECT_EQ(seen(), Seen{});
        EXPECT_EQ(host().live_surfaces(), 0u);
        // The fixture's pointers must not be used after this until build() sets them again.
        host().free_patcher(*patcher);
    }
}

TEST_F(CursorTest, TargetCursorNeverBindsLazily) {
    // Laid out by hand, because build() creates the target before the look-up runs and would bind
    // it.
    patcher = &new_patcher({.name = "cursors", .in_live = false, .views = 3});
    layer = &add_layer(*patcher, "knob");
    settle();  // the queued look-up found nothing
    target = &add_box(*patcher, "recorder", "knob");
    host().clear_logs();

    // Both the standard and the image form are tried, and each must report its own error. Unlike
    // setcursorpos_targetbox, neither looks the name up again, though a matching box now exists.
    layer->send("cursor_target", {1});
    layer->send("cursor_target", {"cursor_cross.png"});
    EXPECT_EQ(errors(), (std::vector<std::string>{"there's no target object connected",
                                                  "there's no target object connected"}));
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(target->cursor(), unset);
    EXPECT_EQ(host().live_surfaces(), 0u);
}

TEST_F(CursorTest, ObjectsOfAPatcherHoldingOnlyTheLayer) {
    headless::Patcher& p = new_patcher();
    headless::Box& lone = add_layer(p, "");
    settle();
    // The layer counts among the patcher's boxes, so it receives the cursor itself, while the view
    // stays as it was.
    lone.send("cursor_objects", {2});
    EXPECT_EQ(lone.cursor(), standard(2));
    EXPECT_EQ(p.view(0)->cursor(), unset);
    EXPECT_TRUE(host().console().empty());
}

TEST_F(CursorTest, ViewlessPatcherRefusesViewCursors) {
    // With no views, even the default first view is missing.
    headless::Patcher& p = new_patcher({.name = "viewless", .in_live = false, .views = 0});
    headless::Box& lone = add_layer(p, "");
    settle();
    lone.send("cursor_patcher", {1});
    lone.send("cursor_all", {"cursor_cross.png"});
    // A cursor on the box needs no view, so this one succeeds and adds no third error.
    lone.send("cursor", {3});
    EXPECT_EQ(errors(), (std::vector<std::string>{"problem getting the patcherview",
                                                  "problem getting the patcherview"}));
    EXPECT_EQ(lone.cursor(), standard(3));
    EXPECT_EQ(host().live_surfaces(), 0u);
}

// The layer keeps no count: the display counter nests as the system's does.
TEST_F(CursorTest, HideAndShowMoveTheDisplayCounter) {
    build();
    struct Step {
        const char* message;
        Atoms args;
        int counter_change;
    };
    // Each change is counted from the start, not from the step before: two hides reach -2, and
    // three shows bring it through -1 and 0 to 1. The arguments given here make no difference.
    const Step steps[] = {
        {"hidecursor", {5}, -1},
        {"hidecursor", {}, -2},
        {"showcursor", {"x", 1}, -1},
        {"showcursor", {}, 0},
        {"showcursor", {}, 1},
    };
    const int start = host().show_cursor_counter();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        layer->send(s.message, s.args);
        EXPECT_EQ(host().show_cursor_counter(), start + s.counter_change);
    }
    // Hiding and showing act on the counter alone; no box or view is given a cursor.
    EXPECT_EQ(seen(), Seen{});
    EXPECT_TRUE(host().console().empty());
}

}  // namespace
