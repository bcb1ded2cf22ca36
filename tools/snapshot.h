// A picture of one view at the end of the run.
#pragma once

#include <filesystem>

#include "headless/host.h"
#include "patch.h"

namespace runner {

void write_snapshot(Patch& patch, headless::Host& host, int view, const std::filesystem::path& path);

}  // namespace runner
