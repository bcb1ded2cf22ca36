// The whole run with both threads at work: a patch whose clocks (`metro`,
// `delay`) feed layers and a `thispatcher` that deletes boxes by scripting,
// played a script of `thread`, `advance` and `send` steps among the rest.
// An input is a script for the patch below, or a patch of its own, a line
// `%%`, and the script. The run goes through or fails in one of the
// runner's documented forms, with no contract violation and no sanitizer
// report; what it saves loads again.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "run.h"
#include "support.h"

namespace {

// (The file lists the frontmost box first.) A layer over a slider driven by
// the metro through defer (the standard idiom), a second layer in front
// targeting the first, a delay whose bang deletes the
// slider or the layer through thispatcher, a message that drags through the
// layer, and a third layer whose message box feeds itself through deferlow.
constexpr std::string_view patch_text = R"({
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-3", "maxclass": "zelvane", "varname": "layer2", "target": "layer", "mode": 1,
               "patching_rect": [30.0, 30.0, 180.0, 44.0]}},
      {"box": {"id": "obj-2", "maxclass": "zelvane", "varname": "layer", "target": "slider1",
               "patching_rect": [36.0, 36.0, 168.0, 32.0]}},
      {"box": {"id": "obj-1", "maxclass": "slider", "varname": "slider1", "patching_rect": [40.0, 40.0, 160.0, 24.0]}},
      {"box": {"id": "obj-4", "maxclass": "newobj", "varname": "tick", "text": "metro 5", "patching_rect": [300.0, 40.0, 60.0, 22.0]}},
      {"box": {"id": "obj-5", "maxclass": "newobj", "varname": "later", "text": "defer", "patching_rect": [300.0, 70.0, 60.0, 22.0]}},
      {"box": {"id": "obj-6", "maxclass": "message", "varname": "value", "text": "setvalue 50", "patching_rect": [300.0, 100.0, 90.0, 22.0]}},
      {"box": {"id": "obj-7", "maxclass": "message", "varname": "dragging", "text": "send mousedrag 90 70",
               "patching_rect": [400.0, 100.0, 140.0, 22.0]}},
      {"box": {"id": "obj-8", "maxclass": "newobj", "varname": "wait", "text": "delay 10", "patching_rect": [300.0, 160.0, 60.0, 22.0]}},
      {"box": {"id": "obj-9", "maxclass": "message", "varname": "kill", "text": "script delete slider1",
               "patching_rect": [300.0, 190.0, 140.0, 22.0]}},
      {"box": {"id": "obj-10", "maxclass": "message", "varname": "killlayer", "text": "script delete layer",
               "patching_rect": [450.0, 190.0, 140.0, 22.0]}},
      {"box": {"id": "obj-11", "maxclass": "newobj", "varname": "tp", "text": "thispatcher", "patching_rect": [300.0, 220.0, 80.0, 22.0]}},
      {"box": {"id": "obj-12", "maxclass": "message", "varname": "loop", "text": "send bang", "patching_rect": [40.0, 300.0, 80.0, 22.0]}},
      {"box": {"id": "obj-13", "maxclass": "newobj", "varname": "low", "text": "deferlow", "patching_rect": [40.0, 330.0, 60.0, 22.0]}},
      {"box": {"id": "obj-14", "maxclass": "zelvane", "varname": "layer3", "target": "loop", "patching_rect": [200.0, 300.0, 80.0, 22.0]}},
      {"box": {"id": "obj-15", "maxclass": "newobj", "varname": "out", "text": "print out", "patching_rect": [40.0, 400.0, 80.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-4", 0], "destination": ["obj-5", 0]}},
      {"patchline": {"source": ["obj-5", 0], "destination": ["obj-6", 0]}},
      {"patchline": {"source": ["obj-5", 0], "destination": ["obj-7", 0]}},
      {"patchline": {"source": ["obj-6", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-7", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-8", 0], "destination": ["obj-9", 0]}},
      {"patchline": {"source": ["obj-8", 0], "destination": ["obj-10", 0]}},
      {"patchline": {"source": ["obj-9", 0], "destination": ["obj-11", 0]}},
      {"patchline": {"source": ["obj-10", 0], "destination": ["obj-11", 0]}},
      {"patchline": {"source": ["obj-12", 0], "destination": ["obj-13", 0]}},
      {"patchline": {"source": ["obj-13", 0], "destination": ["obj-14", 0]}},
      {"patchline": {"source": ["obj-2", 0], "destination": ["obj-15", 0]}},
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-15", 0]}}
    ]
  }
}
)";

// Every input must end within libFuzzer's time: a drain that refills itself
// stops far sooner than in a person's run, in the same way.
constexpr uint64_t drain_generations = 2000;

constexpr std::string_view separator = "\n%%\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::pin_modules();
    fuzz::write_file(fuzz::scratch() / "fixed.maxpat", patch_text);
    std::filesystem::create_directories(fuzz::scratch() / "saved");
    return 0;
}

// The first byte chooses the run (bit 0: inside Live; bits 1-2: one to four
// views); the rest is the script, or a patch, `%%` and the script.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto script = fuzz::scratch() / "events.txt";
    const auto saved = fuzz::scratch() / "saved" / "threads.maxpat";
    auto patch = fuzz::scratch() / "fixed.maxpat";
    bool own = false;
    if (const size_t at = rest.find(separator); at != std::string_view::npos) {
        own = true;
        patch = fuzz::scratch() / "own.maxpat";
        fuzz::write_file(patch, rest.substr(0, at));
        fuzz::write_file(script, rest.substr(at + separator.size()));
    } else {
        fuzz::write_file(script, rest);
    }
    std::filesystem::remove(saved);

    runner::RunOptions options;
    options.patch = patch;
    options.events = script.string();
    options.in_live = (data[0] & 1) != 0;
    options.views = 1 + ((data[0] >> 1) & 3);
    // A patch of the input's own is saved and loaded again by the patch
    // target; here its run is what counts, large as a chain of layers is.
    if (!own) {
        options.save = saved;
    }
    options.trace = "none";
    options.drain_generations = drain_generations;
    std::ostringstream trace;
    std::ostringstream err;
    const int status = runner::run(options, trace, err);
    fuzz::check_errors(err.str(), {patch.string(), script.string(), saved.string()});
    if (status != 0) {
        if (err.str().empty()) {
            fuzz::finding("the run failed without a reason");
        }
        return 0;
    }
    if (own) {
        return 0;
    }

    runner::RunOptions reopen;
    reopen.patch = saved;
    reopen.trace = "none";
    std::ostringstream trace2;
    std::ostringstream err2;
    if (runner::run(reopen, trace2, err2) != 0) {
        fuzz::finding("what the run saved does not load again", err2.str());
    }
    fuzz::check_errors(err2.str(), {saved.string()});
    return 0;
}
