// The help patch as a reader sees it: every message a patch can send the
// layer and every attribute shows up somewhere in its tabs, in a box whose
// cords lead to a layer, asked of the class the host loaded (so a new
// message cannot be left out), and no cord
// runs across a box that is not one of its two ends, the cords taken as the
// runner draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "headless/host.h"

namespace {

using nlohmann::json;

const std::string help_patch = SOURCE_DIR "/help/zelvane.maxhelp";
constexpr short form_cant = 9;

json read_json(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// ---- what the class offers a patch ----

struct Offered {
    std::set<std::string> messages;       // not the host's own handlers
    std::set<std::string> attributes;     // settable by a message
    std::set<std::string> creation_only;  // given only when the box is made
};

Offered offered_by(const char* class_name) {
    headless::Host host({{MODULE_DIR}});
    Offered o;
    if (!host.load_class(class_name)) {
        return o;
    }
    const headless::ClassInfo* info = host.class_info(class_name);
    if (!info) {
        return o;
    }
    for (const auto& m : info->methods) {
        if (m.form.empty() || m.form.front() != form_cant) {
            o.messages.insert(m.name);
        }
    }
    headless::Patcher& patcher = host.new_patcher();
    headless::Box* box = patcher.new_box(class_name);
    host.idle();
    for (const auto& a : info->attributes) {
        if (a.box_standard) {
            continue;
        }
        // An attribute a message cannot change is one the box takes only
        // when it is made.
        const headless::Atoms before = box->attr(a.name);
        const bool on = !before.empty() && before.front().kind == headless::Atom::Kind::Long && before.front().l;
        box->send(a.name, {a.type == "atom" ? headless::Atom("elsewhere") : headless::Atom(on ? 0 : 1)});
        host.idle();
        (box->attr(a.name) == before ? o.creation_only : o.attributes).insert(a.name);
    }
    host.close();
    return o;
}

// ---- what the patch shows ----

struct Shown {
    std::set<std::string> words;        // sent by message boxes, attribute controls and prefixes
    std::set<std::string> layer_keys;   // saved on a layer's box
};

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// The boxes whose output reaches a layer along the cords, through any
// boxes between (a prefix, a trigger, a message fed by a number).
std::set<std::string> reaching_a_layer(const json& patcher) {
    std::set<std::string> reach;
    for (const auto& entry : patcher.value("boxes", json::array())) {
        if (entry.at("box").value("maxclass", "") == "zelvane") {
            reach.insert(entry.at("box").at("id").get<std::string>());
        }
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& entry : patcher.value("lines", json::array())) {
            const json& line = entry.at("patchline");
            if (reach.count(line.at("destination")[0].get<std::string>()) &&
                reach.insert(line.at("source")[0].get<std::string>()).second) {
                grew = true;
            }
        }
    }
    return reach;
}

void collect(const json& patcher, Shown& shown) {
    const std::set<std::string> reach = reaching_a_layer(patcher);
    for (const auto& entry : patcher.value("boxes", json::array())) {
        const json& box = entry.at("box");
        if (box.contains("patcher")) {
            collect(box["patcher"], shown);
        }
        if (!reach.count(box.value("id", ""))) {
            continue;  // shown, but it tells the layer nothing
        }
        const std::string cls = box.value("maxclass", "");
        const std::string text = box.contains("text") && box["text"].is_string() ? box["text"].get<std::string>()
                                                                                : std::string();
        if (cls == "message") {
            // Each message of the box: the first word after a comma or a
            // semicolon, and the first of all.
            std::string part;
            std::vector<std::string> parts;
            for (char c : text) {
                if (c == ',' || c == ';') {
                    parts.push_back(part);
                    part.clear();
                } else {
                    part += c;
                }
            }
            parts.push_back(part);
            for (const auto& p : parts) {
                const auto w = words_of(p);
                if (!w.empty()) {
                    shown.words.insert(w.front());
                }
            }
        } else if (cls == "attrui" && box.contains("attr")) {
            shown.words.insert(box["attr"].get<std::string>());
        } else if (cls == "newobj") {
            const auto w = words_of(text);
            if (w.size() >= 2 && w[0] == "prepend") {
                shown.words.insert(w[1]);
            }
            if (!w.empty() && (w[0] == "t" || w[0] == "trigger")) {
                shown.words.insert(w.begin() + 1, w.end());
            }
        } else if (cls == "zelvane") {
            for (const auto& [key, value] : box.items()) {
                shown.layer_keys.insert(key);
            }
        }
    }
}

// What the class offers and the patch never shows, one line each.
std::vector<std::string> left_out(const Offered& o, const Shown& s) {
    std::vector<std::string> out;
    for (const auto& m : o.messages) {
        if (!s.words.count(m)) {
            out.push_back("message " + m);
        }
    }
    for (const auto& a : o.attributes) {
        if (!s.words.count(a)) {
            out.push_back("attribute " + a);
        }
    }
    for (const auto& a : o.creation_only) {
        if (!s.layer_keys.count(a)) {
            out.push_back("attribute " + a + " (on no layer's box)");
        }
    }
    return out;
}

// The patch without the boxes that mention `word` (in a message, an
// attribute control, a prefix or a layer's saved key).
json without(json patcher, const std::string& word) {
    json kept = json::array();
    for (auto& entry : patcher["boxes"]) {
        json& box = entry["box"];
        if (box.contains("patcher")) {
            box["patcher"] = without(box["patcher"], word);
        }
        if (box.value("maxclass", "") == "zelvane") {
            box.erase(word);
        }
        const bool mentions = (box.contains("text") && box["text"].is_string() &&
                               box["text"].get<std::string>().find(word) != std::string::npos &&
                               box.value("maxclass", "") != "comment") ||
                              (box.contains("attr") && box["attr"] == word);
        if (!mentions) {
            kept.push_back(entry);
        }
    }
    patcher["boxes"] = kept;
    return patcher;
}

// The patch with the cords out of the boxes that mention `word` cut.
json unplugged(json patcher, const std::string& word) {
    std::set<std::string> mentioning;
    for (auto& entry : patcher["boxes"]) {
        json& box = entry["box"];
        if (box.contains("patcher")) {
            box["patcher"] = unplugged(box["patcher"], word);
        }
        if ((box.contains("text") && box["text"].is_string() &&
             box["text"].get<std::string>().find(word) != std::string::npos) ||
            (box.contains("attr") && box["attr"] == word)) {
            mentioning.insert(box["id"].get<std::string>());
        }
    }
    json kept = json::array();
    for (const auto& entry : patcher.value("lines", json::array())) {
        if (!mentioning.count(entry["patchline"]["source"][0].get<std::string>())) {
            kept.push_back(entry);
        }
    }
    patcher["lines"] = kept;
    return patcher;
}

class HelpCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { offered = new Offered(offered_by("zelvane")); }
    static void TearDownTestSuite() { delete offered; }
    static Offered* offered;
};
Offered* HelpCoverage::offered = nullptr;

TEST_F(HelpCoverage, TheClassIsReadFromTheHost) {
    // A class that failed to load would offer nothing, and every patch
    // would then pass.
    EXPECT_TRUE(offered->messages.count("send")) << "the layer's messages were not read";
    EXPECT_TRUE(offered->messages.count("bang"));
    EXPECT_FALSE(offered->messages.count("mousedown")) << "the host's own handlers are no patch's messages";
    EXPECT_TRUE(offered->attributes.count("pass_mousedown"));
    EXPECT_TRUE(offered->attributes.count("target"));
    EXPECT_EQ(offered->creation_only, (std::set<std::string>{"mode"}));
}

TEST_F(HelpCoverage, EveryMessageAndAttributeAppearsInTheHelpPatch) {
    Shown shown;
    collect(read_json(help_patch)["patcher"], shown);
    const auto missing = left_out(*offered, shown);
    std::string list;
    for (const auto& m : missing) {
        list += "\n  " + m;
    }
    EXPECT_TRUE(missing.empty()) << "the help patch never shows:" << list;
}

TEST_F(HelpCoverage, ABoxTakenOutIsMissed) {
    const json help = read_json(help_patch)["patcher"];
    struct Case {
        std::string word;      // every box mentioning it taken out
        std::string expected;  // what the check then names
    };
    const std::vector<Case> cases = {
        {"closemenu", "message closemenu"},
        {"setcursorpos_screen", "message setcursorpos_screen"},
        {"wheel_delta_clip", "attribute wheel_delta_clip"},
        {"out_keyup", "attribute out_keyup"},
        {"mode", "attribute mode (on no layer's box)"},
    };
    for (const auto& c : cases) {
        Shown shown;
        collect(without(help, c.word), shown);
        EXPECT_EQ(left_out(*offered, shown), std::vector<std::string>{c.expected}) << c.word;
    }
}

TEST_F(HelpCoverage, ABoxThatReachesNoLayerIsMissed) {
    // A message box left standing with its cord cut teaches nothing.
    const json help = read_json(help_patch)["patcher"];
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"closemenu", "message closemenu"},
        {"addtovalue", "message addtovalue"},
        {"wheel_delta_clip", "attribute wheel_delta_clip"},
    };
    for (const auto& [word, expected] : cases) {
        Shown shown;
        collect(unplugged(help, word), shown);
        const auto missing = left_out(*offered, shown);
        EXPECT_NE(std::find(missing.begin(), missing.end(), expected), missing.end()) << word;
    }
}

// ---- the cords as the runner draws them ----

struct Point {
    double x, y;
};
struct Rect {
    double x, y, w, h;
};

Rect rect_of(const json& box) {
    const auto& r = box.at("patching_rect");
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

// Left to right along the box's edge, as the host spaces them.
double port_x(const Rect& r, int port, int ports) {
    return ports <= 1 ? r.x + 4 : r.x + 4 + (r.w - 8) * port / static_cast<double>(ports - 1);
}

// Whether the segment runs through the inside of the rectangle (touching
// its edge is not crossing).
bool crosses(Point a, Point b, const Rect& r) {
    constexpr double inset = 0.5;
    const double x0 = r.x + inset, y0 = r.y + inset, x1 = r.x + r.w - inset, y1 = r.y + r.h - inset;
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return false;
        }
    }
    return t0 < t1;
}

// Every cord of the patcher and of those inside it that crosses a box
// other than its two ends, one line each.
void crossings(const json& patcher, const std::string& where, std::vector<std::string>& out) {
    static const json none = json::array();
    const json& listed = patcher.contains("boxes") ? patcher.at("boxes") : none;
    std::map<std::string, const json*> boxes;
    for (const auto& entry : listed) {
        boxes[entry.at("box").at("id").get<std::string>()] = &entry.at("box");
    }
    for (const auto& entry : patcher.value("lines", json::array())) {
        const json& line = entry.at("patchline");
        const std::string from = line.at("source")[0], to = line.at("destination")[0];
        const int outlet = line.at("source")[1], inlet = line.at("destination")[1];
        if (!boxes.count(from) || !boxes.count(to)) {
            out.push_back(where + ": a cord names a box the patcher does not have");
            continue;
        }
        const json& a = *boxes[from];
        const json& b = *boxes[to];
        const Rect ra = rect_of(a), rb = rect_of(b);
        std::vector<Point> path{{port_x(ra, outlet, std::max(a.value("numoutlets", 1), outlet + 1)), ra.y + ra.h}};
        for (const auto& m : line.value("midpoints", json::array())) {
            path.push_back({m.get<double>(), 0});
        }
        // Midpoints are saved as x, y, x, y, ...
        std::vector<Point> turns{path.front()};
        for (size_t i = 1; i + 1 < path.size(); i += 2) {
            turns.push_back({path[i].x, path[i + 1].x});
        }
        turns.push_back({port_x(rb, inlet, std::max(b.value("numinlets", 1), inlet + 1)), rb.y});
        for (const auto& [id, box] : boxes) {
            if (id == from || id == to || box->value("background", 0) == 1 || box->value("hidden", 0) == 1) {
                continue;
            }
            for (size_t i = 0; i + 1 < turns.size(); ++i) {
                if (crosses(turns[i], turns[i + 1], rect_of(*box))) {
                    out.push_back(where + ": the cord " + from + ":" + std::to_string(outlet) + " -> " + to + ":" +
                                  std::to_string(inlet) + " crosses " + id + " (" +
                                  box->value("text", box->value("maxclass", "")) + ")");
                    break;
                }
            }
        }
    }
    for (const auto& entry : listed) {
        const json& box = entry.at("box");
        if (box.contains("patcher")) {
            crossings(box["patcher"], where + "/" + box.value("text", box.value("id", "")), out);
        }
    }
}

std::vector<std::string> crossings_of(const json& patcher) {
    std::vector<std::string> out;
    crossings(patcher, "top", out);
    return out;
}

// A small patcher: a message box above a slider and a print below it, and
// one cord given by the case.
json fixture(const json& cord) {
    json patcher = json::parse(R"({
      "boxes": [
        {"box": {"id": "m", "maxclass": "message", "text": "bang", "numinlets": 2, "numoutlets": 1,
                 "patching_rect": [20.0, 20.0, 40.0, 22.0]}},
        {"box": {"id": "s", "maxclass": "slider", "numinlets": 1, "numoutlets": 1,
                 "patching_rect": [10.0, 80.0, 120.0, 20.0]}},
        {"box": {"id": "bg", "maxclass": "panel", "background": 1, "numinlets": 1, "numoutlets": 0,
                 "patching_rect": [0.0, 0.0, 300.0, 300.0]}},
        {"box": {"id": "p", "maxclass": "newobj", "text": "print", "numinlets": 1, "numoutlets": 0,
                 "patching_rect": [20.0, 160.0, 40.0, 22.0]}},
        {"box": {"id": "q", "maxclass": "newobj", "text": "print", "numinlets": 1, "numoutlets": 0,
                 "patching_rect": [200.0, 160.0, 40.0, 22.0]}}
      ], "lines": []})");
    patcher["lines"].push_back({{"patchline", cord}});
    return patcher;
}

TEST(HelpLayout, ACordOverABoxIsFound) {
    struct Case {
        const char* what;
        json cord;
        size_t crossings;
    };
    const std::vector<Case> cases = {
        {"straight down across the slider", {{"source", {"m", 0}}, {"destination", {"p", 0}}}, 1},
        {"into the slider: an end is no crossing", {{"source", {"m", 0}}, {"destination", {"s", 0}}}, 0},
        {"out of the slider past the print's edge", {{"source", {"s", 0}}, {"destination", {"p", 0}}}, 0},
        {"round the slider through midpoints",
         {{"source", {"m", 0}}, {"destination", {"p", 0}}, {"midpoints", {24.0, 60.0, 160.0, 60.0, 160.0, 130.0,
                                                                          24.0, 130.0}}},
         0},
        {"midpoints that lead across it",
         {{"source", {"m", 0}}, {"destination", {"q", 0}}, {"midpoints", {24.0, 60.0, 100.0, 60.0, 100.0, 130.0}}},
         1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crossings_of(fixture(c.cord)).size(), c.crossings) << c.what;
    }
}

TEST(HelpLayout, NoCordCrossesABox) {
    // The help patch and every example a patch author copies from.
    std::vector<std::string> patches{help_patch};
    for (const auto& e : std::filesystem::directory_iterator(SOURCE_DIR "/examples")) {
        if (e.path().extension() == ".maxpat") {
            patches.push_back(e.path().string());
        }
    }
    ASSERT_GT(patches.size(), 1u) << "no example patches found";
    for (const auto& path : patches) {
        const auto found = crossings_of(read_json(path)["patcher"]);
        std::string list;
        for (const auto& f : found) {
            list += "\n  " + f;
        }
        EXPECT_TRUE(found.empty()) << path << list;
    }
}

TEST(HelpLayout, EveryTabIsASubpatcherShownOnATab) {
    const json top = read_json(help_patch)["patcher"];
    std::vector<std::string> tabs;
    for (const auto& entry : top["boxes"]) {
        const json& box = entry["box"];
        if (box.contains("patcher")) {
            EXPECT_EQ(box["patcher"].value("showontab", 0), 1) << box.value("text", "");
            tabs.push_back(box.value("text", ""));
        }
    }
    ASSERT_FALSE(tabs.empty());
    EXPECT_EQ(tabs.front(), "p basic") << "the first tab is the one open at start";
    EXPECT_EQ(top.value("showontab", 0), 0) << "the top patcher itself is no tab";
}

}  // namespace
