// The interface boxes that show something and hold no value: a comment's
// text as its messages leave it, a panel's colours and edge as it draws
// them, and which of them lets a click fall to the box below.
#include "headless/graphics_api.h"
#include "stock/paint_ops.h"
#include "stock/stock_fixture.h"

using headless::Atoms;
using headless::Box;
using headless::PaintOp;

namespace {

class UiBoxesTest : public StockTest {};

// The messages are sent in order after loading, and the final text is then checked in three
// places: the attribute, the saved dictionary and the painted text.
struct CommentCase {
    const char* name;
    Atoms saved;  // its "text" in the box's dictionary
    std::vector<std::pair<const char*, Atoms>> messages;
    const char* text;
};

// Atoms are joined with single spaces, and append and prepend add one space between old and new
// text only when there is old text. The row "in turn" goes from "b" to "a b", "a b c", "x" and at
// last "x y".
const CommentCase comment_cases[] = {
    {"the saved text, newlines kept", {"two\nlines"}, {}, "two\nlines"},
    {"words given one by one become one text", {"a", 1, 2.5}, {}, "a 1 2.5"},
    {"set replaces", {"old"}, {{"set", {"new", "words"}}}, "new words"},
    {"set with nothing empties", {"old"}, {{"set", {}}}, ""},
    {"append adds at the end after a space", {"one"}, {{"append", {"two", 3}}}, "one two 3"},
    {"prepend adds at the front", {"one"}, {{"prepend", {"zero"}}}, "zero one"},
    {"append to an empty comment adds no space", {}, {{"append", {"first"}}}, "first"},
    {"append with nothing leaves it", {"same"}, {{"append", {}}}, "same"},
    {"in turn", {"b"}, {{"prepend", {"a"}}, {"append", {"c"}}, {"set", {"x"}}, {"append", {"y"}}}, "x y"},
    {"Japanese as written", {"日本語の説明"}, {{"append", {"です"}}}, "日本語の説明 です"},
};

TEST_F(UiBoxesTest, ACommentKeepsItsTextAsItsMessagesLeaveIt) {
    for (const CommentCase& c : comment_cases) {
        SCOPED_TRACE(c.name);
        headless::Dict saved = {{"patching_rect", {10, 10, 80, 40}}};
        // A row with nothing saved leaves the key out altogether, so it covers a comment whose
        // dictionary has no text.
        if (!c.saved.empty()) {
            saved.push_back({"text", c.saved});
        }
        Box& comment = add_box("comment", saved);
        EXPECT_EQ(comment.outlet_count(), 0u);
        for (const auto& [selector, args] : c.messages) {
            comment.send(selector, args);
        }
        // The text reads back as one atom even when it was saved as several: {"a", 1, 2.5} becomes
        // the single symbol "a 1 2.5".
        EXPECT_EQ(comment.attr("text"), Atoms{c.text});
        // Saved as one text, as the file holds it.
        const headless::Dict now = comment.save();
        const auto text = std::find_if(now.begin(), now.end(), [](const auto& kv) { return kv.first == "text"; });
        // Must stop the test when the key is missing, since the next line dereferences the
        // iterator.
        ASSERT_NE(text, now.end());
        EXPECT_EQ(text->second, Atoms{c.text});
        // It draws that text, wrapped at its width.
        const std::vector<PaintOp> ops = comment.paint(&view());
        const auto texts = of_kind(ops, PaintOp::Kind::text);
        // Holds for the empty text too: after a bare "set" the comment still makes one text call,
        // with an empty string.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, c.text);
        EXPECT_TRUE(texts[0]->wrap);
        EXPECT_LE(texts[0]->values[2], 80);
        patcher->delete_box(comment);
    }
}

TEST_F(UiBoxesTest, NeitherHasAValue) {
    for (const char* name : {"comment", "panel"}) {
        SCOPED_TRACE(name);
        Box& box = add_box_at(name, {0, 0, 40, 40});
        EXPECT_FALSE(box.has_method("getvalueof"));
        // Setting a value on a box without the interface has to report an error instead of being
        // silently accepted.
        EXPECT_NE(set_value(box, {1}), MAX_ERR_NONE);
        EXPECT_TRUE(box.value().empty());
    }
}

TEST_F(UiBoxesTest, ACommentsColourIsItsTexts) {
    Box& comment = add_box_at("comment", {0, 0, 80, 20}, {{"text", {"hi"}}, {"textcolor", {0.5, 0.25, 0, 1}}});
    const std::vector<PaintOp> ops = comment.paint(&view());
    const auto texts = of_kind(ops, PaintOp::Kind::text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::vector<double>(texts[0]->colour, texts[0]->colour + 4), (std::vector<double>{0.5, 0.25, 0, 1}));
    // The text alone: no background of its own.
    EXPECT_TRUE(of_kind(ops, PaintOp::Kind::rectangle).empty());
    // The saved 0 and 1 were written as integers, but the attribute gives all four components back
    // as floats.
    EXPECT_EQ(comment.attr("textcolor"), (Atoms{0.5, 0.25, 0.0, 1.0}));
}

// A plain rectangle is listed as four numbers and a rounded one as six, so the length alone tells
// which call was made.
struct PanelCase {
    const char* name;
    headless::Dict saved;
    // Each fill's colour and the rectangles in its path (with their ovals when rounded).
    std::vector<std::pair<std::vector<double>, std::vector<std::vector<double>>>> fills;
};

// A border of 2 on the 60 by 40 box leaves an inner rectangle at (2, 2) of 60 - 2*2 = 56 by 40 -
// 2*2 = 36, and ovals of 10 become 10 - 2*2 = 6. With border 1 and ovals of 2 nothing is left of
// the oval, 2 - 2*1 = 0, so the inner shape is a plain rectangle. That row gives no bordercolor
// and so also fixes the default, 0.6 grey.
const PanelCase panel_cases[] = {
    {"square, no border: one fill of its colour",
     {{"bgcolor", {0.1, 0.2, 0.3, 1}}, {"rounded", {0}}},
     {{{0.1, 0.2, 0.3, 1}, {{0, 0, 60, 40}}}}},
    {"a border is its colour all round, the fill inside it",
     {{"bgcolor", {0.1, 0.2, 0.3, 1}}, {"bordercolor", {1, 1, 1, 1}}, {"border", {2}}, {"rounded", {0}}},
     {{{1, 1, 1, 1}, {{0, 0, 60, 40}}}, {{0.1, 0.2, 0.3, 1}, {{2, 2, 56, 36}}}}},
    {"rounded corners are cut by ovals as wide as it says",
     {{"bgcolor", {0, 0, 0, 1}}, {"rounded", {5}}},
     {{{0, 0, 0, 1}, {{0, 0, 60, 40, 5, 5}}}}},
    {"inside a border the ovals are smaller by the border each side",
     {{"bgcolor", {0, 0, 0, 1}}, {"bordercolor", {1, 1, 1, 1}}, {"border", {2}}, {"rounded", {10}}},
     {{{1, 1, 1, 1}, {{0, 0, 60, 40, 10, 10}}}, {{0, 0, 0, 1}, {{2, 2, 56, 36, 6, 6}}}}},
    {"an oval used up by the border leaves a plain rectangle inside",
     {{"bgcolor", {0, 0, 0, 1}}, {"border", {1}}, {"rounded", {2}}},
     {{{0.6, 0.6, 0.6, 1}, {{0, 0, 60, 40, 2, 2}}}, {{0, 0, 0, 1}, {{1, 1, 58, 38}}}}},
    {"a gradient is drawn as its plain colour",
     {{"bgcolor", {0.5, 0.5, 0.5, 1}}, {"mode", {1}}, {"angle", {90.0}}, {"rounded", {0}}},
     {{{0.5, 0.5, 0.5, 1}, {{0, 0, 60, 40}}}}},
};

TEST_F(UiBoxesTest, APanelFillsItsBoxWithItsColoursAndEdge) {
    for (const PanelCase& c : panel_cases) {
        SCOPED_TRACE(c.name);
        // Placed at (100, 100) while the expected rectangles start from (0, 0), which shows that
        // drawing uses the box's own coordinates.
        Box& panel = add_box_at("panel", {100, 100, 60, 40}, c.saved);
        EXPECT_EQ(panel.outlet_count(), 0u);
        std::vector<std::pair<std::vector<double>, std::vector<std::vector<double>>>> fills;
        std::vector<double> colour;
        std::vector<std::vector<double>> path;
        // Replays the operations as a drawing surface would: a colour stays until the next one
        // replaces it, rectangles collect in the path, and a fill uses up both the path and the
        // current colour's turn.
        for (const PaintOp& op : panel.paint(&view())) {
            if (op.kind == PaintOp::Kind::colour) {
                colour.assign(op.values, op.values + 4);
            } else if (op.kind == PaintOp::Kind::rectangle) {
                path.emplace_back(op.values, op.values + 4);
            } else if (op.kind == PaintOp::Kind::rounded_rectangle) {
                path.emplace_back(op.values, op.values + 6);
            } else if (op.kind == PaintOp::Kind::fill) {
                fills.emplace_back(colour, path);
                path.clear();
            }
        }
        // Order counts: the border's fill must come before the inner one, which is painted over
        // it.
        EXPECT_EQ(fills, c.fills);
        patcher->delete_box(panel);
    }
}

// Two attributes come from the dictionary and two from messages named after them; save has to
// return both sorts.
TEST_F(UiBoxesTest, APanelSavesItsAttributesAsSet) {
    Box& panel = add_box_at("panel", {0, 0, 60, 40}, {{"bgcolor", {0.25, 0.5, 0.75, 1}}, {"border", {1}}});
    panel.send("bordercolor", {1, 0, 0, 1});
    panel.send("rounded", {3});
    const headless::Dict now = panel.save();
    const auto key = [&](const char* k) {
        const auto it = std::find_if(now.begin(), now.end(), [&](const auto& kv) { return kv.first == k; });
        // A missing key gives empty atoms, so an attribute that was not saved fails its comparison
        // below instead of dereferencing the end.
        return it == now.end() ? Atoms{} : it->second;
    };
    EXPECT_EQ(key("bgcolor"), (Atoms{0.25, 0.5, 0.75, 1.0}));
    // Colour components sent as integers are saved as floats, while border and rounded stay
    // integers.
    EXPECT_EQ(key("bordercolor"), (Atoms{1.0, 0.0, 0.0, 1.0}));
    EXPECT_EQ(key("border"), Atoms{1});
    EXPECT_EQ(key("rounded"), Atoms{3});
}

// A slider under each, the same size: whether a press reaches the slider.
struct CoverCase {
    const char* name;
    const char* cover;
    headless::Dict saved;
    bool reaches_below;
};

const CoverCase cover_cases[] = {
    {"a click falls through a comment", "comment", {{"text", {"over"}}}, true},
    {"a panel takes it", "panel", {}, false},
    {"a panel that ignores clicks lets it through", "panel", {{"ignoreclick", {1}}}, true},
};

TEST_F(UiBoxesTest, AClickFallsThroughACommentNotAPanel) {
    for (const CoverCase& c : cover_cases) {
        SCOPED_TRACE(c.name);
        Box& slider = add_box_at("slider", {0, 0, 100, 20});
        // Added after the slider and over the same rectangle, so the cover is the first to meet
        // the press.
        Box& cover = add_box_at(c.cover, {0, 0, 100, 20}, c.saved);
        // Entries are matched by the box's address, which a new slider may reuse once the previous
        // row's is deleted, so old entries must go.
        host().clear_logs();
        view().press({50, 10});
        view().release({50, 10});
        EXPECT_EQ(args_of(slider, "mousedown").size(), c.reaches_below ? 1u : 0u);
        // The press and release together send exactly one value when the slider is reached, so the
        // release must not add a second.
        EXPECT_EQ(sent_by(slider).size(), c.reaches_below ? 1u : 0u);
        // Both boxes go before the next row, as a leftover panel or slider in the same place could
        // take its press.
        patcher->delete_box(cover);
        patcher->delete_box(slider);
    }
}

}  // namespace
