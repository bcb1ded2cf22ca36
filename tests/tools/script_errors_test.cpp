// A malformed script line stops the run with "SCRIPT:LINE: message" and
// status 1. Lines that cannot be read stop it before anything runs; lines
// that name what is not there stop it at that line, after what came before.
#include <gtest/gtest.h>

#include "tools/tool_run.h"

namespace {

// Each test plays a short script through the tool and compares exit status and standard error
// exactly, so an extra or reworded message fails too. Most go through run_with_bad_line, which
// loads a patch with one box, puts the line under test between two good sends and hands back the
// script's path along with the result. Standard output then tells the two kinds of failure apart:
// it is empty when a line was refused while the script was read, and holds the first send when the
// run stopped at the line. The last two tests write whole scripts of their own, since there the
// neighbouring lines matter.
constexpr const char* recorder_patch = R"({"patcher": {"boxes": [
  {"box": {"id": "obj-1", "maxclass": "recorder", "varname": "rec", "patching_rect": [10.0, 10.0, 60.0, 30.0]}}
], "lines": []}})";

struct Run {
    tool::Result result;
    // The path exactly as it was passed to the tool. Expected errors begin with it, and it differs
    // with the scratch directory, so it can't be a constant.
    std::string script;
};

// The bad line is line 3, between a message before and one after.
Run run_with_bad_line(const tool::ScratchDir& dir, const std::string& bad) {
    const auto patch = dir.write("rec.maxpat", recorder_patch).string();
    const auto script = dir.write("bad.txt", "send rec before\n# the next line is wrong\n" + bad + "\nsend rec after\n");
    return {tool::run({"run", patch, "--events", script.string()}), script.string()};
}

// The whole squeezed line has to match, so a longer trace line that merely contains the text does
// not count.
bool has_line(const tool::Result& r, const std::string& squeezed) {
    for (const auto& line : r.out_lines()) {
        if (tool::squeeze(line) == squeezed) {
            return true;
        }
    }
    return false;
}

// A loose search over the raw output, in contrast to has_line. It is used to show that a text is
// absent, where matching anywhere makes the check stricter.
bool mentions(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

TEST(ScriptErrors, UnreadableLinesStopTheRunBeforeAnyStep) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Malformed and out of range are separate messages. 1e400 is a well-formed number above the
    // largest double, about 1.8e308, and -2147483649 is one below the lowest 32-bit integer, while
    // --16 and +16 are no integers at all. For advance, inf and nan do read as numbers and are
    // refused only as times. A thread line has its inner step checked as well: "thread press 10"
    // gets the usage of press, not a refusal by thread.
    const Case cases[] = {
        {"jump 10 20", "unknown step \"jump\""},
        {"Press 10 20", "unknown step \"Press\""},
        {"press 10", "press takes X Y [MODS]"},
        {"drag 10 20 0 4", "drag takes X Y [MODS]"},
        {"release", "release takes X Y [MODS]"},
        {"move ten 20", "X must be a number, not \"ten\""},
        {"doubleclick 10 20px", "Y must be a number, not \"20px\""},
        {"press 1e400 20", "X is out of range: \"1e400\""},
        {"press 10 -1e999", "Y is out of range: \"-1e999\""},
        {"press nan! 20", "X must be a number, not \"nan!\""},
        {"press 10 20 1.5", "MODS must be an integer, not \"1.5\""},
        {"press 10 20 99999999999", "MODS is out of range: \"99999999999\""},
        {"press 10 20 -2147483649", "MODS is out of range: \"-2147483649\""},
        {"press 1 1 --9223372036854775808", "MODS must be an integer, not \"--9223372036854775808\""},
        {"press 1 1 -9223372036854775808", "MODS is out of range: \"-9223372036854775808\""},
        {"press 1 1 99999999999999999999", "MODS is out of range: \"99999999999999999999\""},
        {"press 1 1 --16", "MODS must be an integer, not \"--16\""},
        {"press 1 1 -0x-10", "MODS must be an integer, not \"-0x-10\""},
        {"press 1 1 0x+10", "MODS must be an integer, not \"0x+10\""},
        {"press 1 1 +16", "MODS must be an integer, not \"+16\""},
        {"press 1 1 -", "MODS must be an integer, not \"-\""},
        {"press 1 1 0x", "MODS must be an integer, not \"0x\""},
        {"key 65 --97", "CHAR must be a character code or one character, not \"--97\""},
        {"wheel 10 20 0", "wheel takes X Y DX DY [MODS]"},
        {"wheel 10 20 up 1", "DX must be a number, not \"up\""},
        {"wheel 10 20 0 1 shift", "MODS must be an integer, not \"shift\""},
        {"key 65", "key takes CODE CHAR [MODS]"},
        {"key A a", "CODE must be an integer, not \"A\""},
        {"keyup 65 ab", "CHAR must be a character code or one character, not \"ab\""},
        {"key 65 ''", "CHAR must be a character code or one character, not \"''\""},
        {"send rec", "send takes NAME SELECTOR [ATOM...]"},
        {"send", "send takes NAME SELECTOR [ATOM...]"},
        {"view", "view takes N"},
        {"view 1 2", "view takes N"},
        {"view -1", "N must be a view number, 0 or more, not -1"},
        {"view first", "N must be an integer, not \"first\""},
        {"delete", "delete takes NAME"},
        {"delete rec now", "delete takes NAME"},
        {"rename rec", "rename takes NAME NEW"},
        {"hold 2", "hold takes no arguments"},
        {"idle now", "idle takes no arguments"},
        {"thread", "thread takes STEP"},
        {"thread hold", "thread cannot run \"hold\""},
        {"thread idle", "thread cannot run \"idle\""},
        {"thread thread send rec x", "thread cannot run \"thread\""},
        {"thread press 10", "press takes X Y [MODS]"},
        {"thread jump", "unknown step \"jump\""},
        {"advance", "advance takes MS"},
        {"advance soon", "MS must be a number, not \"soon\""},
        {"advance -1", "MS must be a time in ms, 0 or more, not \"-1\""},
        {"advance inf", "MS must be a time in ms, 0 or more, not \"inf\""},
        {"advance nan", "MS must be a time in ms, 0 or more, not \"nan\""},
        {"closeview", "closeview takes N"},
        {"closeview -2", "N must be a view number, 0 or more, not -2"},
        {"get rec", "get takes NAME ATTR"},
        {"assist rec inlet", "assist takes NAME inlet|outlet N"},
        {"assist rec side 0", "assist takes NAME inlet|outlet N, not \"side\""},
        {"assist rec outlet -1", "N must be an inlet or outlet number, 0 or more, not -1"},
        {"queued now", "queued takes no arguments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A new directory for each case, so no case can see files from the one before.
        tool::ScratchDir dir;
        const auto run = run_with_bad_line(dir, c.line);
        EXPECT_EQ(run.result.status, 1);
        EXPECT_EQ(run.result.err, run.script + ":3: " + c.message + "\n");
        // Nothing was loaded or played: not even the line before.
        EXPECT_EQ(run.result.out, "");
    }
}

// A person's input arrives on the main thread only; a thread step may not
// fake it, whatever the step's arguments.
TEST(ScriptErrors, AThreadRefusesAPersonsInput) {
    // Each step here has complete arguments. A malformed one would get its own usage message
    // first, as "thread press 10" does in the table above, and the refusal would go untested.
    for (const char* step : {"press 10 20", "drag 10 20 0x10", "release 10 20", "move 10 20", "doubleclick 10 20",
                             "wheel 10 20 0 1", "key 65 a", "keyup 65 a", "delete rec", "rename rec other",
                             "closeview 0"}) {
        SCOPED_TRACE(step);
        tool::ScratchDir dir;
        const auto run = run_with_bad_line(dir, std::string("thread ") + step);
        // Takes the characters up to the first space: for "press 10 20" find gives 5 and the name
        // is "press". A step added to the list needs a space, since without one the length would
        // be npos, which the constructor cannot take.
        const std::string name(step, std::string_view(step).find(' '));
        EXPECT_EQ(run.result.status, 1);
        EXPECT_EQ(run.result.err, run.script + ":3: thread cannot run \"" + name +
                                      "\": a person's input arrives on the main thread; to reach a box from the "
                                      "scheduler thread, use thread send NAME SELECTOR [ATOM...]\n");
        EXPECT_EQ(run.result.out, "");
    }
}

// A word quoted in an error is cut to its first 40 bytes (never inside a
// character) with its whole length said, and a control byte or NUL shows
// escaped, so that the message ends with its closing quote.
TEST(ScriptErrors, QuotedWordsAreBoundedAndEscaped) {
    struct Case {
        // A std::string and not a C string, because one case has a NUL in the middle, which would
        // end a C string early.
        std::string line;
        std::string message;
    };
    const std::string forty(40, 'a');
    // The length in brackets counts bytes of the word as written, not characters or escapes: 39
    // letters, a two-byte character and an x make 42. It appears only when something was cut, so
    // exactly 40 bytes are shown plain and 41 are not.
    const Case cases[] = {
        {forty + " 1", "unknown step \"" + forty + "\""},
        {forty + "b 1", "unknown step \"" + forty + "...\" (41 bytes in all)"},
        {std::string(1 << 20, 'z') + " 1", "unknown step \"" + std::string(40, 'z') + "...\" (1048576 bytes in all)"},
        // 39 bytes and a two-byte character: the cut goes before it.
        {std::string(39, 'a') + "\xC3\xA9" + "x 1", "unknown step \"" + std::string(39, 'a') + "...\" (42 bytes in all)"},
        {std::string("press 1") + '\0' + "x 2", "X must be a number, not \"1\\x00x\""},
        {"press 1 2 \x01\x1f\x7f", "MODS must be an integer, not \"\\x01\\x1f\\x7f\""},
        {"advance " + std::string(100, '-'), "MS must be a number, not \"" + std::string(40, '-') + "...\" (100 bytes in all)"},
    };
    for (const auto& c : cases) {
        // Traces the message because it is bounded and escaped; the line itself may be a megabyte
        // long or hold control bytes.
        SCOPED_TRACE(c.message);
        tool::ScratchDir dir;
        const auto run = run_with_bad_line(dir, c.line);
        EXPECT_EQ(run.result.status, 1);
        EXPECT_EQ(run.result.err, run.script + ":3: " + c.message + "\n");
    }
}

// A message of the host's longest list goes; one atom more is refused when
// the script is read, whether it is a selector's arguments or a list.
TEST(ScriptErrors, ASendTakesAtMostTheHostsLongestList) {
    // Joins n copies with single spaces and none at the ends: words(3, "x") is "x x x".
    const auto words = [](size_t n, const char* word) {
        std::string out;
        for (size_t i = 0; i < n; ++i) {
            out += i ? " " : "";
            out += word;
        }
        return out;
    };
    const std::string refused = "send takes at most 32767 atoms after the selector; this message has more";
    struct Case {
        std::string line;
        bool goes;
    };
    // The limit is tried from both sides, 32767 and 32768. In "send rec 1 1 ..." there is no
    // selector word, and the first number counts towards the limit like the others, so both forms
    // turn at the same count.
    const Case cases[] = {
        {"send rec set " + words(32767, "x"), true},
        {"send rec set " + words(32768, "x"), false},
        {"send rec " + words(32767, "1"), true},
        {"send rec " + words(32768, "1"), false},
        {"send rec set " + words(100000, "\"a b\""), false},
    };
    for (const auto& c : cases) {
        // The length is enough to tell the cases apart, as no two lines are equally long: the
        // first is 13 + 65533 = 65546 characters, the second 65548.
        SCOPED_TRACE(c.line.size());
        tool::ScratchDir dir;
        const auto run = run_with_bad_line(dir, c.line);
        if (c.goes) {
            EXPECT_EQ(run.result.status, 0) << run.result.err;
            EXPECT_TRUE(has_line(run.result, "step line 4 send rec after")) << "the run went on";
        } else {
            EXPECT_EQ(run.result.status, 1);
            EXPECT_EQ(run.result.err, run.script + ":3: " + refused + "\n");
            EXPECT_EQ(run.result.out, "");
        }
    }
}

TEST(ScriptErrors, LinesNamingWhatIsNotThereStopTheRunThere) {
    struct Case {
        const char* line;
        const char* message;
    };
    // These lines are well formed, so they pass the reading and fail only when their step is
    // reached. The counts in the messages come from the patch: one view is open, which leaves 0 as
    // the only number that works, and the recorder has no outlets. A step under thread reports the
    // same message as it does without it.
    const Case cases[] = {
        {"send nobody bang", "no box named \"nobody\""},
        {"delete nobody", "no box named \"nobody\""},
        {"rename nobody somebody", "no box named \"nobody\""},
        {"view 1", "view 1 is not open (1 open, numbered from 0)"},
        {"closeview 1", "view 1 is not open (1 open, numbered from 0)"},
        {"get nobody x", "no box named \"nobody\""},
        {"get rec nosuch", "rec has no attribute \"nosuch\""},
        {"assist nobody inlet 0", "no box named \"nobody\""},
        {"assist rec outlet 9", "rec has no outlet 9 (0 outlets, numbered from 0)"},
        {"thread send nobody bang", "no box named \"nobody\""},
        {"thread view 3", "view 3 is not open (1 open, numbered from 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        tool::ScratchDir dir;
        const auto run = run_with_bad_line(dir, c.line);
        EXPECT_EQ(run.result.status, 1);
        EXPECT_EQ(run.result.err, run.script + ":3: " + c.message + "\n");
        EXPECT_TRUE(has_line(run.result, "step line 1 send rec before")) << run.result.out;
        // The step line says the send was played, the recv line that the box received it. Both are
        // needed to show that work before the failing line was really done.
        EXPECT_TRUE(has_line(run.result, "recv rec before")) << run.result.out;
        // A plain substring search, so no tested line may itself contain the word "after".
        EXPECT_FALSE(mentions(run.result.out, "after")) << run.result.out;
        EXPECT_FALSE(mentions(run.result.out, c.line)) << "a failing step is not traced as done";
    }
}

// A box answers to both its name and its id. Deleting takes both away, while renaming replaces the
// name.
TEST(ScriptErrors, ABoxIsGoneOnceDeletedAndKnownByItsNewName) {
    tool::ScratchDir dir;
    const auto patch = dir.write("rec.maxpat", recorder_patch).string();
    struct Case {
        const char* name;
        const char* script;
        int status;
        // Starts at the colon and has no line break; the check below adds the path in front and
        // the line break behind.
        const char* err;  // after "SCRIPT"
    };
    const Case cases[] = {
        {"deleted", "delete rec\nsend rec bang\n", 1, ":2: no box named \"rec\""},
        {"by id after delete", "delete rec\nsend obj-1 bang\n", 1, ":2: no box named \"obj-1\""},
        {"old name after rename", "rename rec other\nsend rec bang\n", 1, ":2: no box named \"rec\""},
        {"new name after rename", "rename rec other\nsend other bang\n", 0, ""},
        {"by id", "send obj-1 bang\n", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same script, which works because the run before it has ended.
        // The patch is written once: no run is given --save, so a delete or rename does not carry
        // over to the next case.
        const auto script = dir.write("s.txt", c.script).string();
        const auto r = tool::run({"run", patch, "--events", script});
        EXPECT_EQ(r.status, c.status);
        // The success case needs its own branch, since the path and line break would otherwise be
        // expected even with an empty err.
        EXPECT_EQ(r.err, c.status == 0 ? std::string() : script + c.err + "\n");
    }
}

TEST(ScriptErrors, CommentsBlankLinesAndWindowsLineEndsAreNoSteps) {
    tool::ScratchDir dir;
    const auto patch = dir.write("rec.maxpat", recorder_patch).string();
    // The file opens with a UTF-8 byte order mark, which has to be passed over for the first line
    // to count as a comment. Line ends are mixed on purpose: the third line, of spaces and a tab,
    // ends in a bare line feed, the others in CR LF.
    const auto script =
        dir.write("s.txt", "\xEF\xBB\xBF# a comment\r\n\r\n   \t\n   # indented comment\r\nsend rec bang\r\n").string();
    const auto r = tool::run({"run", patch, "--events", script});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto steps = tool::starting_with(r.out_lines(), "step");
    ASSERT_EQ(steps.size(), 1u) << r.out;
    EXPECT_EQ(tool::squeeze(steps[0]), "step line 5 send rec bang");
}

}  // namespace
