// The reference pages against the class the module registers: the table
// of descriptions must cover exactly what the class has, the committed
// Markdown must be what the generator makes, and the page for the host's
// reference viewer must parse and list exactly the patch's messages and
// the class's attributes.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "reference.h"

namespace {

// The hand-kept side of the comparisons; the other side is read from the built module.
const std::filesystem::path descriptions_file = SOURCE_DIR "/reference/descriptions.json";

std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Holds one description table and one view of the class for the whole suite. Both are loaded
// before the first test and released after the last, and tests get const references, so a test
// that needs to alter them must work on copies.
class Reference : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The table has to come first, because its handler names are an argument to read_class.
        text_ = std::make_unique<reference::Descriptions>(reference::read_descriptions(descriptions_file));
        std::vector<std::string> names;
        for (const auto& h : text_->handlers) {
            names.push_back(h.name);
        }
        cls_ = std::make_unique<reference::ClassView>(reference::read_class(MODULE_DIR, "zelvane", names));
    }
    static void TearDownTestSuite() {
        text_.reset();
        cls_.reset();
    }
    static const reference::Descriptions& text() { return *text_; }
    static const reference::ClassView& cls() { return *cls_; }

private:
    static std::unique_ptr<reference::Descriptions> text_;
    static std::unique_ptr<reference::ClassView> cls_;
};

// Static members need a definition outside the class. They are null until SetUpTestSuite runs, so
// the accessors must not be used earlier, for instance in a static initialiser.
std::unique_ptr<reference::Descriptions> Reference::text_;
std::unique_ptr<reference::ClassView> Reference::cls_;

TEST_F(Reference, TheTableDescribesExactlyWhatTheClassHas) {
    const auto wrong = reference::mismatches(cls(), text());
    // One failure per line, so a single run shows the complete list of gaps; an empty list passes.
    for (const auto& w : wrong) {
        ADD_FAILURE() << w;
    }
    // The wheel handler is the box's own, not the class's.
    EXPECT_EQ(cls().instance_methods, std::vector<std::string>{"mousewheel"});
}

// Each fault of the table, made on a copy, must be found.
TEST_F(Reference, EveryKindOfGapIsFound) {
    using Edit = std::function<void(reference::Descriptions&, reference::ClassView&)>;
    // Works on any of the lists whose entries have a name. A name that is not found leaves the
    // list as it was; the expected fault then does not appear and the case fails, which shows that
    // the case itself is out of date.
    auto drop = [](auto& list, const std::string& name) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; }),
                   list.end());
    };
    // The edit receives both copies, so a case can damage either the table or the class view.
    struct Case {
        const char* name;
        Edit edit;
        const char* expected;  // part of the line that names the fault
    };
    // The cases lean on the real data. The entries at events[10] and events[6] must be
    // mousedragdelta and mousewheel, so reordering the events in the JSON breaks the expected
    // lines. With six outlets the valid numbers are 0 to 5, which makes 6 the first one the box
    // lacks, and removing one description leaves 5 against 6.
    const Case cases[] = {
        {"message not described", [&](auto& t, auto&) { drop(t.messages, "putontop"); },
         "method putontop of the class is not described"},
        {"message the class lacks", [](auto& t, auto&) { t.messages.push_back({"frobnicate", "d", "d", {}}); },
         "message frobnicate is described but the class has no such method"},
        {"host-only handler described as a message",
         [](auto& t, auto&) { t.messages.push_back({"mousedown", "d", "d", {}}); },
         "message mousedown is described as a message but only the host can call it"},
        {"patch message described as a handler",
         [](auto& t, auto&) { t.handlers.push_back({"bang", "d", "d", -1, false}); },
         "handler bang is described as host-only but a patch can send it"},
        {"arguments for a message that takes none",
         [](auto& t, auto&) {
             // The message is looked up by name, so its place in the table does not matter.
             for (auto& m : t.messages) {
                 if (m.name == "closemenu") {
                     m.args.push_back({"which", "int", "", true});
                 }
             }
         },
         "message closemenu is described with arguments but the class gives it none"},
        {"handler not described", [&](auto& t, auto&) { drop(t.handlers, "notify"); },
         "method notify of the class is not described"},
        {"box's own handler not described", [&](auto& t, auto&) { drop(t.handlers, "mousewheel"); },
         "method mousewheel of a new box is not described"},
        {"box's own handler the box lacks", [](auto&, auto& c) { c.instance_methods.clear(); },
         "handler mousewheel is described as the box's own but a new box lacks it"},
        {"attribute not described", [&](auto& t, auto&) { drop(t.attributes, "wheel_delta_clip"); },
         "attribute wheel_delta_clip of the class is not described"},
        {"attribute the class lacks", [](auto& t, auto&) { t.attributes.push_back({"pass_everything", "d", "d"}); },
         "attribute pass_everything is described but the class has no such attribute"},
        {"event with a switch the class lacks", [](auto& t, auto&) { t.events[10].pass = "pass_mousedragdelta"; },
         "event mousedragdelta names the switch pass_mousedragdelta, which the class lacks"},
        {"event on an outlet the box lacks", [](auto& t, auto&) { t.events[6].outlets.push_back(6); },
         "event mousewheel names outlet 6, which the box lacks"},
        {"handler of an event not described",
         [](auto& t, auto&) {
             // Only the event goes; the handler that reports code 9 stays and is left pointing at
             // nothing.
             t.events.erase(std::remove_if(t.events.begin(), t.events.end(), [](auto& e) { return e.code == 9; }),
                            t.events.end());
         },
         "handler focuslost reports event 9, which is not described"},
        {"outlet count", [](auto& t, auto&) { t.outlets.pop_back(); }, "5 outlets are described but a new box has 6"},
        {"console text from nowhere", [](auto& t, auto&) { t.console[0].from.push_back("sendd"); },
         "names sendd, neither message nor attribute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh copies for each case: auto drops the const reference. Without them one case's
        // damage would carry over to the next and could hide a check that no longer works.
        auto t = text();
        auto k = cls();
        c.edit(t, k);
        const auto wrong = reference::mismatches(k, t);
        // One edit may lead to several mismatch lines, so it is enough that one of them contains
        // the expected part.
        const bool found = std::any_of(wrong.begin(), wrong.end(),
                                       [&](const std::string& w) { return w.find(c.expected) != std::string::npos; });
        EXPECT_TRUE(found) << "expected: " << c.expected;
    }
}

TEST_F(Reference, TheCommittedMarkdownIsWhatTheGeneratorMakes) {
    const std::string made = reference::markdown(cls(), text(), ZELVANE_VERSION);
    const std::string committed = read_text(SOURCE_DIR "/docs/reference.md");
    // Compared as a bool so that a stale file prints the command to run and not two whole pages.
    EXPECT_TRUE(made == committed)
        << "docs/reference.md is out of date: run cmake --build --preset default --target reference";
    // What the class says, not the table, reaches the page.
    for (const auto& a : cls().attributes) {
        // Looks for the start of a table row, name and then type, with the type taken from the
        // class. A change to the generator's column order or spacing has to be made here as well.
        EXPECT_NE(made.find("| `" + a.name + "` | " + a.type), std::string::npos) << a.name;
    }
    for (const auto& o : cls().outlets) {
        EXPECT_NE(made.find("| " + o.assist + " |"), std::string::npos) << o.assist;
    }
}

// ---- the page for the host's reference viewer ----

using XmlDoc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// libxml2 hands back a string the caller must free, so it is copied first. A missing attribute and
// an empty one both come back as "", which lets callers test for either with one check.
std::string prop(xmlNode* n, const char* name) {
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return s;
}

// A null node gives "" as well, because libxml2 returns null content for it. A check such as
// content(child(n, "digest")) therefore fails cleanly when the element is absent.
std::string content(xmlNode* n) {
    xmlChar* v = xmlNodeGetContent(n);
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return s;
}

// Looks at direct children only, and skips the text nodes that the whitespace between elements
// produces. A null parent gives an empty list, so lookups can be nested without a check at each
// level.
std::vector<xmlNode*> children(xmlNode* parent, const char* name) {
    std::vector<xmlNode*> out;
    for (xmlNode* c = parent ? parent->children : nullptr; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == name) {
            out.push_back(c);
        }
    }
    return out;
}

// Null means none or more than one, so a non-null result proves that the element is there exactly
// once.
xmlNode* child(xmlNode* parent, const char* name) {
    auto list = children(parent, name);
    return list.size() == 1 ? list.front() : nullptr;
}

TEST_F(Reference, ThePageParsesAndListsThePatchMessagesAndTheAttributes) {
    const std::string page = reference::maxref(cls(), text(), ZELVANE_VERSION);
    // The file name serves only as the document's address in the parser. Network access is off and
    // the parser's own messages are silenced; malformed XML shows up as a null document. The nodes
    // used below belong to doc and stay valid until it is freed at the end of the test.
    XmlDoc doc(xmlReadMemory(page.data(), static_cast<int>(page.size()), "zelvane.maxref.xml", nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
               xmlFreeDoc);
    ASSERT_TRUE(doc) << "not well-formed XML";
    xmlNode* root = xmlDocGetRootElement(doc.get());
    ASSERT_TRUE(root);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "c74object");
    EXPECT_EQ(prop(root, "name"), "zelvane");
    EXPECT_FALSE(prop(root, "module").empty());
    EXPECT_FALSE(prop(root, "category").empty());
    for (const char* part : {"digest", "description", "metadatalist", "inletlist", "outletlist", "objarglist",
                             "methodlist", "attributelist", "seealsolist"}) {
        EXPECT_TRUE(child(root, part)) << part << " must appear once";
    }
    bool version_found = false;
    // Other metadata entries are ignored; a single one with both the right name and the right
    // content is enough.
    for (xmlNode* m : children(child(root, "metadatalist"), "metadata")) {
        version_found = version_found || (prop(m, "name") == "version" && content(m) == ZELVANE_VERSION);
    }
    EXPECT_TRUE(version_found) << "the page carries the project's version";

    const auto outlets = children(child(root, "outletlist"), "outlet");
    // Fatal, because the loop indexes the class's outlets by the page's count.
    ASSERT_EQ(outlets.size(), cls().outlets.size());
    for (size_t i = 0; i < outlets.size(); ++i) {
        // The ids must run from 0 in the class's outlet order.
        EXPECT_EQ(prop(outlets[i], "id"), std::to_string(i));
        EXPECT_EQ(prop(outlets[i], "type"), cls().outlets[i].is_float ? "float" : "int");
        EXPECT_FALSE(content(child(outlets[i], "digest")).empty());
    }

    // Vectors rather than sets, so that order and repeated entries count in the comparison below.
    std::vector<std::string> listed, patch_messages;
    for (xmlNode* m : children(child(root, "methodlist"), "method")) {
        listed.push_back(prop(m, "name"));
        // The element is required even for a message without arguments, where it is simply empty.
        EXPECT_TRUE(child(m, "arglist")) << prop(m, "name");
        EXPECT_FALSE(content(child(m, "digest")).empty()) << prop(m, "name");
        EXPECT_TRUE(child(m, "description")) << prop(m, "name");
        for (xmlNode* a : children(child(m, "arglist"), "arg")) {
            EXPECT_FALSE(prop(a, "name").empty());
            // A missing attribute reads as "" and fails here, so each argument has to state it.
            EXPECT_TRUE(prop(a, "optional") == "0" || prop(a, "optional") == "1");
            EXPECT_FALSE(prop(a, "type").empty());
        }
    }
    for (const auto& m : cls().messages) {
        if (!m.host_only) {
            patch_messages.push_back(m.name);
        }
    }
    EXPECT_EQ(listed, patch_messages) << "exactly the messages a patch can send, in the class's order";
    // Does not depend on host_only. If that flag were wrongly clear for mousedown, both lists
    // above would hold the name and still be equal.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "mousedown"), 0);

    const auto attributes = children(child(root, "attributelist"), "attribute");
    // Fatal for the same reason as with the outlets: the loop uses one index for both lists.
    ASSERT_EQ(attributes.size(), cls().attributes.size());
    for (size_t i = 0; i < attributes.size(); ++i) {
        const auto& a = cls().attributes[i];
        SCOPED_TRACE(a.name);
        xmlNode* n = attributes[i];
        EXPECT_EQ(prop(n, "name"), a.name);
        EXPECT_EQ(prop(n, "get"), "1");
        EXPECT_EQ(prop(n, "set"), "1");
        // The page shows the class's char type as int; other types pass through unchanged.
        EXPECT_EQ(prop(n, "type"), a.type == "char" ? "int" : a.type);
        EXPECT_EQ(prop(n, "size"), "1");
        EXPECT_FALSE(content(child(n, "digest")).empty());
        std::map<std::string, std::string> props;
        // An attribute element carries its own nested attributelist with the same element names as
        // the outer one. Since children() does not descend, the two levels stay apart.
        for (xmlNode* p : children(child(n, "attributelist"), "attribute")) {
            props[prop(p, "name")] = prop(p, "value");
        }
        // Indexing the map yields "" for a property the page leaves out, so absence is accepted
        // where the class's value is empty too.
        EXPECT_EQ(props["label"], a.label);
        EXPECT_EQ(props["category"], a.category);
        EXPECT_EQ(props["style"], a.style);
        EXPECT_EQ(props["order"], a.order);
    }

    // The host-only handlers are there as the events the layer reports.
    std::set<std::string> events;
    // Entries are pooled from all misc sections, because the check is only that each event is
    // somewhere on the page; further entries are allowed.
    for (xmlNode* misc : children(root, "misc")) {
        for (xmlNode* e : children(misc, "entry")) {
            events.insert(prop(e, "name"));
        }
    }
    for (const auto& e : text().events) {
        // An entry's name is the code, a space and the event's name, so the entry for code 9
        // begins with "9 ".
        EXPECT_TRUE(events.count(std::to_string(e.code) + " " + e.name)) << e.name;
    }
}

// ---- console texts against the object's code ----

std::string source_text() {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SOURCE_DIR "/source")) {
        const auto ext = entry.path().extension();
        // Leaves out files that sit directly in a folder called host, whose texts are not the
        // object's. Headers are not read, so a text posted from one would not be found.
        if ((ext == ".cpp" || ext == ".def") && entry.path().parent_path().filename() != "host") {
            // The newline keeps the end of one file from joining the start of the next. Files come
            // in no fixed order, so the result is fit for searching only.
            all += read_text(entry.path()) + "\n";
        }
    }
    return all;
}

TEST_F(Reference, ConsoleTextsAreTheOnesTheObjectPosts) {
    const std::string code = source_text();
    std::set<std::string> described;
    for (const auto& c : text().console) {
        described.insert(c.text);
        // The first direction, from table to code. The surrounding quotes demand a complete
        // literal, so a described text that is merely part of a longer one fails. Escapes have to
        // be spelled as in the source.
        EXPECT_NE(code.find("\"" + c.text + "\""), std::string::npos) << "not in the object's code: " << c.text;
    }
    // Texts handed to the console, directly or through the helpers that
    // post a text they are given.
    static const std::regex call(
        R"re((object_error|object_warn|object_post|abandon|value_target_ready)\([^;]*?"((?:[^"\\]|\\.)*)")re");
    // Finds texts that begin with "missing args" wherever they stand, since they need not be
    // inside one of the calls matched above.
    static const std::regex send_row(R"re("(missing args[^"]*)")re");
    std::set<std::string> posted;
    // Group 1 is the function and group 2 the first string literal after its bracket:
    // object_error(x, "bad %s", y) gives bad %s. The pattern does not cross a semicolon, so a call
    // without a literal cannot borrow one from a later statement.
    for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
        posted.insert((*it)[2]);
    }
    for (std::sregex_iterator it(code.begin(), code.end(), send_row), end; it != end; ++it) {
        posted.insert((*it)[1]);
    }
    // A bare "%s" says nothing itself: the words come in as an argument.
    posted.erase("%s");
    posted.erase("%s %s %s");  // the banner, read from the host at load
    // Without this floor, a pattern that stopped matching would leave the loop below with nothing
    // to check, and the test would pass.
    ASSERT_GT(posted.size(), 10u) << "the scan of the object's code found too little to be working";
    // The second direction, from code to table: a new text in the code needs a description.
    for (const auto& p : posted) {
        EXPECT_TRUE(described.count(p)) << "the object posts a text the table does not describe: " << p;
    }
}

}  // namespace

namespace {

// The cursor numbers patch authors are told are the host's own.
TEST_F(Reference, CursorNumbersAreTheHostsOwn) {
    const std::string header = read_text(SOURCE_DIR "/source/host/max_types.h");
    // Matches entries with an explicit number, one space on each side of the equals sign and a
    // comma after it. Entries laid out differently are not seen.
    static const std::regex entry(R"re(JMOUSE_CURSOR_(\w+) = (\d+),)re");
    std::map<int, std::string> host;
    for (std::sregex_iterator it(header.begin(), header.end(), entry), end; it != end; ++it) {
        std::string name = (*it)[1];
        // Both sides are reduced to lower-case letters and digits before they are compared. Here
        // POINTING_HAND would become pointinghand.
        name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        host[std::stoi((*it)[2])] = name;
    }
    // An unreadable header gives an empty text and so an empty map; this stops the test with a
    // clear message.
    ASSERT_GE(host.size(), 10u) << "the host's cursor numbers were not found";
    std::map<int, std::string> described;
    for (const auto& [number, name] : text().cursors) {
        std::string key;
        // Drops a remark in brackets, then spaces and punctuation: "Pointing hand (links)" would
        // become pointinghand. Without " (" the search returns npos and the whole name is used.
        for (char c : name.substr(0, name.find(" ("))) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        described[number] = key;
    }
    // Comparing whole maps catches a number missing on either side as well as a wrong name.
    EXPECT_EQ(described, host);
}

}  // namespace
