// The scene (--scene): the view's drawing operations as JSON, what the
// snapshot paints with cairo and the page on a canvas. An object box is its
// frame and its text wrapped inside it, a box that paints nothing a dashed
// outline with its class above it, a cord a line between ports, and the
// pointer drawn where the script left it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/tool_run.h"

namespace {

// A metro and a print joined by a cord, and a layer (no target, it paints
// nothing) behind them: the file lists the front-most box first.
const char* patch_text = R"({"patcher": {"rect": [0, 0, 300, 200], "boxes": [
  {"box": {"id": "obj-1", "maxclass": "newobj", "text": "metro 100", "patching_rect": [10, 20, 60, 22]}},
  {"box": {"id": "obj-2", "maxclass": "newobj", "text": "print a long line of words", "patching_rect": [10, 80, 50, 22]}},
  {"box": {"id": "obj-3", "maxclass": "zelvane", "varname": "layer", "patching_rect": [100, 100, 80, 40]}}],
  "lines": [{"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}}]}})";

nlohmann::json scene_of(tool::ScratchDir& dir, const std::string& script) {
    const std::string patch = dir.write("p.maxpat", patch_text).string();
    const std::string events = dir.write("s.txt", script).string();
    const std::string out = dir.file("scene.json").string();
    const auto r = tool::run({"run", patch, "--events", events, "--trace", "none", "--scene", out});
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// Where `wanted` stands as consecutive operations in `ops`, else npos.
size_t find_run(const nlohmann::json& ops, const std::vector<nlohmann::json>& wanted) {
    for (size_t i = 0; i + wanted.size() <= ops.size(); ++i) {
        bool all = true;
        for (size_t j = 0; j < wanted.size() && all; ++j) {
            all = ops[i + j] == wanted[j];
        }
        if (all) {
            return i;
        }
    }
    return std::string::npos;
}

TEST(Scene, BoxesTextCordsOutlineAndPointerAreItsOperations) {
    tool::ScratchDir dir;
    const nlohmann::json scene = scene_of(dir, "move 150 60\n");
    ASSERT_TRUE(scene["ops"].is_array());
    const nlohmann::json& ops = scene["ops"];
    EXPECT_EQ(scene["width"], 300);
    EXPECT_EQ(scene["height"], 200);
    EXPECT_EQ(scene["pointer"], nlohmann::json::array({150, 60}));

    struct Case {
        const char* what;
        std::vector<nlohmann::json> run;
    };
    const Case cases[] = {
        {"the canvas first", {{"colour", 0.96, 0.96, 0.95, 1}, {"paint"}}},
        {"the layer's dashed outline and its class above it",
         {{"dash", 4, 3}, {"rectangle", 100.75, 100.75, 78.5, 38.5}, {"stroke"}, {"no_dash"}, {"save"},
          {"rectangle", 100, 86, 80, 14}, {"clip"}, {"text", 103, 87, {"zelvane"}}}},
        {"an object box's frame",
         {{"rectangle", 10, 20, 60, 22}, {"fill_preserve"}, {"colour", 0.2, 0.2, 0.22, 1}, {"line_width", 1},
          {"stroke"}}},
        {"its text inside it",
         {{"rectangle", 10, 20, 60, 22}, {"clip"}, {"colour", 0.2, 0.2, 0.22, 1}, {"text", 13, 22, {"metro 100"}},
          {"restore"}}},
        {"the cord from the outlet to the inlet", {{"move_to", 14, 42}, {"line_to", 14, 80}, {"stroke"}}},
        {"the footer", {{"colour", 0.55, 0.55, 0.57, 1}, {"text", 4, 186, {"view 0"}}}},
        {"the pointer where the script left it", {{"move_to", 150, 60}, {"line_to", 150, 76}}},
    };
    size_t last = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t at = find_run(ops, c.run);
        ASSERT_NE(at, std::string::npos) << ops.dump();
        EXPECT_GE(at, last) << "drawn out of order";
        last = at;
    }
    // A longer text is in the lines it breaks into at the box's width, less its margins.
    EXPECT_NE(find_run(ops, {{"text", 13, 82, {"print a", "long line", "of words"}}}), std::string::npos);
}

TEST(Scene, AHiddenCursorLeavesThePointerOutAndSaysSo) {
    tool::ScratchDir dir;
    const nlohmann::json shown = scene_of(dir, "move 150 60\n");
    EXPECT_NE(find_run(shown["ops"], {{"move_to", 150, 60}}), std::string::npos);
    const nlohmann::json hidden = scene_of(dir, "move 150 60\nsend layer hidecursor\n");
    EXPECT_EQ(hidden["pointer_shown"], false);
    EXPECT_EQ(find_run(hidden["ops"], {{"move_to", 150, 60}}), std::string::npos) << hidden["ops"].dump();
    EXPECT_NE(find_run(hidden["ops"], {{"text", 4, 186, {"view 0   cursor hidden"}}}), std::string::npos);
}

// The scene's JSON is written by hand; it must be what the JSON library
// writes for the same values: its shortest numbers (18.21692 as
// 18.216919999999998), floats with ".0" even when whole, its escapes, and
// a value that is not finite as its name.
TEST(Scene, ItsJsonIsWhatTheJsonLibraryWrites) {
    tool::ScratchDir dir;
    const std::vector<std::string> texts = {"print caf\u00e9 \u20ac", "print tab\there", "print quote\" back\\slash",
                                            "print ctl\u0001\u001f"};
    nlohmann::json boxes = nlohmann::json::array();
    for (size_t i = 0; i < texts.size(); ++i) {
        boxes.push_back({{"box", {{"id", "obj-" + std::to_string(i)}, {"maxclass", "newobj"}, {"text", texts[i]},
                                  {"patching_rect", {10, 10 + 30 * static_cast<double>(i), 120, 22}}}}});
    }
    // A box so far out that its outlet's cord starts at infinity.
    boxes.push_back({{"box", {{"id", "far"}, {"maxclass", "newobj"}, {"text", "t b b"},
                              {"patching_rect", {1.7e308, 1.5e-7, 1.7e308, 123456789.125}}}}});
    boxes.push_back({{"box", {{"id", "to"}, {"maxclass", "newobj"}, {"text", "print"},
                              {"patching_rect", {18.21692, 300, 50, 22}}}}});
    // Whole numbers at the edges of the library's plain form.
    boxes.push_back({{"box", {{"id", "edges"}, {"maxclass", "newobj"}, {"text", "print"},
                              {"patching_rect", {-0.0, 1e15, 999999999999999.0, -3.0}}}}});
    const nlohmann::json patch = {
        {"patcher", {{"boxes", boxes},
                     {"lines", {{{"patchline", {{"source", {"far", 1}}, {"destination", {"to", 0}}}}}}}}}};
    const std::string file = dir.write("p.maxpat", patch.dump()).string();
    const std::string out = dir.file("scene.json").string();
    const auto r = tool::run({"run", file, "--events", dir.write("s.txt", "move 5 5\n").string(), "--trace", "none",
                              "--scene", out});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string text = tool::read_file(out);
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.back(), '\n');
    text.pop_back();
    const nlohmann::json scene = nlohmann::json::parse(text);
    EXPECT_EQ(scene.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), text);

    std::vector<std::string> shown;
    bool infinite = false;
    for (const nlohmann::json& op : scene["ops"]) {
        for (size_t i = 1; i < op.size(); ++i) {
            // Every value of the scene's own operations is a double.
            if (op[i].is_number()) {
                EXPECT_TRUE(op[i].is_number_float()) << op.dump();
            }
            infinite = infinite || op[i] == "inf";
        }
        if (op[0] == "text") {
            for (const nlohmann::json& line : op.back()) {
                shown.push_back(line);
            }
        }
    }
    EXPECT_TRUE(infinite) << text;
    for (const std::string& t : texts) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), t), shown.end()) << t;
    }
    EXPECT_NE(text.find("[\"rectangle\",18.216919999999998,300.0,50.0,22.0]"), std::string::npos) << text;
    EXPECT_NE(text.find("[\"rectangle\",-0.0,1e+15,999999999999999.0,-3.0]"), std::string::npos) << text;
}

}  // namespace
