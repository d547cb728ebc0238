// UTF-8 bytes of characters, and characters of UTF-8 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Appends the UTF-8 bytes of one character.
void append_utf8(std::string& out, uint32_t c);

// The character that starts at `at` and its length in bytes; a byte that
// begins no well-formed character (an overlong form, a surrogate, a cut or
// stray byte) stands for itself: length 1, no value.
std::pair<std::optional<uint32_t>, size_t> utf8_at(std::string_view text, size_t at);

} // namespace platform
