// The README's first command as a new user sees it: one line for the build
// and none for each package installed, the full logs kept and named when a
// step fails. The scripts run in a scratch copy of the project with stand-ins
// for cmake, apt and dpkg, so that nothing is built or installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 means that the command did not end by a normal exit.
struct ScriptRun {
    int status = -1;
    std::string out, err;
};

class FirstCommands : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture, so no log or file from one test can be found by
    // the next.
    void SetUp() override {
        fs::create_directories(dir.file("scripts"));
        fs::create_directories(dir.file("bin"));
        for (const char* script : {"scripts/example", "scripts/setup"}) {
            fs::copy_file(fs::path(SOURCE_DIR) / script, dir.file(script));
        }
        // Every stand-in chatters the way the real tool does.
        tool("cmake",
             "for i in $(seq 1 146); do echo \"[$i/146] Building CXX object $i.o\"; done\n"
             "exit \"${FAKE_CMAKE_STATUS:-0}\"\n");
        // Prints the installed status only when FAKE_ALL_INSTALLED is set and not empty. It exits
        // with 0 either way, so setup has to judge by the text and not by the status.
        tool("dpkg-query", "[ -n \"${FAKE_ALL_INSTALLED:-}\" ] && echo 'install ok installed'\nexit 0\n");
        tool("apt-get",
             "for i in $(seq 1 40); do echo \"Selecting previously unselected package p$i.\"; done\n"
             "exit \"${FAKE_APT_STATUS:-0}\"\n");
        tool("sudo", "exec \"$@\"\n");
        fs::create_directories(dir.file("build/default"));
        tool("../build/default/zelvane-host", "echo \"the runner ran: $*\"\n");
    }

    // Shares its name with the namespace, which still works inside this class: a name before :: is
    // looked up among namespaces and types only.
    void tool(const std::string& name, const std::string& body) {
        const auto p = dir.write("bin/" + name, "#!/usr/bin/env bash\n" + body);
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
    }

    ScriptRun run(const std::string& script, const std::string& env) {
        const std::string command = "cd '" + dir.path().string() + "' && env PATH='" + dir.file("bin").string() +
                                    "':\"$PATH\" " + env + " bash " + script + " >out.txt 2>err.txt";
        ScriptRun r;
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code itself, so the code has to be taken
        // out with these macros.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = tool::read_file(dir.file("out.txt"));
        r.err = tool::read_file(dir.file("err.txt"));
        return r;
    }

    tool::ScratchDir dir;
};

TEST_F(FirstCommands, TheBuildIsOneLineThenTheRun) {
    const auto r = run("scripts/example", "FAKE_ALL_INSTALLED=1");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = tool::split_lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0], "building zelvane-host and the modules ... done: build/default/zelvane-host");
    EXPECT_EQ(lines[1].rfind("the runner ran: run examples/layer_over_slider.maxpat", 0), 0u) << lines[1];
    EXPECT_EQ(r.err, "");
}

TEST_F(FirstCommands, AFailedBuildNamesItsFullLog) {
    const auto r = run("scripts/example", "FAKE_ALL_INSTALLED=1 FAKE_CMAKE_STATUS=1");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "building zelvane-host and the modules ... failed\n");
    EXPECT_NE(r.err.find("the build failed; its full log: build/example-build.log"), std::string::npos) << r.err;
    // A failed build must stop the script, although a runner lies ready in build/default.
    EXPECT_EQ(r.out.find("the runner ran"), std::string::npos);
    const std::string log = tool::read_file(dir.file("build/example-build.log"));
    EXPECT_NE(log.find("[1/146] Building CXX object 1.o"), std::string::npos);
    EXPECT_NE(log.find("[146/146]"), std::string::npos) << "the whole log is kept";
}

TEST_F(FirstCommands, SetupSaysOneLineForThePackages) {
    const auto quiet = run("scripts/setup", "FAKE_ALL_INSTALLED=1");
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out + quiet.err, "") << "nothing to install, nothing said";

    const auto installs = run("scripts/setup", "");
    EXPECT_EQ(installs.status, 0) << installs.err;
    const auto lines = tool::split_lines(installs.out);
    ASSERT_EQ(lines.size(), 1u) << installs.out;
    EXPECT_EQ(lines[0].rfind("installing ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("libxml2-dev"), std::string::npos) << lines[0];
    EXPECT_EQ(installs.err, "");

    const auto fails = run("scripts/setup", "FAKE_APT_STATUS=100");
    // The status 100 from apt-get is not passed on; the script itself ends with 1.
    EXPECT_EQ(fails.status, 1);
    EXPECT_NE(fails.err.find("installing failed; the full log: "), std::string::npos) << fails.err;
    EXPECT_NE(fails.err.find("Selecting previously unselected package p40."), std::string::npos)
        << "the end of the log is shown";
    const auto at = fails.err.find("the full log: ");
    // The EXPECT above does not end the test, so the text may not have been found.
    if (at != std::string::npos) {
        // The marker is 14 characters long, and the path runs from there to the end of that line.
        const std::string log = fails.err.substr(at + 14, fails.err.find('\n', at) - at - 14);
        // The first package shows that the log is kept from its beginning, while the error output
        // was only checked for its end. The full stop keeps p10 from matching.
        EXPECT_NE(tool::read_file(log).find("p1."), std::string::npos) << log;
        fs::remove(log);
    }
}

}  // namespace
