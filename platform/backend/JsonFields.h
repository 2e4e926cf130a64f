#pragma once
// Typed reads of a JSON object's fields, shared by the client and the stand-in server: a field of
// the wrong type reads as absent, so a malformed body never throws.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform::backend::jsonfields {

// Whether the text's arrays and objects nest at most maxDepth deep (a linear scan that skips
// strings), so that nothing recursive ever meets a deeper document.
inline bool nestingWithin(std::string_view text, size_t maxDepth) {
    size_t depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

inline const nlohmann::json* field(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

inline bool stringField(const nlohmann::json& obj, const char* key, std::string& out) {
    const nlohmann::json* f = field(obj, key);
    if (!f || !f->is_string()) return false;
    out = f->get<std::string>();
    return true;
}

inline bool boolField(const nlohmann::json& obj, const char* key) {
    const nlohmann::json* f = field(obj, key);
    return f && f->is_boolean() && f->get<bool>();
}

}  // namespace platform::backend::jsonfields
