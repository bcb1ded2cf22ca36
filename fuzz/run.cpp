// The whole run: a fixed patch of layers over a slider, a recorder and a
// multitouch pad, played a fuzzed script in one to four views, inside Live
// or not. The run either goes through or fails in one of the runner's
// documented forms, with no contract violation; what it saves loads again.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "run.h"
#include "support.h"

namespace {

// Each layer sits over its target, a little larger; layer 2 never takes the
// focus (mode 1), the others do. All six outlets of each layer and the
// targets' outlets reach the print box; the message box drives the slider.
constexpr std::string_view patch_text = R"({
  "patcher": {
    "fileversion": 1,
    "rect": [0.0, 0.0, 640.0, 480.0],
    "boxes": [
      {"box": {"id": "obj-1", "maxclass": "slider", "numinlets": 1, "numoutlets": 1,
               "patching_rect": [40.0, 40.0, 160.0, 24.0], "varname": "slider1"}},
      {"box": {"id": "obj-2", "maxclass": "recorder", "patching_rect": [40.0, 120.0, 120.0, 80.0],
               "varname": "rec1"}},
      {"box": {"id": "obj-3", "maxclass": "mtpad", "patching_rect": [240.0, 40.0, 160.0, 160.0],
               "varname": "pad1"}},
      {"box": {"id": "obj-4", "maxclass": "zelvane", "mode": 0, "patching_rect": [36.0, 36.0, 168.0, 32.0],
               "target": "slider1", "varname": "layer1"}},
      {"box": {"id": "obj-5", "maxclass": "zelvane", "mode": 1, "patching_rect": [36.0, 116.0, 128.0, 88.0],
               "target": "rec1", "varname": "layer2", "draghide": 1}},
      {"box": {"id": "obj-6", "maxclass": "zelvane", "mode": 0, "patching_rect": [236.0, 36.0, 168.0, 168.0],
               "target": "pad1", "varname": "layer3", "dragdelta": 1}},
      {"box": {"id": "obj-7", "maxclass": "newobj", "patching_rect": [40.0, 300.0, 80.0, 22.0],
               "text": "print out"}},
      {"box": {"id": "obj-8", "maxclass": "message", "patching_rect": [40.0, 240.0, 60.0, 22.0],
               "text": "set 64", "varname": "msg1"}}
    ],
    "lines": [
      {"patchline": {"destination": ["obj-7", 0], "source": ["obj-4", 0]}},
      {"patchline": {"destination": ["obj-7", 0], "source": ["obj-4", 1]}},
      {"patchline": {"destination": ["obj-7", 0], "source": ["obj-4", 2]}},
      {"patchline": {"destination": ["obj-7", 0], "source": ["obj-4", 3]}},
      {"patchline": {"destination": ["obj-7", 0], "source": ["obj-4", 4]}},
      {"patchline": {"destination": ["obj-7", 0], "source": ["obj-4", 5]}},
      {"patchline": {"destination": ["obj-7", 0], "source": ["obj-5", 0]}},
      {"patchline": {"destination": ["obj-7", 0], "source": ["obj-5", 3]}},
      {"patchline": {"destination": ["obj-7", 0], "source": ["obj-6", 0]}},
      {"patchline": {"destination": ["obj-7", 0], "source": ["obj-6", 5]}},
      {"patchline": {"destination": ["obj-7", 0], "source": ["obj-1", 0]}},
      {"patchline": {"destination": ["obj-1", 0], "source": ["obj-8", 0]}}
    ]
  }
}
)";

std::filesystem::path patch_path() { return fuzz::scratch() / "layers.maxpat"; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::pin_modules();
    fuzz::write_file(patch_path(), patch_text);
    std::filesystem::create_directories(fuzz::scratch() / "saved");
    return 0;
}

// The first byte chooses the run (bit 0: inside Live; bits 1-2: one to four
// views); the rest is the script.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto script = fuzz::scratch() / "events.txt";
    const auto saved = fuzz::scratch() / "saved" / "layers.maxpat";
    fuzz::write_file(script, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::filesystem::remove(saved);

    runner::RunOptions options;
    options.patch = patch_path();
    options.events = script.string();
    options.in_live = (data[0] & 1) != 0;
    options.views = 1 + ((data[0] >> 1) & 3);
    options.save = saved;
    std::ostringstream trace;
    std::ostringstream err;
    const int status = runner::run(options, trace, err);
    fuzz::check_errors(err.str(), {patch_path().string(), script.string(), saved.string()});
    if (status != 0) {
        if (err.str().empty()) {
            fuzz::finding("the run failed without a reason");
        }
        return 0;
    }

    runner::RunOptions reopen;
    reopen.patch = saved;
    std::ostringstream trace2;
    std::ostringstream err2;
    if (runner::run(reopen, trace2, err2) != 0) {
        fuzz::finding("what the run saved does not load again", err2.str());
    }
    fuzz::check_errors(err2.str(), {saved.string()});
    return 0;
}
