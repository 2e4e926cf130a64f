#pragma once
// Splitting a text at any of a set of delimiter characters.
#include <string>
#include <string_view>
#include <vector>

class StringTools {
public:
    // Appends the pieces between delimiters: a run of delimiters is one separator, a leading one
    // gives an empty first piece, trailing ones add nothing; an empty text or delimiter set
    // appends the whole text.
    static void splitString(std::string_view text, std::string_view delimiters,
                            std::vector<std::string>& out);
};
