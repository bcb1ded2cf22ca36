// `zelvane-host test`: cases found, run and held against their expected
// traces, as a patch author's CI would run them.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <regex>

#include "junit_report.h"
#include "text_diff.h"
#include "tools/tool_run.h"

namespace {

// A message box whose click prints through a print box: a short, stable trace.
constexpr const char* clicking_patch = R"({"patcher": {"boxes": [
  {"box": {"id": "obj-1", "maxclass": "message", "text": "hello", "patching_rect": [20.0, 20.0, 60.0, 22.0],
           "numinlets": 2, "numoutlets": 1, "outlettype": [""]}},
  {"box": {"id": "obj-2", "maxclass": "newobj", "text": "print said", "patching_rect": [20.0, 80.0, 70.0, 22.0],
           "numinlets": 1, "numoutlets": 0}}],
  "lines": [{"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}}]}})";
constexpr const char* clicking_script = "press 30 30\nrelease 30 30\nsend obj-1 set bye\npress 30 30\n";

// The folder one test works in, with the cases put there. No expected trace is written by add, so
// a test that wants a case to pass has to run --update first, or write the .expected file itself.
struct Cases {
    tool::ScratchDir dir;
    // A case NAME: its patch, its script and, once updated, its expected trace.
    void add(const std::string& name, const std::string& script = clicking_script) {
        dir.write(name + ".maxpat", clicking_patch);
        dir.write(name + ".txt", script);
    }
    std::string path(const std::string& name) const { return dir.file(name).string(); }
    // The arguments come by value because "test" is put in front of them. The run starts inside
    // the scratch folder, so "." and "click.txt" find the cases, and the output names them without
    // the folder's path.
    tool::Result test(std::vector<std::string> args) const {
        args.insert(args.begin(), "test");
        return tool::run(args, dir.path());
    }
};

// Times are the run's own; everything else in the output is fixed.
std::string without_times(const std::string& out) { return std::regex_replace(out, std::regex(R"(\(\d+ ms\))"), "(T)"); }

// One case is taken through its whole life, and each step needs the file the step before left: no
// trace, a written trace, a pass, an edited trace that fails, and an update that brings the first
// trace back.
TEST(CaseRunner, AnUpdatedCasePassesAndAOneLineChangeFailsWithADiffNamingItsStep) {
    Cases cases;
    cases.add("click");
    // A case with nothing to compare against gives status 2, kept apart from the 1 that a
    // differing trace gives further down.
    const auto first = cases.test({"click.txt"});
    EXPECT_EQ(first.status, 2) << "no expected trace yet";
    EXPECT_NE(first.out.find("click.expected: no expected trace (write it with --update)"), std::string::npos)
        << first.out;

    const auto update = cases.test({"--update", "."});
    ASSERT_EQ(update.status, 0) << update.out << update.err;
    EXPECT_NE(update.out.find("wrote click.expected"), std::string::npos) << update.out;
    // Kept for the rest of the test: the edit below starts from this text, and the last check
    // wants the file back at exactly these bytes.
    const std::string expected = tool::read_file(cases.dir.file("click.expected"));
    EXPECT_NE(expected.find("print: said: hello"), std::string::npos) << expected;

    const auto pass = cases.test({"."});
    EXPECT_EQ(pass.status, 0) << pass.out << pass.err;
    EXPECT_EQ(without_times(pass.out), "ok      click (T)\n1 passed, 0 failed\n");

    // One line of what the patch said, changed.
    std::string edited = expected;
    // The 9 is the length of "said: bye", six characters up to the space and three after it. If
    // the text were not in the trace, find would give npos and replace would throw, so the test
    // cannot go on with an unedited file.
    edited.replace(edited.find("said: bye"), 9, "said: BYE");
    cases.dir.write("click.expected", edited);
    const auto fail = cases.test({"."});
    EXPECT_EQ(fail.status, 1);
    const std::string out = without_times(fail.out);
    // The file stands on the --- side and the run on the +++ side. That fixes the signs checked
    // below: the edited BYE is the line with the minus, the bye really printed is the one with the
    // plus.
    EXPECT_NE(out.find("FAIL    click (T)\n--- click.expected\n+++ the run\n@@ "), std::string::npos) << out;
    EXPECT_NE(out.find(" @@ script line 4: press 30 30\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n-post      obj-2    print: said: BYE\n+post      obj-2    print: said: bye\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("0 passed, 1 failed\n"), std::string::npos) << out;
    EXPECT_EQ(tool::read_file(cases.dir.file("click.expected")), edited) << "never written without --update";

    // A trace that exists and differs is reported as UPDATED, where the first update said "wrote".
    // The file must then equal the first trace byte for byte, which also shows that two runs of
    // the case give the same text.
    const auto again = cases.test({"--update", "."});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("UPDATED click"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("updated click.expected"), std::string::npos) << again.out;
    EXPECT_EQ(tool::read_file(cases.dir.file("click.expected")), expected);
}

// Each variant is built on the one before: line ends changed, then a masked word changed too, then
// an unmasked one. As the earlier variant passed, only the newest change can decide the next
// status.
TEST(CaseRunner, WindowsLineEndsAndMaskedPartsCompareAsTheSame) {
    Cases cases;
    // A word taken to differ from run to run, masked in the case's header.
    cases.add("click", std::string("# zelvane-host: --mask said: h.llo\n") + clicking_script);
    ASSERT_EQ(cases.test({"--update", "."}).status, 0);
    // The file is rewritten with a carriage return before each line feed, made by hand so that the
    // test has such line ends on any system.
    std::string crlf;
    for (const char c : tool::read_file(cases.dir.file("click.expected"))) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    cases.dir.write("click.expected", crlf);
    EXPECT_EQ(cases.test({"."}).status, 0);

    // The mask's dot takes any letter, so "said: h.llo" covers both hello and hallo. The replace
    // also needs the update to have stored the real word: with the mask's text in the file, find
    // would give npos and replace would throw.
    std::string masked = crlf;
    masked.replace(masked.find("said: hello"), 11, "said: hallo");
    cases.dir.write("click.expected", masked);
    EXPECT_EQ(cases.test({"."}).status, 0) << "the masked part differs";

    // "said: bee" does not fit the mask, so this one word has to turn the pass just above into
    // status 1.
    std::string unmasked = masked;
    unmasked.replace(unmasked.find("said: bye"), 9, "said: bee");
    cases.dir.write("click.expected", unmasked);
    EXPECT_EQ(cases.test({"."}).status, 1) << "a part no mask covers differs";
}

// Five cases share four places under -j 4, and they may finish in any order. The report must still
// list them as the serial run does, so that a log does not depend on timing.
TEST(CaseRunner, ParallelRunsPrintTheSameAsOneAtATimeAndTheFilterPicks) {
    Cases cases;
    for (const char* name : {"a1", "a2", "b1", "b2", "b3"}) {
        cases.add(name);
    }
    // The serial run can give 0 only when all five cases have their expected trace.
    ASSERT_EQ(cases.test({"--update", "."}).status, 0);
    const auto serial = cases.test({"."});
    const auto parallel = cases.test({"-j", "4", "."});
    EXPECT_EQ(serial.status, 0);
    EXPECT_EQ(without_times(parallel.out), without_times(serial.out));
    EXPECT_NE(serial.out.find("5 passed, 0 failed"), std::string::npos) << serial.out;

    // The pattern b* leaves out a1 and a2, and the totals count just the three cases picked. A
    // pattern that picks none gives 2 rather than 0, so a mistyped filter cannot look like a pass.
    const auto some = cases.test({"--filter", "b*", "."});
    EXPECT_EQ(without_times(some.out), "ok      b1 (T)\nok      b2 (T)\nok      b3 (T)\n3 passed, 0 failed\n");
    EXPECT_EQ(cases.test({"--filter", "zzz", "."}).status, 2);
}

TEST(CaseRunner, WhatCannotBeRunSaysWhichFileAndWhy) {
    struct Case {
        const char* name;
        const char* script;     // the case's script; null: no case made
        const char* argument;   // what is given to `test`
        const char* message;    // part of what is said, on either stream
    };
    // Each row goes wrong at another point: reading a step, reading the header, finding the patch,
    // finding the case, and finding cases in a folder. "press 1" fails because it has no Y.
    const Case table[] = {
        {"a script that does not parse", "press 1\n", "bad.txt", "bad.txt:1:"},
        {"a header option the runner lacks", "# zelvane-host: --frobnicate\npress 1 1\n", "bad.txt",
         "the header offers no option --frobnicate"},
        {"a header naming a patch that is not there", "# zelvane-host: --patch gone.maxpat\n", "bad.txt",
         "gone.maxpat: the case's patch is not there"},
        {"a case path that is not there", nullptr, "absent.txt", "absent.txt: no such file or folder"},
        {"a folder without cases", nullptr, "empty", "empty: no cases here"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Cases cases;
        // Made for every row, though only the last names it. With the folder there, that row is
        // about a folder without cases and not about a missing path.
        std::filesystem::create_directory(cases.dir.file("empty"));
        // The empty expected trace rules out another cause: a case without one gives status 2 as
        // well, and would hide whether the script or its header was refused.
        if (c.script != nullptr) {
            cases.add("bad", c.script);
            cases.dir.write("bad.expected", "");
        }
        const auto r = cases.test({c.argument});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
    }
}

TEST(CaseRunner, TheJUnitReportIsXmlNamingEveryCaseWithTheFailuresDiff) {
    Cases cases;
    cases.add("good");
    cases.add("bad");
    ASSERT_EQ(cases.test({"--update", "."}).status, 0);
    // The line differs from anything the run prints, so "bad" fails. Its <&> has to be escaped in
    // the report and come back unchanged once the XML is parsed.
    cases.dir.write("bad.expected", "post - a line the run never gives <&>\n");
    const auto r = cases.test({"--junit", "report.xml", "."});
    EXPECT_EQ(r.status, 1);

    const std::string xml = tool::read_file(cases.dir.file("report.xml"));
    // The parser returns null for text that is not well formed, so the check below is the test of
    // the XML itself. XML_PARSE_NONET keeps it from fetching anything over the network.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "report.xml", nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr) << xml;
    std::map<std::string, std::string> failures;  // case name: the failure's text, empty when it passed
    const xmlNode* suites = xmlDocGetRootElement(doc);
    ASSERT_STREQ(reinterpret_cast<const char*>(suites->name), "testsuites");
    for (const xmlNode* suite = suites->children; suite; suite = suite->next) {
        for (const xmlNode* tc = suite->children; tc; tc = tc->next) {
            // Line breaks and indents between elements are text nodes in the tree and have no name
            // attribute to read.
            if (tc->type != XML_ELEMENT_NODE) {
                continue;
            }
            // libxml2 hands out a fresh copy of the attribute, as it does with the node's content
            // below. Each is copied into a std::string and then given to xmlFree.
            xmlChar* name = xmlGetProp(tc, reinterpret_cast<const xmlChar*>("name"));
            std::string text;
            for (const xmlNode* f = tc->children; f; f = f->next) {
                if (f->type == XML_ELEMENT_NODE && xmlStrEqual(f->name, reinterpret_cast<const xmlChar*>("failure"))) {
                    xmlChar* content = xmlNodeGetContent(f);
                    text = reinterpret_cast<const char*>(content);
                    xmlFree(content);
                }
            }
            // A case without a failure element still gets an entry, with an empty text. That is
            // how "good" counts towards the two cases and is known to have passed.
            failures[reinterpret_cast<const char*>(name)] = text;
            xmlFree(name);
        }
    }
    xmlFreeDoc(doc);
    ASSERT_EQ(failures.size(), 2u) << xml;
    EXPECT_EQ(failures["good"], "");
    EXPECT_NE(failures["bad"].find("-post - a line the run never gives <&>\n"), std::string::npos) << xml;
}

TEST(CaseRunner, AReportThatCannotBeWrittenIsRefusedWithItsReasonBeforeAnyCaseRuns) {
    Cases cases;
    cases.add("click");
    ASSERT_EQ(cases.test({"--update", "."}).status, 0);
    // A plain file, used below as if it were a folder, so that the system answers "Not a
    // directory".
    cases.dir.write("a-file", "");
    struct Case {
        const char* report;
        const char* reason;
    };
    const Case refused[] = {
        {"missing/report.xml", "No such file or directory"},
        {"a-file/report.xml", "Not a directory"},
        {".", "Is a directory"},
    };
    // The cases would pass if they ran, so status 2 can come only from the report's path. An
    // output without "click" shows that the path was tried first and no time went into a run whose
    // report would be lost.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.report);
        const auto r = cases.test({"--junit", c.report, "."});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(std::string(c.report) + ": cannot write the report: " + c.reason), std::string::npos)
            << r.err;
        EXPECT_EQ(r.out.find("click"), std::string::npos) << "no case runs: " << r.out;
    }
}

TEST(CaseRunner, ReportTextsCannotBreakTheXml) {
    runner::CaseResult odd;
    odd.name = "folder/a \"case\" <with> & odd\tbytes";
    odd.outcome = runner::CaseResult::Outcome::failed;
    // The length is given because a string made from a plain literal would end at the NUL. The
    // text is 40 bytes long, counting the NUL and the bell as one each. The ]]> is there because
    // it would close a CDATA section early.
    odd.detail = std::string("a NUL \0 and a bell \a and ]]> in the diff", 40);
    const std::string xml = runner::junit_xml({odd});
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "r.xml", nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr) << xml;
    xmlFreeDoc(doc);
    // The class name is what stands before the slash in the case's name. The NUL has to appear as
    // the four characters \x00, since XML 1.0 has no way to hold it, not even as a character
    // reference.
    EXPECT_NE(xml.find("classname=\"folder\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("\\x00"), std::string::npos) << xml;
}

TEST(TextDiff, HunksHoldTheChangesWithTheirContext) {
    using runner::DiffLine;
    struct Case {
        const char* name;
        std::vector<std::string_view> expected;
        std::vector<std::string_view> actual;
        std::string unified;  // the hunks as "@@ -a,b +c,d" then the lines
    };
    const std::vector<std::string_view> ten{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // Copies the ten lines and replaces the one at a zero-based index, so with(4, "five") changes
    // the line "5".
    auto with = [&](size_t at, std::string_view line) {
        auto v = ten;
        v[at] = line;
        return v;
    };
    const Case cases[] = {
        {"same", ten, ten, ""},
        {"one changed in the middle", ten, with(4, "five"), "@@ -2,7 +2,7\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n"},
        {"one added at the end", {"a", "b"}, {"a", "b", "c"}, "@@ -1,2 +1,3\n a\n b\n+c\n"},
        {"all removed", {"a", "b"}, {}, "@@ -1,2 +0,0\n-a\n-b\n"},
        {"two changes far apart make two hunks",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
         {"x", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "y"},
         "@@ -1,4 +1,4\n-1\n+x\n 2\n 3\n 4\n@@ -9,4 +9,4\n 9\n 10\n 11\n-12\n+y\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string unified;
        for (const runner::Hunk& h : runner::diff_lines(c.expected, c.actual)) {
            // Hunks count from zero and the printed form from one, so a start of 1 prints as 2. An
            // empty side prints its start as it is, which gives +0,0 when all lines were removed.
            auto range = [](size_t start, size_t count) {
                return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
            };
            unified += "@@ -" + range(h.expected_start, h.expected_count) + " +" + range(h.actual_start, h.actual_count) + "\n";
            for (const DiffLine& l : h.lines) {
                unified += l.kind == DiffLine::Kind::same ? ' ' : l.kind == DiffLine::Kind::removed ? '-' : '+';
                unified.append(l.text);
                unified += '\n';
            }
        }
        EXPECT_EQ(unified, c.unified);
    }
}

}  // namespace
