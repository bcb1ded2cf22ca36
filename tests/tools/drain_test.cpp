// A patch whose deferred calls keep queuing the next, while the clock
// stands still, would hold the runner for ever: the step that started it
// fails, saying so and naming what kept coming back.
#include <gtest/gtest.h>

#include "tools/tool_run.h"

namespace {

// A layer targets a message box `send bang`, whose output goes through
// deferlow back into the layer: each pass queues the next.
constexpr const char* loop_patch = R"({"patcher": {"boxes": [
  {"box": {"id": "obj-1", "maxclass": "message", "varname": "msg", "text": "send bang",
           "patching_rect": [20.0, 10.0, 100.0, 20.0]}},
  {"box": {"id": "obj-2", "maxclass": "newobj", "varname": "later", "text": "deferlow",
           "patching_rect": [20.0, 40.0, 60.0, 20.0]}},
  {"box": {"id": "obj-3", "maxclass": "zelvane", "varname": "layer", "target": "msg",
           "patching_rect": [200.0, 10.0, 100.0, 20.0]}}
], "lines": [
  {"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}},
  {"patchline": {"source": ["obj-2", 0], "destination": ["obj-3", 0]}}
]}})";

TEST(Drains, AQueueThatRefillsItselfFailsTheStepNamingWhatCameBack) {
    tool::ScratchDir dir;
    const auto patch = dir.write("loop.maxpat", loop_patch).string();
    const auto script = dir.write("s.txt", "send layer targetinfo\nsend msg bang\nsend layer targetinfo\n").string();
    const auto r = tool::run({"run", patch, "--events", script, "--trace", "none"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, script +
                         ":2: the deferral queues never emptied: calls queued by calls of the same drain for 1000000 "
                         "generations, still coming back from later\n");
}

}  // namespace
