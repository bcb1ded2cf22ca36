// A PNG file as 8-bit RGBA rows, top first.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace headless {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Null when the file is missing, is not a PNG, is broken, or is wider or
// taller than max_side (refused from its header, before decoding).
std::optional<DecodedImage> decode_png(const std::filesystem::path& file, int max_side);

}  // namespace headless
