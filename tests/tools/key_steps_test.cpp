// The script's key steps reach every key and keyup object of the patch, as
// a person's keys reach them in the host, whichever box holds the focus.
#include <gtest/gtest.h>

#include "tools/tool_run.h"

namespace {

// Plays a short script of key, keyup and press steps against a patch of one key object, one keyup
// object and a recorder box, and checks the whole order of what the trace reports. The patch has
// no lines, so what the two objects send shows only as "out" lines of the trace. outs_and_steps
// cuts the trace down to the lines that matter, and the test compares them as one list, so an
// extra, missing or misplaced line fails.
const char* keys_patch = R"({"patcher": {"boxes": [
  {"box": {"id": "obj-1", "maxclass": "newobj", "text": "key", "varname": "down", "patching_rect": [10.0, 10.0, 50.0, 22.0]}},
  {"box": {"id": "obj-2", "maxclass": "newobj", "text": "keyup", "varname": "up", "patching_rect": [10.0, 50.0, 50.0, 22.0]}},
  {"box": {"id": "obj-3", "maxclass": "recorder", "varname": "rec", "patching_rect": [100.0, 10.0, 50.0, 50.0]}}
], "lines": []}})";

// Squeezes each line before looking at its first word, so column padding plays no part. The space
// after each prefix makes it match a whole word.
std::vector<std::string> outs_and_steps(const tool::Result& r) {
    std::vector<std::string> lines;
    for (const auto& line : r.out_lines()) {
        const std::string s = tool::squeeze(line);
        if (s.rfind("out ", 0) == 0 || s.rfind("step ", 0) == 0 || s.rfind("recv ", 0) == 0 ||
            s.rfind("note ", 0) == 0) {
            lines.push_back(s);
        }
    }
    return lines;
}

TEST(KeySteps, EveryKeyAndKeyupObjectHearsTheScriptsKeys) {
    tool::ScratchDir dir;
    const auto patch = dir.write("keys.maxpat", keys_patch).string();
    // The press at 120 20 falls in the recorder's rect, x 100 to 150 and y 10 to 60, and gives it
    // the focus. The steps before it show keys with no box focused; the last shows that the
    // focused box hears the key first and the key object still hears it after.
    const auto events = dir.write("keys.txt", "key 0 a 2\nkeyup 0 a 2\npress 120 20\nkey 1 's'\n").string();
    const auto r = tool::run({"run", patch, "--events", events});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(outs_and_steps(r), (std::vector<std::string>{
                                     "step line 1 key 0 a 2",
                                     "out down 3 int 131072",
                                     "out down 2 int 2",
                                     "out down 1 int 0",
                                     "out down 0 int 97",
                                     "step line 2 keyup 0 a 2",
                                     "out up 3 int 131072",
                                     "out up 2 int 2",
                                     "out up 1 int 0",
                                     "out up 0 int 97",
                                     "step line 3 press 120 20",
                                     "recv rec focusgained view 0",
                                     "recv rec mousedown view 0 120. 20. 0",
                                     "step line 4 key 1 's'",
                                     "recv rec key view 0 1 0 115",
                                     "out down 3 int 1",
                                     "out down 2 int 0",
                                     "out down 1 int 1",
                                     "out down 0 int 115",
                                 }));
}

}  // namespace
