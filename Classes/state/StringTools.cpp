/*
 * Cuts a text into pieces by jumping between the next delimiter and the next character that is not
 * one.
 */
#include "state/StringTools.h"

void StringTools::splitString(std::string_view text, std::string_view delimiters,
                              std::vector<std::string>& out) {
    if (text.empty() || delimiters.empty()) {
        out.emplace_back(text);
        return;
    }
    size_t start = 0;
    // A delimiter at the very start gives the empty first piece.
    if (delimiters.find(text[0]) != std::string_view::npos) {
        out.emplace_back();
        start = text.find_first_not_of(delimiters);
    }
    // With "," as delimiter, ",a,,b," gives "", "a" and "b". A text made only of delimiters leaves
    // start at npos and yields just the empty first piece.
    while (start != std::string_view::npos && start < text.size()) {
        const size_t end = text.find_first_of(delimiters, start);
        out.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = text.find_first_not_of(delimiters, end);
    }
}
