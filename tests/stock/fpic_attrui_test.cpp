// The picture and the attribute control: what their messages leave in
// their attributes, what leaves their outlet, and what they draw.
#include "headless/graphics_api.h"
#include "stock/flow_fixture.h"

using headless::Atoms;
using headless::Box;
using headless::PaintOp;

namespace {

using Outs = std::vector<std::vector<std::string>>;

// Table-driven tests of the fpic and attrui boxes. Each row builds a fresh box from its saved
// attributes with make_ui, plays its messages through send_text, then compares what reached the
// recorders and what the box paints; the fpic rows also read the attributes back. The box is
// deleted at the end of the row, so the next one starts with a new object. The fixture's sinks
// must belong to the current box, because arrived() reports by their index. A last test checks
// which name attrui writes when saved.
class PictureAndAttributeTest : public FlowTest {
protected:
    // Builds the box from a dictionary where make() builds it from text. The dictionary is taken
    // by value, so the rectangle added here never reaches the shared case table. The 120 by 30
    // size matters: the autofit rows compute their destinations from it.
    Box& make_ui(const char* class_name, headless::Dict saved) {
        saved.push_back({"patching_rect", {10, 10, 120, 30}});
        Box& box = add_box(class_name, saved);
        // Recorders of earlier rows stay in the patcher, but only the ones listed here are read.
        sinks.clear();
        for (size_t i = 0; i < box.outlet_count(); ++i) {
            Box& sink = add_box_at("recorder", {500.0 + 60.0 * double(i), 500, 50, 50});
            patcher->connect(box, int(i), sink, 0);
            sinks.push_back(&sink);
        }
        // Cleared last, so that nothing logged while the box was made and connected counts as
        // output of the row.
        host().clear_logs();
        return box;
    }
    // The text it draws.
    std::string drawn_text(Box& box) {
        // The first text operation decides. If there is none, the fallback text makes a failed
        // comparison readable.
        const std::vector<PaintOp> ops = box.paint(&view());
        for (const PaintOp& op : ops) {
            if (op.kind == PaintOp::Kind::text) {
                return op.text;
            }
        }
        return "(no text)";
    }
};

// The box is 120 by 30; cursor_cross.png is 16 by 16, cursor_dot.png 24 by 24.
struct PictureCase {
    const char* name;
    headless::Dict saved;
    std::vector<const char*> messages;
    // Checked after the messages have been played. Only the attributes listed are compared, so an
    // empty list checks none.
    std::vector<std::pair<const char*, Atoms>> attributes;
    // What it draws: the picture's part and where, or (no picture) the file's name.
    std::vector<double> source;
    // Left, top, width and height, as in the source. Both stay empty when no image is expected.
    std::vector<double> destination;
    // Null means that no text may be drawn at all.
    const char* name_shown;
};

// Autofit 1 fills the whole box, 120 by 30, whatever the picture's shape. Autofit 2 takes the
// smaller of the two scales: for the 24 by 24 dot these are 120/24 = 5 and 30/24 = 1.25, so it is
// drawn 30 by 30, at the left edge and not centred. Offsets move only the destination; the source
// stays the whole picture.
const PictureCase picture_cases[] = {
    {"a picture on the search path at its own size", {{"pic", {"cursor_cross.png"}}}, {},
     {{"pic", {"cursor_cross.png"}}}, {0, 0, 16, 16}, {0, 0, 16, 16}, nullptr},
    {"a file not found shows its name", {{"pic", {"nowhere.png"}}}, {}, {{"pic", {"nowhere.png"}}}, {}, {},
     "nowhere.png"},
    {"pict loads another", {{"pic", {"nowhere.png"}}}, {"pict cursor_dot.png"}, {{"pic", {"cursor_dot.png"}}},
     {0, 0, 24, 24}, {0, 0, 24, 24}, nullptr},
    {"read does too", {}, {"read cursor_cross.png"}, {{"pic", {"cursor_cross.png"}}}, {0, 0, 16, 16},
     {0, 0, 16, 16}, nullptr},
    {"a picture that goes for a missing one", {{"pic", {"cursor_cross.png"}}}, {"pic gone.png"},
     {{"pic", {"gone.png"}}}, {}, {}, "gone.png"},
    {"offset moves it", {{"pic", {"cursor_cross.png"}}}, {"offset 3 -4.5"}, {{"xoffset", {3.0}}, {"yoffset", {-4.5}}},
     {0, 0, 16, 16}, {3, -4.5, 16, 16}, nullptr},
    {"autofit 1 stretches it to the box", {{"pic", {"cursor_cross.png"}}, {"autofit", {1}}}, {}, {{"autofit", {1}}},
     {0, 0, 16, 16}, {0, 0, 120, 30}, nullptr},
    {"autofit 2 keeps its shape", {{"pic", {"cursor_dot.png"}}, {"autofit", {2}}}, {}, {}, {0, 0, 24, 24},
     {0, 0, 30, 30}, nullptr},
    {"alpha is held from 0 to 1", {}, {"alpha 2"}, {{"alpha", {1.0}}}, {}, {}, ""},
    {"the saved placing", {{"autofit", {1}}, {"xoffset", {2.5}}}, {},
     {{"autofit", {1}}, {"xoffset", {2.5}}, {"yoffset", {0.0}}, {"alpha", {1.0}}}, {}, {}, ""},
};

TEST_F(PictureAndAttributeTest, APictureLoadsItsFileAndDrawsItWhereItsPlacingSays) {
    for (const PictureCase& c : picture_cases) {
        SCOPED_TRACE(c.name);
        Box& pic = make_ui("fpic", c.saved);
        ASSERT_EQ(pic.outlet_count(), 1u);
        for (const char* m : c.messages) {
            send_text(pic, m);
        }
        for (const auto& [name, value] : c.attributes) {
            EXPECT_EQ(pic.attr(name), value) << name;
        }
        const std::vector<PaintOp> ops = pic.paint(&view());
        std::vector<double> source;
        std::vector<double> destination;
        const char* shown = nullptr;
        std::string text;
        for (const PaintOp& op : ops) {
            if (op.kind == PaintOp::Kind::image) {
                // Without an image operation both vectors stay empty, which is what the rows for
                // missing pictures expect.
                source.assign(op.source, op.source + 4);
                destination.assign(op.values, op.values + 4);
                // Four elements a pixel with no padding between rows: 16 by 16 gives 1024.
                EXPECT_EQ(op.pixels->size(), size_t(op.image_width * op.image_height * 4));
            } else if (op.kind == PaintOp::Kind::text) {
                text = op.text;
                // The pointer refers to the string declared outside the loop, so it is still valid
                // in the checks below. A later text operation would replace both.
                shown = text.c_str();
            }
        }
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(destination, c.destination);
        // Compares presence first; the contents are compared only when both are there, since a
        // std::string must not be built from null.
        EXPECT_EQ(shown == nullptr, c.name_shown == nullptr);
        if (shown && c.name_shown) {
            EXPECT_EQ(std::string(shown), c.name_shown);
        }
        // Nothing leaves it, and it has no value.
        EXPECT_EQ(arrived(), (Outs{{}}));
        EXPECT_FALSE(pic.has_method("getvalueof"));
        patcher->delete_box(pic);
    }
}

struct AttributeCase {
    const char* name;
    headless::Dict saved;
    std::vector<const char*> messages;
    // The outer list is by outlet, the inner one holds that outlet's messages in order.
    Outs arrived;
    // Name, two spaces, value. Only the name is drawn while no value is held, and only the value
    // when there is no name.
    const char* drawn;
};

// Choosing another attribute drops the held value: after "1" and "attr b" the control draws just
// "b", and nothing more is sent. With no attribute chosen, 5 is still kept and drawn, though it
// has no name to go out under.
const AttributeCase attribute_cases[] = {
    {"an int goes out under the attribute's name", {{"attr", {"amount"}}}, {"5"}, {{"amount 5"}}, "amount  5"},
    {"a float", {{"attr", {"amount"}}}, {"0.25"}, {{"amount 0.25"}}, "amount  0.25"},
    {"a list", {{"attr", {"size"}}}, {"3 4"}, {{"size 3 4"}}, "size  3 4"},
    {"a word", {{"attr", {"mode"}}}, {"symbol fast"}, {{"mode fast"}}, "mode  fast"},
    {"attr chooses another and the value shown goes", {{"attr", {"a"}}}, {"1", "attr b"}, {{"a 1"}}, "b"},
    {"then a value goes under the new name", {{"attr", {"a"}}}, {"attr b", "2"}, {{"b 2"}}, "b  2"},
    {"a bang sends nothing", {{"attr", {"a"}}}, {"7", ""}, {{"a 7"}}, "a  7"},
    {"without a name nothing is sent", {}, {"5"}, {{}}, "5"},
};

TEST_F(PictureAndAttributeTest, AnAttributeControlSendsItsValueUnderItsName) {
    for (const AttributeCase& c : attribute_cases) {
        SCOPED_TRACE(c.name);
        Box& ui = make_ui("attrui", c.saved);
        ASSERT_EQ(ui.outlet_count(), 1u);
        for (const char* m : c.messages) {
            send_text(ui, m);
        }
        EXPECT_EQ(arrived(), c.arrived);
        EXPECT_EQ(drawn_text(ui), c.drawn);
        EXPECT_FALSE(ui.has_method("getvalueof"));
        patcher->delete_box(ui);
    }
}

// The name in use at the time of saving is written, not the one the box was made with: it starts
// as amount and must be saved as depth.
TEST_F(PictureAndAttributeTest, AnAttributeControlSavesItsAttributesName) {
    Box& ui = make_ui("attrui", {{"attr", {"amount"}}});
    send_text(ui, "attr depth");
    send_text(ui, "3");
    const headless::Dict saved = ui.save();
    // The saved dictionary is a sequence of key and value pairs, so the key is found by a linear
    // search.
    const auto it = std::find_if(saved.begin(), saved.end(), [](const auto& kv) { return kv.first == "attr"; });
    // An assertion that ends the test, because the next line dereferences the iterator.
    ASSERT_NE(it, saved.end());
    EXPECT_EQ(it->second, Atoms{"depth"});
}

}  // namespace
