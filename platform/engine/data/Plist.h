#pragma once
// XML property lists: dict (keys kept in file order), array, string, integer, real, true/false;
// date and data are kept as their text. Damage gives false, an empty result and a log line
// (tag "plist") naming the source.
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine::plist {

// Nesting deeper than this is treated as damage; no real resource comes close.
constexpr int kMaxDepth = 64;

// The root value (a dictionary or an array, or a plain value). `source` names the file in logs.
bool parse(std::string_view xml, Value* outRoot, std::string_view source = "<memory>");
// The root must be a dictionary / an array; anything else is reported and gives an empty result.
bool parseDict(std::string_view xml, ValueMap* out, std::string_view source = "<memory>");
bool parseArray(std::string_view xml, ValueVector* out, std::string_view source = "<memory>");

// A complete XML property list document. Null values are written as empty strings.
std::string write(const ValueMap& root);
std::string write(const ValueVector& root);
std::string write(const Value& root);

}  // namespace engine::plist
