// A PNG file's bytes, for tests that need real images without an image
// library of their own.
#pragma once

#include <cstdint>
#include <string>

inline std::string png_be32(uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

inline std::string png_chunk(const char* type, const std::string& data) {
    std::string body = std::string(type) + data;
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : body) {
        c ^= byte;
        for (int k = 0; k < 8; ++k) {
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
    }
    return png_be32((uint32_t)data.size()) + body + png_be32(c ^ 0xFFFFFFFFu);
}

inline std::string png_signature_and_header(uint32_t width, uint32_t height) {
    std::string header = png_be32(width) + png_be32(height) + std::string{'\x08', '\x06', '\0', '\0', '\0'};
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header);
}

// A file that declares a size it does not hold: a valid header, then a
// short image data chunk. Enough for a reader that looks at the header first.
inline std::string png_header(uint32_t width, uint32_t height) {
    return png_signature_and_header(width, height) + png_chunk("IDAT", std::string(8, '\0')) + png_chunk("IEND", "");
}

// A PNG of the given size, written with stored (uncompressed) deflate blocks
// (one block: width * height up to about 16000 pixels).
inline std::string png_bytes(uint32_t width, uint32_t height) {
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (uint32_t x = 0; x < width; ++x) {
            raw += std::string{char(x * 40), char(y * 40), '\x7f', '\xff'};
        }
    }
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    auto len = (uint16_t)raw.size();
    std::string zlib = std::string{'\x78', '\x01', '\x01'} + char(len & 0xFF) + char(len >> 8) +
                       char(~len & 0xFF) + char((uint16_t)~len >> 8) + raw + png_be32((b << 16) | a);
    return png_signature_and_header(width, height) + png_chunk("IDAT", zlib) + png_chunk("IEND", "");
}

