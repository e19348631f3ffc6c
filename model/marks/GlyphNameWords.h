#pragma once

#include <optional>
#include <string_view>
#include <vector>

// Reading the numbers of a glyph name as a formatted read does: the name is cut
// into whitespace-separated words, and a number is read from the start of its word.

std::vector<std::string_view> GlyphNameWords(std::string_view text);

// The number at the start of a word; nothing when the word does not start with one.
std::optional<long> NumberAtStartOf(std::string_view word);
