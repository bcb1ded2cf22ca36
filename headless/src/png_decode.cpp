// PNG decoding for image surfaces, with the header-only stb_image on every
// platform (no image library is needed on either).
#include "png_decode.h"

#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
// Has to come before stb_image.h, which falls back on the standard assert when this is not
// defined.
#define STBI_ASSERT(x) ((void)0)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wduplicated-branches"
#endif
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace headless {

// The file is read whole and then tested in steps, from the signature to the size in the header,
// so the full decode runs last. A failure at any step gives an empty optional, not a partial
// image.
std::optional<DecodedImage> decode_png(const std::filesystem::path& file, int max_side) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is compared first, so a file shorter than the signature is not read past its end.
    if (bytes.size() < sizeof signature || !std::equal(signature, signature + 8, bytes.begin())) {
        return std::nullopt;
    }
    // stb_image takes the length as an int, so the cast below must fit.
    if (bytes.size() > (size_t)INT32_MAX) {
        return std::nullopt;
    }
    const int length = (int)bytes.size();
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header alone could make us allocate gigabytes: read the size first.
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) || width <= 0 || height <= 0 ||
        width > max_side || height > max_side) {
        return std::nullopt;
    }
    // The 4 asks for RGBA whatever the file holds; channels receives the file's own count.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!pixels) {
        return std::nullopt;
    }
    DecodedImage image;
    image.width = width;
    image.height = height;
    // Widened before multiplying, and copied before stb_image's buffer is freed.
    image.rgba.assign(pixels, pixels + (size_t)width * (size_t)height * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace headless
