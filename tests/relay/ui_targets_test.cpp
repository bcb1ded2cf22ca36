// A layer over each of the host's interface classes, as a patch author lays
// one over the controls they use: the press and the drag a person makes on
// the layer reach the control, and setvalue sets it, or, for a class
// without a value, fails with the layer's own error.
#include <sstream>

#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

constexpr const char* no_value =
    "error setting value of the target object (it needs to support the setvalueof interface)";

// The target and its layer stand at 0, 0 (100 by 100).
struct UiTarget {
    const char* class_name;
    Dict saved;         // the box's saved keys
    Point press;        // then a drag to
    Point drag;
    const char* sent;   // what left the target's outlets, "OUTLET:VALUE ..."
    Atoms setvalue;     // given to the layer's setvalue
    Atoms value;        // what getvalueof then gives
    const char* error;  // the layer's error instead, for a class without a value
    // The handlers the relayed press and drag reach, in order: a class
    // without one of them hears nothing of that event.
    const char* handles = "mousedown mousedrag";
};

const UiTarget ui_targets[] = {
    {"number", {}, {50, 50}, {50, 40}, "0:10", {7}, {7}, nullptr},
    {"flonum", {}, {50, 50}, {50, 40}, "0:0.1", {0.5}, {0.5}, nullptr},
    {"toggle", {}, {50, 50}, {60, 60}, "0:1", {1}, {1}, nullptr},
    {"button", {}, {50, 50}, {60, 60}, "0:bang", {1}, {}, no_value},
    {"textbutton", {}, {50, 50}, {60, 60}, "2:1 1:Button 0:bang", {1}, {0}, nullptr},
    {"textbutton", {{"mode", {1}}}, {50, 50}, {60, 60}, "2:1", {1}, {1}, nullptr},
    // The live. controls, each with its class's own parameter.
    {"live.dial", {}, {50, 50}, {50, 40}, "1:0.0787402 0:10.", {64.0}, {64.0}, nullptr},
    {"live.numbox", {}, {50, 50}, {50, 40}, "1:0.0787402 0:10.", {2.5}, {2.5}, nullptr},
    {"live.toggle", {}, {50, 50}, {60, 60}, "0:1", {0}, {0}, nullptr},
    {"live.text", {}, {50, 50}, {60, 60}, "1:B 0:1", {0}, {0}, nullptr},
    {"live.text", {{"mode", {0}}}, {50, 50}, {60, 60}, "1:A 0:bang", {1}, {0}, nullptr},
    {"live.tab", {}, {50, 50}, {60, 60}, "2:0.5 1:two 0:1", {2}, {2}, nullptr},
    // The menu chooses on the release, after the drag.
    {"live.menu", {}, {50, 50}, {50, 60}, "", {1}, {1}, nullptr},
    // The press opens the pop-up, the drag marks its first row below the
    // box; only the release would choose.
    {"umenu", {{"items", {"a", ",", "b", ",", "c"}}}, {50, 50}, {50, 150}, "", {2}, {2}, nullptr},
    {"comment", {{"text", {"over the layer's target"}}}, {50, 50}, {60, 60}, "", {1}, {}, no_value, ""},
    {"panel", {}, {50, 50}, {60, 60}, "", {1}, {}, no_value, "mousedown"},
    {"fpic", {{"pic", {"cursor_cross.png"}}}, {50, 50}, {60, 60}, "", {1}, {}, no_value, "mousedown"},
};

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

class UiTargetsTest : public RelayTest {};

TEST_F(UiTargetsTest, ALayerRelaysAPressAndADragAndSetsTheValue) {
    for (const UiTarget& t : ui_targets) {
        SCOPED_TRACE(std::string(t.class_name) + " row " + std::to_string(&t - ui_targets));
        patcher_ = &new_patcher();
        target_ = add_box(t.class_name, "t", t.saved);
        layer_ = add_layer(1, "t");
        settle();

        view().press(t.press);
        view().drag(t.drag);
        EXPECT_EQ(outlets_of(target_), t.sent);
        std::vector<std::string> heard;
        for (const std::string& call : calls()) {
            if (call.rfind("mouse", 0) == 0) {
                heard.push_back(call.substr(0, call.find(' ')));
                EXPECT_EQ(call.find(" view "), call.find(' ')) << call;
            }
        }
        EXPECT_EQ(heard, words(t.handles));
        view().release(t.drag);
        host().clear_logs();

        layer_->send("setvalue", t.setvalue);
        if (t.error != nullptr) {
            EXPECT_EQ(console_texts(headless::Level::error), std::vector<std::string>{t.error});
        } else {
            EXPECT_TRUE(host().console().empty());
            EXPECT_EQ(target_->value(), t.value);
        }
    }
}

// A layer relaying drags as movements: the number box steps by each whole
// unit of them, up increasing.
TEST_F(UiTargetsTest, ANumberBoxTakesDragMovements) {
    build("number");
    layer_->set_attr("dragdelta", {1});
    settle();
    view().press({50, 50});
    view().drag({50, 45});
    view().drag({50, 47});
    EXPECT_EQ(outlets_of(target_), "0:5 0:3");
    EXPECT_EQ(target_->value(), Atoms{3});
}

}  // namespace
}  // namespace relay_test
