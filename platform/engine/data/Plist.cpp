/*
 * Converts XML property lists to Value trees and back. Parsing runs from parseDict or parseArray
 * through parse to a Reader, which lets tinyxml2 build the document and then walks its elements
 * recursively; the first error stops the walk and is logged once with the source name. Writing is
 * a recursive walk over the Value that appends to one string. The two sides depend on each other:
 * the spellings and escapes written here must stay readable by the Reader.
 */
#include "engine/data/Plist.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/system/Log.h"

namespace engine::plist {

namespace {

constexpr const char* kTag = "plist";

// All the text directly inside an element (comments and nested markup skipped).
std::string textOf(const tinyxml2::XMLElement* e) {
    std::string out;
    for (const tinyxml2::XMLNode* n = e->FirstChild(); n; n = n->NextSibling()) {
        // ToText also matches CDATA sections, so their content is joined with the plain text
        // around them.
        if (const tinyxml2::XMLText* t = n->ToText()) out += t->Value();
    }
    return out;
}

// Trims XML white space, tries the non-finite spellings, then leaves the rest to parseNumber. The
// spellings are case-sensitive and must include the "nan", "+infinity" and "-infinity" that
// writeValue produces.
bool parseReal(const std::string& text, double* out) {
    std::string_view s = text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    if (s == "nan" || s == "NaN") {
        *out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (s == "inf" || s == "+inf" || s == "infinity" || s == "+infinity") {
        *out = std::numeric_limits<double>::infinity();
        return true;
    }
    if (s == "-inf" || s == "-infinity") {
        *out = -std::numeric_limits<double>::infinity();
        return true;
    }
    return valueconv::parseNumber(s, out);
}

// Used for a single document. Each failing step returns false straight up the recursion, with the
// reason kept in m_error until report() logs it.
class Reader {
public:
    explicit Reader(std::string_view source) : m_source(source) {}

    // Returns false so that callers can write "return fail(...)". Only the first message is kept,
    // as it is the one closest to the cause.
    bool fail(const std::string& what) {
        if (m_error.empty()) m_error = what;
        return false;
    }
    const std::string& error() const { return m_error; }

    // Turns one element into a Value, calling itself for the children of dict and array. out is
    // assigned only once the whole element has been read, so a failure never leaves a partial
    // container in it.
    bool readValue(const tinyxml2::XMLElement* e, Value* out, int depth) {
        // Bounds the recursion so that deeply nested input cannot exhaust the stack. The root is
        // depth 0, so a value at depth kMaxDepth is still read and one level deeper is refused.
        if (depth > kMaxDepth) return fail("nested too deeply");
        const char* name = e->Name();
        if (std::strcmp(name, "dict") == 0) {
            ValueMap map;
            const tinyxml2::XMLElement* child = e->FirstChildElement();
            // Each round consumes two elements, a key and its value, and then steps to the element
            // after the value.
            while (child) {
                if (std::strcmp(child->Name(), "key") != 0)
                    return fail(std::string("expected <key> in <dict>, found <") + child->Name() + ">");
                std::string key = textOf(child);
                const tinyxml2::XMLElement* valueElem = child->NextSiblingElement();
                if (!valueElem) return fail("key \"" + key + "\" has no value");
                // Without this check, a key missing its value would be reported as an unknown
                // element "key". For key a, key b, string x, the error names a.
                if (std::strcmp(valueElem->Name(), "key") == 0)
                    return fail("key \"" + key + "\" is followed by another key");
                Value v;
                if (!readValue(valueElem, &v, depth + 1)) return false;
                // A repeated key keeps its first position and takes the later value.
                map.set(key, std::move(v));
                child = valueElem->NextSiblingElement();
            }
            *out = Value(std::move(map));
            return true;
        }
        if (std::strcmp(name, "array") == 0) {
            ValueVector vec;
            for (const tinyxml2::XMLElement* child = e->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                Value v;
                if (!readValue(child, &v, depth + 1)) return false;
                vec.push_back(std::move(v));
            }
            *out = Value(std::move(vec));
            return true;
        }
        // Dates and data stay as the text found in the file; the Base64 in a data element is not
        // decoded here.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
            std::strcmp(name, "data") == 0) {
            *out = Value(textOf(e));
            return true;
        }
        if (std::strcmp(name, "integer") == 0) {
            const std::string text = textOf(e);
            double probe = 0.0;
            // The text is checked as a number first, so that words or an empty element fail
            // instead of being converted. The original text is passed on together with the
            // converted number.
            if (!valueconv::parseNumber(text, &probe)) return fail("<integer> holds \"" + text + "\"");
            *out = Value::integerFromText(valueconv::textToInt64(text), text);
            return true;
        }
        if (std::strcmp(name, "real") == 0) {
            const std::string text = textOf(e);
            double v = 0.0;
            if (!parseReal(text, &v)) return fail("<real> holds \"" + text + "\"");
            *out = Value::realFromText(v, text);
            return true;
        }
        if (std::strcmp(name, "true") == 0) {
            *out = Value(true);
            return true;
        }
        if (std::strcmp(name, "false") == 0) {
            *out = Value(false);
            return true;
        }
        return fail(std::string("unknown element <") + name + ">");
    }

    bool readDocument(std::string_view xml, Value* out) {
        // PRESERVE_WHITESPACE keeps the spaces and line breaks around text in strings and keys;
        // this is also why parseReal has to trim. The document is local, so everything kept from
        // it is copied into strings before it goes away.
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        if (xml.empty()) return fail("empty file");
        // The length is passed because a string_view need not be null-terminated.
        const tinyxml2::XMLError err = doc.Parse(xml.data(), xml.size());
        if (err != tinyxml2::XML_SUCCESS) {
            const char* detail = doc.ErrorStr();
            return fail(std::string("not well-formed XML: ") + (detail ? detail : "unknown error"));
        }
        const tinyxml2::XMLElement* root = doc.RootElement();
        if (!root) return fail("no root element");
        // The plist wrapper is optional: a document whose root is directly a dict or another value
        // element is read the same way. When present, it must hold exactly one element.
        if (std::strcmp(root->Name(), "plist") == 0) {
            const tinyxml2::XMLElement* first = root->FirstChildElement();
            if (!first) return fail("<plist> is empty");
            if (first->NextSiblingElement()) return fail("<plist> holds more than one value");
            root = first;
        }
        return readValue(root, out, 0);
    }

    void report() const {
        logf(LogLevel::Error, kTag, "cannot read property list %.*s: %s", static_cast<int>(m_source.size()),
             m_source.data(), m_error.c_str());
    }

private:
    // Only a view, so the caller's source name must outlive the Reader.
    std::string_view m_source;
    std::string m_error;
};

// Appends text with markup characters replaced, for both keys and strings. Tabs and line feeds
// stay as they are, while a carriage return (13) becomes "&#13;".
void escapeInto(std::string& out, std::string_view text) {
    for (const char ch : text) {
        // As a signed char, the bytes of a multi-byte UTF-8 character would be negative and pass
        // the "below 0x20" test; unsigned, they are copied unchanged.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                // Control characters (and CR, which XML would fold) survive as character references.
                if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f) {
                    out += "&#";
                    out += std::to_string(c);
                    out += ';';
                } else {
                    out += ch;
                }
        }
    }
}

void indent(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth), '\t');
}

// Writes one value on its own line or lines, each ending in a newline. The depth sets only the
// number of leading tabs.
void writeValue(std::string& out, const Value& v, int depth) {
    indent(out, depth);
    switch (v.getType()) {
        case Value::Type::Null:
            // A null has no element of its own here, so it becomes an empty string and is read
            // back as one.
            out += "<string></string>\n";
            break;
        case Value::Type::Boolean:
            out += v.asBool() ? "<true/>\n" : "<false/>\n";
            break;
        case Value::Type::Integer:
            out += "<integer>";
            out += std::to_string(v.asInt64());
            out += "</integer>\n";
            break;
        case Value::Type::Real: {
            const double d = v.asDouble();
            out += "<real>";
            // Non-finite numbers are spelled out here, in forms parseReal accepts, so only finite
            // ones reach formatReal.
            if (std::isnan(d))
                out += "nan";
            else if (std::isinf(d))
                out += d < 0 ? "-infinity" : "+infinity";
            else
                out += valueconv::formatReal(d);
            out += "</real>\n";
            break;
        }
        case Value::Type::String:
            out += "<string>";
            escapeInto(out, v.asString());
            out += "</string>\n";
            break;
        case Value::Type::Array: {
            const ValueVector& vec = v.asValueVector();
            // An empty array gets the short form, which readValue turns back into an empty array
            // because it finds no children.
            if (vec.empty()) {
                out += "<array/>\n";
                break;
            }
            out += "<array>\n";
            for (const Value& item : vec) writeValue(out, item, depth + 1);
            indent(out, depth);
            out += "</array>\n";
            break;
        }
        case Value::Type::Dictionary: {
            const ValueMap& map = v.asValueMap();
            if (map.empty()) {
                out += "<dict/>\n";
                break;
            }
            out += "<dict>\n";
            // Key and value are written as siblings at the same depth, in the map's iteration
            // order; the reader pairs them by position.
            for (const auto& [key, item] : map) {
                indent(out, depth + 1);
                out += "<key>";
                escapeInto(out, key);
                out += "</key>\n";
                writeValue(out, item, depth + 1);
            }
            indent(out, depth);
            out += "</dict>\n";
            break;
        }
    }
}

}  // namespace

// Builds the tree in a local Value, so outRoot receives a complete tree or, on failure, a null
// Value. A null outRoot just checks that the text can be read.
bool parse(std::string_view xml, Value* outRoot, std::string_view source) {
    Reader reader(source);
    Value root;
    if (!reader.readDocument(xml, &root)) {
        reader.report();
        if (outRoot) *outRoot = Value();
        return false;
    }
    if (outRoot) *outRoot = std::move(root);
    return true;
}

bool parseDict(std::string_view xml, ValueMap* out, std::string_view source) {
    Value root;
    // Cleared before parsing, so earlier content does not survive a failed read or a root of the
    // wrong type.
    if (out) out->clear();
    if (!parse(xml, &root, source)) return false;
    // The type is checked before asValueMap. Parse errors were already logged by parse, so only
    // this mismatch needs its own message.
    if (root.getType() != Value::Type::Dictionary) {
        logf(LogLevel::Error, kTag, "cannot read property list %.*s: the root is not a dictionary",
             static_cast<int>(source.size()), source.data());
        return false;
    }
    if (out) *out = std::move(root.asValueMap());
    return true;
}

bool parseArray(std::string_view xml, ValueVector* out, std::string_view source) {
    Value root;
    if (out) out->clear();
    if (!parse(xml, &root, source)) return false;
    // A well-formed list with a dictionary at its root still fails here, with out left empty.
    if (root.getType() != Value::Type::Array) {
        logf(LogLevel::Error, kTag, "cannot read property list %.*s: the root is not an array",
             static_cast<int>(source.size()), source.data());
        return false;
    }
    if (out) *out = std::move(root.asValueVector());
    return true;
}

// The root value starts at depth 0 and so is not indented inside the plist element, matching the
// depth readDocument begins with.
std::string write(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

// Wraps the map in a Value so that containers and single values share one writer.
std::string write(const ValueMap& root) {
    return write(Value(root));
}
std::string write(const ValueVector& root) {
    return write(Value(root));
}

}  // namespace engine::plist
