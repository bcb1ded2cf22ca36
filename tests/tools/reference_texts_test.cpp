// The reference's console texts, held to what the object really posts: each
// command's every described text comes from some situation played on a real
// layer, and no situation makes a command post a text the reference does
// not give it. And what the reference says of the attributes (their
// defaults, which a message can set) against a layer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <regex>
#include <set>

#include "tools/tool_run.h"

namespace {

// A layer over a slider; one whose name matches nothing; one with no name;
// one over a print box, which has no value.
constexpr const char* patch = R"({"patcher": {"rect": [0.0, 0.0, 400.0, 300.0], "boxes": [
  {"box": {"id": "obj-1", "maxclass": "slider", "varname": "slider1", "patching_rect": [40.0, 60.0, 160.0, 24.0]}},
  {"box": {"id": "obj-2", "maxclass": "zelvane", "varname": "layer", "target": "slider1",
           "patching_rect": [36.0, 56.0, 168.0, 32.0]}},
  {"box": {"id": "obj-3", "maxclass": "zelvane", "varname": "lonely", "target": "absent",
           "patching_rect": [300.0, 60.0, 40.0, 40.0]}},
  {"box": {"id": "obj-4", "maxclass": "zelvane", "varname": "unnamed", "patching_rect": [300.0, 120.0, 40.0, 40.0]}},
  {"box": {"id": "obj-5", "maxclass": "newobj", "text": "print p1", "varname": "p1",
           "patching_rect": [300.0, 200.0, 60.0, 22.0]}},
  {"box": {"id": "obj-6", "maxclass": "zelvane", "varname": "onprint", "target": "p1",
           "patching_rect": [300.0, 240.0, 40.0, 40.0]}}],
  "lines": []}})";

// One script that should make one box post a text belonging to one command. The box named here is
// the one that posts, which need not be the one the script sends to.
struct Situation {
    const char* command;
    const char* box;
    const char* script;  // its last step is the one whose console lines count
    const char* own_patch = nullptr;  // played into this patch instead
};

// A slider under a chain of 514 layers, "l0" targeting it and each next one
// the one before: a send into the last nests one relay more than a relay
// may nest.
const std::string chain_patch = [] {
    // The slider comes first without a comma, so each layer added in the loop can bring its own
    // comma in front and the list stays valid JSON.
    std::string boxes = R"({"box": {"id": "s", "maxclass": "slider", "varname": "s", "patching_rect": [0, 0, 99, 20]}})";
    for (int i = 0; i < 514; ++i) {
        const std::string name = "l" + std::to_string(i);
        // Layer l0 targets s, l1 targets l0, and so on up to l513, which targets l512. A send into
        // l513 runs down the chain, and the relay from l0 to the slider is the 514th. That is why
        // the situation for this patch looks for the text at l0.
        const std::string target = i == 0 ? "s" : "l" + std::to_string(i - 1);
        boxes += R"(, {"box": {"id": ")" + name + R"(", "maxclass": "zelvane", "varname": ")" + name +
                 R"(", "target": ")" + target + R"(", "patching_rect": [0, 0, 99, 20]}})";
    }
    // The table of situations keeps a pointer into this string, so the string has to be defined
    // above the table, and it must stay constant for the pointer to remain good.
    return R"({"patcher": {"boxes": [)" + boxes + R"(], "lines": []}})";
}();

// Every text of every command, reached as a patch author would reach it.
const Situation situations[] = {
    {"target", "lonely", "send lonely target absent2"},
    {"target", "layer", "send layer target layer"},
    {"bang", "lonely", "send lonely bang"},
    {"bang", "layer", "send layer target layer\nsend layer bang"},
    {"send", "unnamed", "send unnamed send mousedown 1 1"},
    {"send", "lonely", "send lonely send mousedown 1 1"},
    {"send", "layer", "send layer send"},
    {"send", "layer", "send layer send mousedrag 1"},
    {"send", "layer", "send layer send mousemove 1"},
    {"send", "layer", "send layer send mousedragdelta 1"},
    {"send", "layer", "send layer send mousewheel 1 1"},
    {"send", "layer", "send layer send key"},
    {"send", "layer", "send layer send 5"},
    {"send", "layer", "closeview 0\nsend layer send mousedown 50 70"},
    {"setvalue", "unnamed", "send unnamed setvalue 1"},
    {"setvalue", "lonely", "send lonely setvalue 1"},
    {"setvalue", "onprint", "send onprint setvalue 1"},
    {"addtovalue", "unnamed", "send unnamed addtovalue 1"},
    {"addtovalue", "lonely", "send lonely addtovalue 1"},
    {"addtovalue", "onprint", "send onprint addtovalue 1"},
    {"targetinfo", "layer", "send layer targetinfo"},
    {"targetinfo", "onprint", "send onprint targetinfo"},
    {"targetinfo", "unnamed", "send unnamed targetinfo"},
    {"putontop", "unnamed", "send unnamed putontop"},
    {"putontop", "layer", "closeview 0\nsend layer putontop"},
    {"cursor_target", "unnamed", "send unnamed cursor_target 1"},
    {"cursor", "layer", "send layer cursor nofile.png"},
    {"cursor", "layer", "send layer cursor bad.png"},
    {"cursor_patcher", "layer", "send layer cursor_patcher nofile.png"},
    {"cursor_patcher", "layer", "send layer cursor_patcher bad.png"},
    {"cursor_patcher", "layer", "send layer cursor_patcher 1 0 0 9"},
    {"cursor_all", "layer", "send layer cursor_all nofile.png"},
    {"cursor_all", "layer", "send layer cursor_all bad.png"},
    {"cursor_all", "layer", "send layer cursor_all 1 0 0 9"},
    {"cursor_objects", "layer", "send layer cursor_objects nofile.png"},
    {"cursor_objects", "layer", "send layer cursor_objects bad.png"},
    {"cursor_target", "layer", "send layer cursor_target nofile.png"},
    {"cursor_target", "layer", "send layer cursor_target bad.png"},
    {"setcursorpos_patcher", "layer", "send layer setcursorpos_patcher 1"},
    {"setcursorpos_patcher", "layer", "send layer setcursorpos_patcher 1 1 9"},
    {"setcursorpos_box", "layer", "send layer setcursorpos_box 1"},
    {"setcursorpos_box", "layer", "send layer setcursorpos_box 1 1 9"},
    {"setcursorpos_targetbox", "unnamed", "send unnamed setcursorpos_targetbox 1 1"},
    {"setcursorpos_targetbox", "lonely", "send lonely setcursorpos_targetbox 1 1"},
    {"setcursorpos_targetbox", "layer", "send layer setcursorpos_targetbox 1"},
    {"setcursorpos_targetbox", "layer", "send layer setcursorpos_targetbox 1 1 9"},
    {"setcursorpos_screen", "layer", "send layer setcursorpos_screen 1"},
    {"setcursorpos_screen", "layer", "send layer setcursorpos_screen 1 1 9"},
    {"send", "l0", "send l513 send mousedown 5 5", chain_patch.c_str()},
};

// A console text the reference allows. The text keeps its %s and %d and serves as the key for
// marking it as seen; the pattern is what a posted line is matched against.
struct Described {
    std::string level;
    std::string text;
    std::regex pattern;
};

// Collects the texts whose "from" list names the command. A text shared by several commands is
// found for each of them, and an unknown command gives an empty list, so that whatever it posts
// counts as unknown.
std::vector<Described> described_for(const nlohmann::json& console, const std::string& command) {
    std::vector<Described> out;
    for (const auto& c : console) {
        for (const auto& from : c["from"]) {
            if (from != command) {
                continue;
            }
            const std::string text = c["text"];
            std::string pattern;
            for (const char ch : text) {
                // Escapes every character with a meaning in a regex, so that dots and brackets in
                // a text match only themselves. This must come before the placeholders are
                // replaced, or the ".*" put in for them would be escaped too. The percent sign is
                // not in the list, so %s and %d come through whole.
                pattern += std::string("\\^$.|?*+()[]{}").find(ch) != std::string::npos ? std::string("\\") + ch
                                                                                           : std::string(1, ch);
            }
            // A text such as "a (%s) %d" is "a \(%s\) %d" by now, and the two replacements make it
            // "a \(.*\) -?[0-9]+". A %s may also stand for nothing at all.
            pattern = std::regex_replace(pattern, std::regex("%s"), ".*");
            pattern = std::regex_replace(pattern, std::regex("%d"), "-?[0-9]+");
            // The whole of a posted line has to match, so the " *" at both ends lets spaces at its
            // edges pass.
            out.push_back({c["level"], text, std::regex(" *" + pattern + " *")});
        }
    }
    return out;
}

nlohmann::json descriptions() {
    return nlohmann::json::parse(tool::read_file(SOURCE_DIR "/reference/descriptions.json"));
}

// The check runs both ways. Each line posted must fit a text given for that command, and each pair
// of command and text must be met by at least one situation.
TEST(ReferenceTexts, EachCommandPostsExactlyTheTextsTheReferenceGivesIt) {
    const nlohmann::json text = descriptions();
    tool::ScratchDir dir;
    dir.write("p.maxpat", patch);
    // The file exists but holds no image, while nofile.png is never written, so the scripts can
    // reach both the unreadable and the absent picture.
    dir.write("bad.png", "not a picture");
    // What each command was seen to post: described text → seen.
    std::map<std::pair<std::string, std::string>, bool> reached;
    for (const auto& c : text["console"]) {
        for (const auto& from : c["from"]) {
            // Each pair starts as not seen, so a text that no situation brings about still has an
            // entry at the end. A text listed for two commands has two entries, and each must be
            // reached through its own command.
            reached[{from, c["text"]}] = false;
        }
    }
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.script);
        // The same script file is overwritten for each situation; the runs follow one another, so
        // they don't get in each other's way.
        dir.write("s.txt", std::string(s.script) + "\n");
        if (s.own_patch != nullptr) {
            dir.write("own.maxpat", s.own_patch);
        }
        // The files are named relative to the scratch directory passed as the second argument,
        // which also lets the scripts name bad.png without a path.
        const auto r = tool::run({"run", s.own_patch ? "own.maxpat" : "p.maxpat", "--events", "s.txt"}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = r.out_lines();
        // Finds the trace line of the script's last step. In "send layer target layer" followed by
        // "send layer bang", the first step posts a text of its own, and that one must not be
        // counted for bang.
        size_t last_step = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("step", 0) == 0) {
                last_step = i;
            }
        }
        const std::vector<Described> allowed = described_for(text["console"], s.command);
        int posted = 0;
        for (size_t i = last_step + 1; i < lines.size(); ++i) {
            const std::string line = tool::squeeze(lines[i]);
            // The leading space makes the box name match as a whole word. Posts of other boxes are
            // passed over, which matters in the chain, where hundreds of layers take part.
            const std::string head = std::string(" ") + s.box + " zelvane: ";
            const auto at = line.find(head);
            // The level is the first word of the line. It must agree with the reference as well:
            // the right words posted as a warning where an error is described count as unknown.
            const std::string level = line.substr(0, line.find(' '));
            if (at == std::string::npos || (level != "post" && level != "warning" && level != "error")) {
                continue;
            }
            const std::string said = line.substr(at + head.size());
            ++posted;
            bool known = false;
            // The loop goes on after a match, because a text with %s can cover the same line as
            // another text; every text that fits is marked as seen.
            for (const Described& d : allowed) {
                if (d.level == level && std::regex_match(said, d.pattern)) {
                    reached[{s.command, d.text}] = true;
                    known = true;
                }
            }
            EXPECT_TRUE(known) << s.command << " posts " << level << " \"" << said
                               << "\", which the reference does not give it";
        }
        // Without this, a situation that no longer makes the box post anything would pass
        // unnoticed whenever another one reaches the same text.
        EXPECT_GT(posted, 0) << "the situation made " << s.box << " post nothing";
    }
    // The loop exempts no pair, so a text added to the reference needs a situation for each
    // command in its "from" list.
    for (const auto& [pair, seen] : reached) {
        const auto& [command, said] = pair;
        // The two texts of a layer that finds no patcher or box cannot be
        // reached from a patch: the host always gives both.
        EXPECT_TRUE(seen) << "the reference says " << command << " can post \"" << said
                          << "\", and no situation makes it";
    }
}

// Plays two separate runs of the same patch, one that only reads the attributes and one that sets
// and reads each. Reading first gives the starting values from which the new ones are chosen.
TEST(ReferenceTexts, EveryAttributeButModeIsSetByAMessageAndStartsAtItsDefault) {
    const nlohmann::json text = descriptions();
    tool::ScratchDir dir;
    dir.write("p.maxpat", patch);
    std::string script;
    // The box called unnamed is asked because its saved entry holds no attribute apart from its
    // name and rectangle, so what it answers are the defaults.
    for (const auto& [name, entry] : text["attributes"].items()) {
        script += "get unnamed " + name + "\n";
    }
    dir.write("defaults.txt", script);
    const auto defaults = tool::run({"run", "p.maxpat", "--events", "defaults.txt"}, dir.path());
    ASSERT_EQ(defaults.status, 0) << defaults.err;
    std::map<std::string, std::string> initial;
    for (const std::string& line : tool::starting_with(defaults.out_lines(), "attr")) {
        const std::string squeezed = tool::squeeze(line);  // "attr unnamed NAME VALUE..."
        // The search starts at 5, just past "attr ", and so finds the space after the box name. In
        // "attr unnamed target x" the name starts at 13 and the space before the value is at 19.
        const auto name_at = squeezed.find(' ', 5) + 1;
        const auto value_at = squeezed.find(' ', name_at);
        // When no value follows, value_at is npos; the length is then cut to the end of the line,
        // and the value is stored as an empty string.
        initial[squeezed.substr(name_at, value_at - name_at)] =
            value_at == std::string::npos ? std::string() : squeezed.substr(value_at + 1);
    }
    // A new value for each: a switch flipped, an option turned on, a name given.
    script.clear();
    std::map<std::string, std::string> wanted;
    for (const auto& [name, entry] : text["attributes"].items()) {
        const std::string was = initial[name];
        // The new value must differ from the starting one, or the later check could not tell a set
        // attribute from an ignored one. A 0 becomes 1, anything else becomes 0, and target gets
        // the name of the slider.
        wanted[name] = name == "target" ? "slider1" : was == "0" ? "1" : "0";
        // Each attribute is read straight after it is sent, so the answer shows its own message
        // and not the effect of a later one.
        script += "send unnamed " + name + " " + wanted[name] + "\nget unnamed " + name + "\n";
    }
    dir.write("set.txt", script);
    const auto set = tool::run({"run", "p.maxpat", "--events", "set.txt"}, dir.path());
    ASSERT_EQ(set.status, 0) << set.err;
    std::map<std::string, std::string> after;
    for (const std::string& line : tool::starting_with(set.out_lines(), "attr")) {
        const std::string squeezed = tool::squeeze(line);
        const auto name_at = squeezed.find(' ', 5) + 1;
        const auto value_at = squeezed.find(' ', name_at);
        after[squeezed.substr(name_at, value_at - name_at)] =
            value_at == std::string::npos ? std::string() : squeezed.substr(value_at + 1);
    }
    // Stops here if an attribute gave no line. Looking it up below would otherwise add an empty
    // value, which for an attribute marked creation_only would pass as not set.
    ASSERT_EQ(after.size(), text["attributes"].size());
    for (const auto& [name, entry] : text["attributes"].items()) {
        SCOPED_TRACE(name);
        // An entry without the key counts as one that a message can set.
        const bool creation_only = entry.value("creation_only", false);
        // Tests both promises at once: the new value must show up if a message can set the
        // attribute, and must not if it is fixed at creation.
        EXPECT_EQ(after[name] == wanted[name], !creation_only)
            << (creation_only ? "the reference says a message cannot set it" : "the reference says a message sets it");
        // Every switch starts on, every option off, no target, mode 0.
        const bool is_switch = name.rfind("pass_", 0) == 0 || name.rfind("out_", 0) == 0;
        // A missing target is printed as two quote marks, so the expected text holds the quotes
        // themselves. An attribute that gave no line in the first run has an empty string here and
        // fails whatever its kind.
        EXPECT_EQ(initial[name], name == "target" ? "\"\"" : is_switch ? "1" : "0");
    }
}

}  // namespace
