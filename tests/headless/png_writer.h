// A PNG file's bytes, for tests that need real images without an image
// library of their own.
#pragma once

#include <cstdint>
#include <string>

// A PNG of the given size, written with stored (uncompressed) deflate blocks.
inline std::string png_bytes(uint32_t width, uint32_t height) {
    auto crc = [](const std::string& data) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char byte : data) {
            c ^= byte;
            for (int k = 0; k < 8; ++k) {
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            }
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const char* type, const std::string& data) {
        std::string body = std::string(type) + data;
        return be32((uint32_t)data.size()) + body + be32(crc(body));
    };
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
                       char(~len & 0xFF) + char((uint16_t)~len >> 8) + raw + be32((b << 16) | a);
    std::string header = be32(width) + be32(height) + std::string{'\x08', '\x06', '\0', '\0', '\0'};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", "");
}

