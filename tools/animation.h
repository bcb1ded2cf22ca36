// A moving picture of a run: one frame per step that changes what a person
// would see, as an animated GIF and, or, numbered PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "headless/host.h"

namespace runner {

struct Patch;
struct Step;

class Animation {
public:
    Animation(std::optional<std::filesystem::path> gif, std::optional<std::filesystem::path> frames, bool presentation);
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // The view as the patch opened, before the first step.
    void opened(Patch& patch, headless::Host& host, int view);
    // After each step has run and the host has drained its queues.
    void step_done(Patch& patch, headless::Host& host, int view, const Step& step);
    // Writes what is still held; the GIF is complete only after this.
    void finish();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace runner
