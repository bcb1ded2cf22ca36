// The command line: what a person gets for a wrong call, for help, and for
// a file that is not there.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/tool_run.h"

namespace {

// Runs the program with given arguments and checks its exit status and both output streams. The
// statuses are kept apart: 2 for a call that is wrong in itself, 1 for a run that fails on a file,
// 0 for success. Each test writes its patches and scripts into a fresh scratch folder. This patch
// has no boxes and loads without complaint, so where a test uses it, what goes wrong comes from
// the arguments or the other files.
constexpr const char* tiny_patch = R"({"patcher": {"boxes": [], "lines": []}})";

// The patch is there and readable, so each row is refused for its arguments alone. "load" is a
// word a trace would hold, so its absence shows that the arguments were checked before the patch
// was opened.
TEST(Cli, BadUsageExitsWithTwoAndPrintsNoTrace) {
    tool::ScratchDir dir;
    const std::string patch = dir.write("p.maxpat", tiny_patch).string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"no subcommand", {}},
        {"unknown subcommand", {"play", patch}},
        {"run without a patch", {"run"}},
        {"unknown option", {"run", patch, "--frobnicate"}},
        {"trace format not offered", {"run", patch, "--trace", "xml"}},
        {"no views", {"run", patch, "--views", "0"}},
        {"views not a number", {"run", patch, "--views", "two"}},
        {"option without its value", {"run", patch, "--events"}},
        {"two patches", {"run", patch, patch}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = tool::run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out.find("load"), std::string::npos) << r.out;
        EXPECT_FALSE(r.err.empty());
    }
}

// Asking for help is no mistake: it gives status 0 and the text goes to standard output, where a
// wrong call gives 2 and speaks on standard error.
TEST(Cli, HelpDescribesRunAndItsOptions) {
    const auto top = tool::run({"--help"});
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("run"), std::string::npos) << top.out;

    const auto run = tool::run({"run", "--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"PATCH", "--events", "--trace", "--save", "--snapshot", "--in-live", "--views",
                               "--search-path"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

TEST(Cli, MissingFilesFailTheRunWithTheirName) {
    tool::ScratchDir dir;
    const std::string patch = dir.write("p.maxpat", tiny_patch).string();
    const std::string absent = dir.file("absent.maxpat").string();
    const std::string absent_script = dir.file("absent.txt").string();

    // Compared whole, so that the message is the one thing said. Status 1 sets a file that cannot
    // be read apart from a wrong call.
    const auto no_patch = tool::run({"run", absent});
    EXPECT_EQ(no_patch.status, 1);
    EXPECT_EQ(no_patch.err, absent + ": cannot read the patch: No such file or directory\n");
    EXPECT_EQ(no_patch.out, "");

    // This time the patch can be read and only the script is missing. The empty output shows that
    // the script is read before the patch's loading is traced.
    const auto no_script = tool::run({"run", patch, "--events", absent_script});
    EXPECT_EQ(no_script.status, 1);
    EXPECT_EQ(no_script.err, absent_script + ": cannot read the script: No such file or directory\n");
    EXPECT_EQ(no_script.out, "");
}

// The runner's errors of a first hour: each names the file and the system's
// reason, and a bad output path fails before anything runs.
TEST(Cli, EachFileErrorNamesTheFileAndTheReasonBeforeTheRun) {
    tool::ScratchDir dir;
    const std::string patch = dir.write("p.maxpat", tiny_patch).string();
    const std::string script = dir.write("s.txt", "send nobody bang\n").string();
    const std::string folder = dir.path().string();
    const std::string plain_file = dir.write("plain.txt", "x").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    };
    // The nofolder paths are relative and are looked up from the scratch folder, where the run
    // starts. A path below plain.txt gives "Not a directory", because a plain file stands where a
    // folder is needed.
    const Case cases[] = {
        {"a folder as the patch", {"run", folder}, folder + ": cannot read the patch: Is a directory"},
        {"a folder as the script", {"run", patch, "--events", folder},
         folder + ": cannot read the script: Is a directory"},
        {"snapshot into a missing folder", {"run", patch, "--events", script, "--snapshot", "nofolder/x.png"},
         "nofolder/x.png: cannot write the snapshot: No such file or directory"},
        {"scene into a missing folder", {"run", patch, "--events", script, "--scene", "nofolder/x.json"},
         "nofolder/x.json: cannot write the scene: No such file or directory"},
        {"save into a missing folder", {"run", patch, "--events", script, "--save", "nofolder/x.maxpat"},
         "nofolder/x.maxpat: cannot write the patch: No such file or directory"},
        {"snapshot onto a folder", {"run", patch, "--events", script, "--snapshot", folder},
         folder + ": cannot write the snapshot: Is a directory"},
        {"save under a plain file", {"run", patch, "--events", script, "--save", plain_file + "/x.maxpat"},
         plain_file + "/x.maxpat: cannot write the patch: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script names a box that is not there: had it run, it would have failed later.
        const auto r = tool::run(c.args, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err + "\n");
        EXPECT_EQ(r.out, "") << "nothing may load or play";
    }
    // A missing folder is an error and is not made on the way, not even by the rows that tried to
    // write into it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("nofolder")));
}

TEST(Cli, APatchWithoutRunIsAnsweredWithTheCommandMeant) {
    tool::ScratchDir dir;
    const std::string patch = dir.write("p.maxpat", tiny_patch).string();
    // With and without options after the patch, as the suggestion has to carry all of them over.
    // s.txt is not made here: the call is turned down for its form, not for a missing script.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{patch}, std::vector<std::string>{patch, "--events", "s.txt"}}) {
        const auto r = tool::run(args);
        EXPECT_EQ(r.status, 2);
        // Builds the line to be typed instead, with the arguments in their order, such as
        // "zelvane-host run p.maxpat --events s.txt" with the patch's full path. The line break in
        // the check below makes sure that nothing follows the last argument.
        std::string meant = "did you mean: zelvane-host run";
        for (const auto& a : args) {
            meant += " " + a;
        }
        EXPECT_NE(r.err.find(meant + "\n"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A word that is no file and no command gets no such guess.
    const auto other = tool::run({"play"});
    EXPECT_EQ(other.status, 2);
    EXPECT_EQ(other.err.find("did you mean"), std::string::npos) << other.err;
}

// A person who has not yet found "run --help" sees the same options here, and also "none", a value
// of --trace.
TEST(Cli, TheTopHelpShowsRunsOptionsToo) {
    const auto top = tool::run({"--help"});
    EXPECT_EQ(top.status, 0);
    for (const char* option : {"PATCH", "--events", "--trace", "--save", "--snapshot", "--in-live", "--views",
                               "--search-path", "none"}) {
        EXPECT_NE(top.out.find(option), std::string::npos) << option;
    }
}

TEST(Cli, ASearchPathThatIsNotAFolderIsAnError) {
    tool::ScratchDir dir;
    const std::string patch = dir.write("p.maxpat", tiny_patch).string();
    const std::string plain_file = dir.write("plain.txt", "x").string();
    const std::string absent = dir.file("absent").string();
    struct Case {
        std::string path;
        std::string reason;
    };
    // The system's own reason tells a missing path from one that is a plain file. Both give 2, the
    // status of a wrong call, whereas a missing patch or script gives 1.
    for (const Case& c : {Case{absent, "No such file or directory"}, Case{plain_file, "Not a directory"}}) {
        SCOPED_TRACE(c.path);
        const auto r = tool::run({"run", patch, "--search-path", c.path});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.path + ": not a folder: " + c.reason), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(Cli, TraceNoneRunsAndSavesWithoutPrinting) {
    tool::ScratchDir dir;
    // The slider has the varname "s", which is the name the script below sends to.
    const std::string patch = dir.write("p.maxpat", R"({"patcher": {"boxes": [
        {"box": {"id": "obj-1", "maxclass": "slider", "varname": "s", "patching_rect": [0, 0, 100, 20]}}],
        "lines": []}})").string();
    const std::string script = dir.write("s.txt", "send s 64\n").string();
    const std::string saved = dir.file("out.maxpat").string();
    const auto r = tool::run({"run", patch, "--events", script, "--trace", "none", "--save", saved});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    // With nothing printed on either stream, the saved file is the one sign that the patch was
    // loaded and the script got to its end.
    EXPECT_NE(tool::read_file(saved).find("obj-1"), std::string::npos) << "the run went through and saved";
}

TEST(Cli, EachUnknownClassIsSaidOnce) {
    tool::ScratchDir dir;
    // Two boxes of the same unknown class: a warning given for each box would be counted twice
    // below.
    const std::string patch = dir.write("p.maxpat", R"({"patcher": {"boxes": [
        {"box": {"id": "obj-1", "maxclass": "gizmo"}}, {"box": {"id": "obj-2", "maxclass": "gizmo"}}],
        "lines": []}})").string();
    const std::string warning = "unknown class gizmo: kept as a placeholder";
    // Counts by searching again from one character after each hit. The loop ends when find gives
    // npos, so a text without the warning counts 0.
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    struct Case {
        const char* trace;
        size_t in_out;
        size_t in_err;
    };
    // The warning goes into the trace when there is one, and to standard error when --trace none
    // leaves no trace to hold it. It must be in one place only, hence the zero for the other
    // stream. An unknown class does not fail the run.
    for (const Case& c : {Case{"text", 1, 0}, Case{"jsonl", 1, 0}, Case{"none", 0, 1}}) {
        SCOPED_TRACE(c.trace);
        const auto r = tool::run({"run", patch, "--trace", c.trace});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(count(r.out, warning), c.in_out) << r.out;
        EXPECT_EQ(count(r.err, warning), c.in_err) << r.err;
    }
}

// A class name is the file's: a line break in it must not split the warning
// into a second line that reads as something else.
TEST(Cli, AWarningStaysOneLineWhateverTheClassName) {
    tool::ScratchDir dir;
    // In a raw string \n and \r stay two characters each, so the file holds JSON escapes. Reading
    // the JSON turns them into a real line break and a carriage return inside the class name.
    const std::string patch = dir.write("p.maxpat", R"({"patcher": {"boxes": [
        {"box": {"id": "obj-1", "maxclass": "no\nsuch\rthing"}}], "lines": []}})").string();
    for (const char* trace : {"text", "none"}) {
        SCOPED_TRACE(trace);
        const auto r = tool::run({"run", patch, "--trace", trace});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string said = std::string(trace) == "none" ? r.err : r.out;
        // Here the doubled backslashes stand for single ones: the output must show a backslash and
        // a letter where the name has a control character. The real line break at the end pins the
        // whole warning to one line.
        const std::string escaped = "unknown class no\\nsuch\\rthing: kept as a placeholder\n";
        EXPECT_NE(said.find(escaped), std::string::npos) << said;
        EXPECT_EQ(said.find('\r'), std::string::npos) << said;
        EXPECT_EQ(said.find("no\nsuch"), std::string::npos) << said;
    }
}

// Each --search-path takes just the one value after it, so the last argument is still read as the
// patch. The trace's "0 boxes" shows that it was the patch that got loaded.
TEST(Cli, SearchPathMayBeGivenMoreThanOnceBeforeThePatch) {
    tool::ScratchDir dir;
    const std::string patch = dir.write("p.maxpat", tiny_patch).string();
    const auto r = tool::run({"run", "--search-path", dir.path().string(), "--search-path", "/tmp", patch});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("p.maxpat: 0 boxes"), std::string::npos) << r.out;
}

}  // namespace
