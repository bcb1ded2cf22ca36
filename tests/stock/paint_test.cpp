// What the stock boxes draw when the host asks them to paint: the calls
// they make, in the box's own coordinates, kept by the host in order.
#include "headless/graphics_api.h"
#include "stock/stock_fixture.h"

using headless::Box;
using headless::PaintOp;

namespace {

class PaintTest : public StockTest {
protected:
    std::vector<const PaintOp*> of_kind(const std::vector<PaintOp>& ops, PaintOp::Kind kind) {
        std::vector<const PaintOp*> found;
        for (const PaintOp& op : ops) {
            if (op.kind == kind) {
                found.push_back(&op);
            }
        }
        return found;
    }
};

TEST_F(PaintTest, TheSliderFillsItsBoxAsFarAsItsValueGoes) {
    Box& slider = add_box_at("slider", {30, 40, 104, 20});
    struct Case {
        long value;
        double width;  // of the value's rectangle: the box less 2 each side, times the value's share of 127
    };
    for (const Case c : {Case{0, 0}, Case{127, 100}, Case{254, 100}}) {
        SCOPED_TRACE(c.value);
        slider.send("int", {c.value});
        const std::vector<PaintOp> ops = slider.paint(&view());
        const auto rects = of_kind(ops, PaintOp::Kind::rectangle);
        ASSERT_EQ(rects.size(), 3u);
        // In its own coordinates, whatever its place in the patcher.
        EXPECT_EQ(rects[0]->values[0], 0);
        EXPECT_EQ(rects[0]->values[2], 104);
        EXPECT_EQ(rects[2]->values[2], c.width);
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.back().kind, PaintOp::Kind::fill);
    }
}

TEST_F(PaintTest, AMessageBoxDrawsItsContentsAsTextThatWraps) {
    Box& message = add_box_at("message", {0, 0, 60, 22}, {{"text", {"hello", 3, "world"}}});
    std::vector<PaintOp> ops = message.paint(&view());
    auto texts = of_kind(ops, PaintOp::Kind::text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "hello 3 world");
    EXPECT_TRUE(texts[0]->wrap);
    EXPECT_LE(texts[0]->values[2], 60);

    message.send("set", {"bye"});
    ops = message.paint(&view());
    texts = of_kind(ops, PaintOp::Kind::text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "bye");
}

TEST_F(PaintTest, APlaceholderShowsTheTextItWasGivenAsWritten) {
    Box& placeholder = add_box_at("placeholder", {0, 0, 80, 40}, {{"text", {"line one\n日本語"}}});
    const std::vector<PaintOp> ops = placeholder.paint(&view());
    const auto texts = of_kind(ops, PaintOp::Kind::text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "line one\n日本語");
}

// As in the host, a class without a paint method draws nothing, and a
// drawing context is there only while a paint runs, for its own view.
TEST_F(PaintTest, AClassWithoutAPaintMethodDrawsNothing) {
    Box& inert = add_box_at("inert", {0, 0, 40, 40});
    EXPECT_FALSE(inert.has_method("paint"));
    EXPECT_TRUE(inert.paint(&view()).empty());
    EXPECT_EQ(patcherview_get_jgraphics(view().object()), nullptr);
    // Calls outside a paint are dropped, not kept for the next one.
    jgraphics_rectangle(nullptr, 0, 0, 1, 1);
    Box& slider = add_box_at("slider", {0, 50, 40, 20});
    const std::vector<PaintOp> ops = slider.paint(&view());
    EXPECT_EQ(of_kind(ops, PaintOp::Kind::rectangle).size(), 3u);
}

}  // namespace
