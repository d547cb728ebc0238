/*
 * Converts between code points and UTF-8 bytes. append_utf8 writes one code point as one to four
 * bytes. utf8_at reads one back from a byte position and answers a malformed sequence with length
 * 1 and no value, so a caller can step past the bad byte and go on.
 */
#include "platform/utf8.h"

namespace platform {

// Picks the form by range; for example 0x100 is below 0x800, giving 0xC0|4 = 0xC4 and then 0x80|0
// = 0x80.
void append_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::pair<std::optional<uint32_t>, size_t> utf8_at(std::string_view text, size_t at) {
    // at must be below text.size(); the byte is read without a bounds check.
    const unsigned char b = static_cast<unsigned char>(text[at]);
    if (b < 0x80) return {b, 1};
    // Lead bytes 0xC0 and 0xC1 could only begin overlong two-byte forms, and bytes from 0xF5 up
    // begin values past 0x10FFFF, so both get length 0, as do continuation bytes 0x80 to 0xBF.
    const size_t length = b >= 0xC2 && b < 0xE0   ? 2
                          : b >= 0xE0 && b < 0xF0 ? 3
                          : b >= 0xF0 && b < 0xF5 ? 4
                                                  : 0;
    if (length == 0 || at + length > text.size()) return {std::nullopt, 1};
    // Strips the lead byte's marker bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // Trace with 0xC4 0x80: 0xC4 & 0x1F = 4, then (4 << 6) | 0 = 0x100.
    uint32_t c = b & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {std::nullopt, 1};
        c = (c << 6) | (next & 0x3F);
    }
    // Two-byte overlong forms were already ruled out by the lead byte; surrogates 0xD800 to 0xDFFF
    // and values above 0x10FFFF are refused here too.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return {std::nullopt, 1};
    return {c, length};
}

} // namespace platform
