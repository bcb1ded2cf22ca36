// What the stock boxes draw when the host asks them to paint: the calls
// they make, in the box's own coordinates, kept by the host in order.
#include <algorithm>

#include "headless/graphics_api.h"
#include "stock/paint_ops.h"
#include "stock/stock_fixture.h"

using headless::Box;
using headless::PaintOp;

namespace {

class PaintTest : public StockTest {};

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

// A class of the test's own that draws with every path call: the host
// keeps each as one operation, its arguments in the call's order.
struct t_drawer {
    t_jbox box;
};

t_class* drawer_class = nullptr;

void drawer_paint(t_drawer*, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    jgraphics_set_source_rgba(g, 0.1, 0.2, 0.3, 0.4);
    jgraphics_move_to(g, 1, 2);
    jgraphics_line_to(g, 3, 4);
    jgraphics_close_path(g);
    jgraphics_stroke_preserve(g);
    jgraphics_arc(g, 5, 6, 7, 0.5, 1.5);
    jgraphics_ellipse(g, 8, 9, 10, 11);
    jgraphics_rectangle_rounded(g, 12, 13, 14, 15, 16, 17);
    jgraphics_fill_preserve(g);
    jgraphics_fill(g);
}

void* drawer_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_dictionary* d = object_dictionaryarg(argc, argv);
    auto* x = d ? static_cast<t_drawer*>(object_alloc(drawer_class)) : nullptr;
    if (x) {
        jbox_new(&x->box, 0, argc, argv);
        x->box.b_firstin = &x->box.b_ob;
        jbox_ready(&x->box);
    }
    return x;
}

void drawer_free(t_drawer* x) { jbox_free(&x->box); }

TEST_F(PaintTest, ThePathCallsAreKeptInOrderWithTheirArguments) {
    t_class* c = class_new("drawer", reinterpret_cast<method>(reinterpret_cast<void (*)()>(drawer_new)),
                           reinterpret_cast<method>(reinterpret_cast<void (*)()>(drawer_free)),
                           t_host_long(sizeof(t_drawer)), nullptr, A_GIMME, 0);
    c->c_flags |= CLASS_FLAG_NEWDICTIONARY;
    jbox_initclass(c, 0);
    class_addmethod(c, reinterpret_cast<method>(reinterpret_cast<void (*)()>(drawer_paint)), "paint", A_CANT, 0);
    class_register(gensym("box"), c);
    drawer_class = c;
    Box& drawer = add_box_at("drawer", {0, 0, 40, 40});

    using Kind = PaintOp::Kind;
    struct Expected {
        Kind kind;
        std::vector<double> values;
    };
    const Expected expected[] = {
        {Kind::colour, {0.1, 0.2, 0.3, 0.4}},
        {Kind::move_to, {1, 2}},
        {Kind::line_to, {3, 4}},
        {Kind::close_path, {}},
        {Kind::stroke_preserve, {}},
        {Kind::arc, {5, 6, 7, 0.5, 1.5}},
        {Kind::ellipse, {8, 9, 10, 11}},
        {Kind::rounded_rectangle, {12, 13, 14, 15, 16, 17}},
        {Kind::fill_preserve, {}},
        {Kind::fill, {}},
    };
    const std::vector<PaintOp> ops = drawer.paint(&view());
    ASSERT_EQ(ops.size(), std::size(expected));
    for (size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ops[i].kind, expected[i].kind);
        std::vector<double> values(std::begin(ops[i].values), std::end(ops[i].values));
        values.resize(expected[i].values.size());
        EXPECT_EQ(values, expected[i].values);
        // What the call had no argument for stays 0.
        EXPECT_TRUE(std::all_of(std::begin(ops[i].values) + expected[i].values.size(), std::end(ops[i].values),
                                [](double v) { return v == 0; }));
    }
}

}  // namespace

namespace {

// An image drawn while painting is kept with its pixels, copied; a surface
// destroyed, or none, has no size.
TEST_F(PaintTest, AnImageIsKeptWithItsPixelsAndAGoneSurfaceHasNoSize) {
    Box& pic = add_box_at("fpic", {0, 0, 40, 40}, {{"pic", {"cursor_dot.png"}}});
    const std::vector<PaintOp> ops = pic.paint(&view());
    const auto images = of_kind(ops, PaintOp::Kind::image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->image_width, 24);
    EXPECT_EQ(images[0]->image_height, 24);
    ASSERT_NE(images[0]->pixels, nullptr);
    EXPECT_EQ(images[0]->pixels->size(), 24u * 24u * 4u);

    char name[] = "cursor_dot.png";
    short path = 0;
    t_fourcc type = 0;
    ASSERT_EQ(locatefile_extended(name, &path, &type, nullptr, 0), 0);
    t_jsurface* s = jgraphics_image_surface_create_from_file(name, path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(jgraphics_image_surface_get_width(s), 24);
    EXPECT_EQ(jgraphics_image_surface_get_height(s), 24);
    jgraphics_surface_destroy(s);
    EXPECT_EQ(jgraphics_image_surface_get_width(s), 0);
    EXPECT_EQ(jgraphics_image_surface_get_height(nullptr), 0);
}

}  // namespace
