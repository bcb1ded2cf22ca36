// The patch loader and saver: any bytes as a patch file. A file the runner
// takes must save, the saved file must load again, and loading and saving
// that gives the same trace and the same bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "run.h"
#include "support.h"

namespace {

struct Outcome {
    int status = 0;
    std::string trace;
    std::string err;
};

// Both passes use the same file name in folders of their own, so that
// their traces can be compared whole.
Outcome load_and_save(const std::filesystem::path& patch, const std::filesystem::path& out) {
    runner::RunOptions options;
    options.patch = patch;
    options.save = out;
    std::ostringstream trace;
    std::ostringstream err;
    Outcome o;
    o.status = runner::run(options, trace, err);
    o.trace = trace.str();
    o.err = err.str();
    fuzz::check_errors(o.err, {patch.string(), out.string()});
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::pin_modules();
    std::filesystem::create_directories(fuzz::scratch() / "first");
    std::filesystem::create_directories(fuzz::scratch() / "second");
    std::filesystem::create_directories(fuzz::scratch() / "third");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = fuzz::scratch();
    const auto input = dir / "first" / "p.maxpat";
    const auto saved = dir / "second" / "p.maxpat";
    const auto resaved = dir / "third" / "p.maxpat";
    std::filesystem::remove(saved);
    std::filesystem::remove(resaved);
    fuzz::write_file(input, std::string_view(reinterpret_cast<const char*>(data), size));

    const Outcome first = load_and_save(input, saved);
    if (first.status != 0) {
        if (first.err.empty()) {
            fuzz::finding("the run failed without a reason");
        }
        return 0;
    }
    const Outcome second = load_and_save(saved, resaved);
    if (second.status != 0) {
        fuzz::finding("a saved patch does not load again", second.err);
    }
    if (second.trace != first.trace) {
        fuzz::finding("the saved patch loads differently", first.trace + "\n----\n" + second.trace);
    }
    if (fuzz::read_file(resaved) != fuzz::read_file(saved)) {
        fuzz::finding("saving a saved patch changes it", fuzz::read_file(saved));
    }
    return 0;
}
