// A picture of one view at the end of the run.
#pragma once

#include <filesystem>

#include "headless/host.h"
#include "patch.h"

namespace runner {

// In presentation, only the boxes shown there, each at its presentation
// rectangle.
void write_snapshot(Patch& patch, headless::Host& host, int view, bool presentation,
                    const std::filesystem::path& path);

}  // namespace runner
