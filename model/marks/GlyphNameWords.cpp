/*
 * Cuts a text into whitespace-separated words and reads a decimal number from the start of one:
 * "12pt" gives 12, "pt" nothing. The words are views into the caller's text, which must outlive
 * them; blank text gives no words.
 */
#include "model/marks/GlyphNameWords.h"

#include <cctype>
#include <cstdlib>
#include <string>

std::vector<std::string_view> GlyphNameWords(std::string_view text) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && space(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !space(text[i]))
            ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::optional<long> NumberAtStartOf(std::string_view word) {
    const std::string text(word);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return std::nullopt;
    return value;
}
