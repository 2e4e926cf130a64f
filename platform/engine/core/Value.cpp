/*
 * Holds one property-list value or an insertion-ordered map of them, and converts between stored
 * forms on each typed read. The readers switch on the type tag and pass text and reals to the
 * valueconv helpers, where a hand-written scan finds the number and saturation replaces overflow.
 * Arrays and maps are owned through pointers, so copying a value copies its whole tree, while
 * moving hands the pointers over and leaves the source null. The map pairs an entry vector with a
 * key-to-position index, and every change to the entries has to keep the two in step. Failed
 * lookups and type mismatches yield defaults or shared empty objects instead of errors.
 */
#include "engine/core/Value.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace valueconv {

namespace {
// Plain comparisons give the same answer in every locale and accept negative chars, which
// std::isspace does not.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips leading blanks; returns the offset of the number's first character.
size_t skipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    return i;
}
}  // namespace

// Works in two passes: the scan moves i to the end of the number, then from_chars converts exactly
// that span. On failure *out keeps its old value, so callers must test the result or preset the
// variable.
bool parseNumber(std::string_view text, double* out) {
    size_t i = skipBlanks(text);
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t digitsStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    bool any = i > digitsStart;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const size_t fracStart = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        any = any || i > fracStart;
    }
    // A digit is needed on at least one side of the point: "5." and ".5" pass, while "", "-" and
    // "." fail. Words such as "nan" and "inf", which from_chars would accept, are also turned away
    // here.
    if (!any) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead with j so that i stays before the "e" unless digits follow: "2e3" reads
        // 2000, but "2e+" and "2em" both read 2.
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const size_t expStart = j;
        while (j < text.size() && isDigit(text[j])) ++j;
        if (j > expStart) i = j;  // a bare "e" is trailing text, not an exponent
    }
    // from_chars takes no leading '+'.
    if (text[start] == '+') ++start;
    double v = 0.0;
    const char* first = text.data() + start;
    const char* last = text.data() + i;
    // from_chars ignores the locale, so the decimal point is a '.' whatever the device's language.
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Overflow reads as infinity, underflow as zero.
        const bool negative = *first == '-';
        bool huge = false;
        for (const char* p = first; p < last && *p != 'e' && *p != 'E'; ++p) {
            if (*p >= '1' && *p <= '9') {
                huge = true;
                break;
            }
        }
        // Decide by the exponent's sign: a positive exponent overflowed.
        const char* e = static_cast<const char*>(std::memchr(first, 'e', static_cast<size_t>(last - first)));
        if (!e) e = static_cast<const char*>(std::memchr(first, 'E', static_cast<size_t>(last - first)));
        const bool negExp = e && e + 1 < last && e[1] == '-';
        if (huge && !negExp) {
            v = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        } else {
            v = negative ? -0.0 : 0.0;
        }
    } else if (res.ec != std::errc()) {
        return false;
    }
    *out = v;
    return true;
}

int64_t realToInt64(double v) {
    // NaN has to go first: it fails both range comparisons below and would reach the cast, which
    // is undefined for it. The range checks protect the same cast, which then truncates, so 2.9
    // gives 2 and -2.9 gives -2.
    if (std::isnan(v)) return 0;
    // 2^63 is exactly representable; anything at or above it saturates.
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Whole numbers are parsed exactly, and text with a fraction or exponent goes through parseNumber.
// Text that does not start with a number gives 0, so callers cannot tell "abc" from "0".
int64_t textToInt64(std::string_view text) {
    size_t i = skipBlanks(text);
    bool negative = false;
    size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
        negative = text[j] == '-';
        ++j;
    }
    const size_t digitsStart = j;
    while (j < text.size() && isDigit(text[j])) ++j;
    // Only the character after the digits decides: "3px" counts as a plain integer and gives 3,
    // while "1.9e3" takes the double route and gives 1900. ".5" has no leading digits, so it also
    // goes that way and truncates to 0.
    const bool plainInteger =
        j > digitsStart && (j == text.size() || (text[j] != '.' && text[j] != 'e' && text[j] != 'E'));
    if (plainInteger) {
        // Exact digit-by-digit parse: large integers must not pass through a double.
        uint64_t acc = 0;
        // The magnitude is built unsigned because the negative range reaches one further, to 2^63,
        // which a signed accumulator could not hold.
        const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
        for (size_t k = digitsStart; k < j; ++k) {
            const uint64_t d = static_cast<uint64_t>(text[k] - '0');
            // Tests before multiplying, so acc cannot wrap. For a positive number with acc at
            // 922337203685477580, a next digit of 7 still fits and gives the maximum; with 8 the
            // bound drops to 922337203685477579, so the result saturates.
            if (acc > (limit - d) / 10) {
                acc = limit;
                break;
            }
            acc = acc * 10 + d;
        }
        // A magnitude of 2^63 does not fit in int64_t, so it cannot be cast and then negated; it
        // maps straight to the minimum.
        if (negative)
            return acc == (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min()
                                              : -static_cast<int64_t>(acc);
        return static_cast<int64_t>(acc);
    }
    double v = 0.0;
    if (!parseNumber(text.substr(i), &v)) return 0;
    return realToInt64(v);
}

int32_t clampToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// to_chars picks the shortest text that reads back as the same double, so 12.0 becomes "12" and
// 0.1 stays "0.1". NaN and infinities are spelled out, but parseNumber does not read those words
// back.
std::string formatReal(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    if (res.ec != std::errc()) return "0";
    return std::string(buf, res.ptr);
}

}  // namespace valueconv

namespace {
// Folds only ASCII letters; other bytes must match exactly.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
}  // namespace

Value::Value(bool v) : m_type(Type::Boolean), m_bool(v) {}
Value::Value(int v) : m_type(Type::Integer), m_int(v) {}
Value::Value(unsigned v) : m_type(Type::Integer), m_int(v) {}
Value::Value(long v) : m_type(Type::Integer), m_int(v) {}
Value::Value(long long v) : m_type(Type::Integer), m_int(v) {}
// Without the cap, a value above the int64 maximum would turn negative. Where unsigned long has 32
// bits the cast limit becomes 4294967295, which v cannot exceed, so every value passes unchanged.
Value::Value(unsigned long v)
    : m_type(Type::Integer),
      m_int(v > static_cast<unsigned long>(std::numeric_limits<int64_t>::max())
                ? std::numeric_limits<int64_t>::max()
                : static_cast<int64_t>(v)) {}
Value::Value(unsigned long long v)
    : m_type(Type::Integer),
      m_int(v > static_cast<unsigned long long>(std::numeric_limits<int64_t>::max())
                ? std::numeric_limits<int64_t>::max()
                : static_cast<int64_t>(v)) {}
Value::Value(double v) : m_type(Type::Real), m_real(v) {}
// Widening keeps the float's exact value, so 0.1f is later written as "0.10000000149011612" rather
// than "0.1".
Value::Value(float v) : m_type(Type::Real), m_real(v) {}
// Without this overload a string literal would convert to bool. A null pointer gives an empty
// String, not a Null value.
Value::Value(const char* v) : m_type(Type::String), m_string(v ? v : "") {}
Value::Value(std::string v) : m_type(Type::String), m_string(std::move(v)) {}
Value::Value(std::string_view v) : m_type(Type::String), m_string(v) {}
Value::Value(ValueVector v) : m_type(Type::Array), m_vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : m_type(Type::Dictionary), m_map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) {
    copyFrom(other);
}
Value::Value(Value&& other) noexcept {
    moveFrom(std::move(other));
}
Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first: `other` may live inside this value's own container.
        Value tmp(other);
        // The copy is already complete, so if it threw, this value would still hold its old
        // content.
        reset();
        moveFrom(std::move(tmp));
    }
    return *this;
}
Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // The source may be an element of this value's own array or map. Taking its content out
        // first keeps it alive when reset() destroys that container.
        Value tmp(std::move(other));
        reset();
        moveFrom(std::move(tmp));
    }
    return *this;
}
// Defined here because the header declares the unique_ptr to ValueMap while that type is still
// incomplete; deleting it needs the full definition.
Value::~Value() = default;

// The text must go along with the type: asString prefers a leftover m_string over the digits of a
// number.
void Value::reset() {
    m_type = Type::Null;
    m_bool = false;
    m_int = 0;
    m_real = 0.0;
    m_string.clear();
    m_vector.reset();
    m_map.reset();
}

void Value::copyFrom(const Value& other) {
    m_type = other.m_type;
    m_bool = other.m_bool;
    m_int = other.m_int;
    m_real = other.m_real;
    m_string = other.m_string;
    // Copies the elements, not the pointer, which recurses through nested containers. The two
    // values share nothing afterwards, and the cost grows with the size of the tree.
    m_vector = other.m_vector ? std::make_unique<ValueVector>(*other.m_vector) : nullptr;
    m_map = other.m_map ? std::make_unique<ValueMap>(*other.m_map) : nullptr;
}

void Value::moveFrom(Value&& other) noexcept {
    m_type = other.m_type;
    m_bool = other.m_bool;
    m_int = other.m_int;
    m_real = other.m_real;
    m_string = std::move(other.m_string);
    m_vector = std::move(other.m_vector);
    m_map = std::move(other.m_map);
    // A moved-from string has unspecified content and the type tag would still name the old type,
    // so the source is put back to a clean Null.
    other.reset();
}

int64_t Value::asInt64() const {
    switch (m_type) {
        case Type::Boolean:
            return m_bool ? 1 : 0;
        case Type::Integer:
            return m_int;
        case Type::Real:
            return valueconv::realToInt64(m_real);
        case Type::String:
            return valueconv::textToInt64(m_string);
        default:
            return 0;
    }
}

// Clamps after the 64-bit read, so the text "3000000000" gives 2147483647 instead of wrapping.
int Value::asInt() const {
    return valueconv::clampToInt32(asInt64());
}

double Value::asDouble() const {
    switch (m_type) {
        case Type::Boolean:
            return m_bool ? 1.0 : 0.0;
        case Type::Integer:
            // Integers beyond 2^53 may be rounded here; asInt64 returns them exactly.
            return static_cast<double>(m_int);
        case Type::Real:
            return m_real;
        case Type::String: {
            double v = 0.0;
            return valueconv::parseNumber(m_string, &v) ? v : 0.0;
        }
        default:
            return 0.0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

bool Value::asBool() const {
    switch (m_type) {
        case Type::Boolean:
            return m_bool;
        case Type::Integer:
            return m_int != 0;
        case Type::Real:
            return m_real != 0.0;
        case Type::String: {
            // The words must match the whole trimmed text, while numbers need only a leading
            // match: " Yes " and "3px" are true, "0.0" and "yes please" are false.
            const std::string_view s = trimmed(m_string);
            if (equalsIgnoreCase(s, "true") || equalsIgnoreCase(s, "yes")) return true;
            if (s.empty() || equalsIgnoreCase(s, "false") || equalsIgnoreCase(s, "no")) return false;
            double v = 0.0;
            return valueconv::parseNumber(s, &v) && v != 0.0;
        }
        default:
            return false;
    }
}

std::string Value::asString() const {
    switch (m_type) {
        case Type::Boolean:
            return m_bool ? "true" : "false";
        case Type::Integer:
            // Stored text is present only for a number that came from integerFromText or
            // realFromText, or a copy of one, so "007" is returned as written. A number built in
            // code is formatted.
            return m_string.empty() ? std::to_string(m_int) : m_string;
        case Type::Real:
            return m_string.empty() ? valueconv::formatReal(m_real) : m_string;
        case Type::String:
            return m_string;
        default:
            return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    return m_type == Type::Array && m_vector ? *m_vector : emptyVector();
}

const ValueMap& Value::asValueMap() const {
    return m_type == Type::Dictionary && m_map ? *m_map : emptyMap();
}

// Overload resolution picks this version for any non-const Value, so even a plain read through one
// discards a text or number and leaves an empty array. Read through a const reference to avoid
// that.
ValueVector& Value::asValueVector() {
    if (m_type != Type::Array || !m_vector) {
        reset();
        m_type = Type::Array;
        m_vector = std::make_unique<ValueVector>();
    }
    return *m_vector;
}

ValueMap& Value::asValueMap() {
    if (m_type != Type::Dictionary || !m_map) {
        reset();
        m_type = Type::Dictionary;
        m_map = std::make_unique<ValueMap>();
    }
    return *m_map;
}

// Types must match, so Integer 1 differs from Real 1.0 and from the text "1". Numbers compare by
// value alone: 12 read from "12" equals 12 read from "+12".
bool Value::operator==(const Value& other) const {
    if (m_type != other.m_type) return false;
    switch (m_type) {
        case Type::Null:
            return true;
        case Type::Boolean:
            return m_bool == other.m_bool;
        case Type::Integer:
            return m_int == other.m_int;
        case Type::Real:
            return m_real == other.m_real;
        case Type::String:
            return m_string == other.m_string;
        case Type::Array:
            return asValueVector() == other.asValueVector();
        case Type::Dictionary:
            return asValueMap() == other.asValueMap();
    }
    return false;
}

Value Value::integerFromText(int64_t v, std::string_view text) {
    Value out(static_cast<long long>(v));
    out.m_string = std::string(trimmed(text));
    return out;
}

Value Value::realFromText(double v, std::string_view text) {
    Value out(v);
    out.m_string = std::string(trimmed(text));
    return out;
}

// Built on first use and kept until the program exits, so references to it stay valid. One object
// serves all callers, hence the const.
const Value& Value::null() {
    static const Value v;
    return v;
}

const ValueVector& Value::emptyVector() {
    static const ValueVector v;
    return v;
}

const ValueMap& Value::emptyMap() {
    static const ValueMap m;
    return m;
}

// --- ValueMap ---

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
    // Goes through set, so a repeated key keeps its first position and takes the last value.
    for (const auto& e : entries) set(e.first, e.second);
}

const Value* ValueMap::find(std::string_view key) const {
    // Small maps are cheaper to scan than to hash.
    if (m_entries.size() <= 8) {
        for (const auto& e : m_entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    // The index is filled from the first entry on, even while small maps are scanned, so it is
    // complete once a ninth arrives. It stores positions rather than pointers, which keeps it
    // valid when the vector reallocates or the map is copied.
    const auto it = m_index.find(std::string(key));
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

Value* ValueMap::find(std::string_view key) {
    return const_cast<Value*>(static_cast<const ValueMap*>(this)->find(key));
}

const Value& ValueMap::at(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : Value::null();
}

// The value is taken by value, so passing an element of this same map works even if appending
// reallocates the entries. Pointers obtained earlier from find may dangle after an append.
void ValueMap::set(std::string_view key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    m_entries.emplace_back(std::string(key), std::move(value));
    m_index.emplace(m_entries.back().first, m_entries.size() - 1);
}

// The reference holds only until the next insertion or erase, since either can move the entries.
Value& ValueMap::operator[](std::string_view key) {
    if (Value* existing = find(key)) return *existing;
    m_entries.emplace_back(std::string(key), Value());
    m_index.emplace(m_entries.back().first, m_entries.size() - 1);
    return m_entries.back().second;
}

bool ValueMap::erase(std::string_view key) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == key) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            // Removing an entry shifts all later ones down: erasing position 1 of 4 moves 2 and 3
            // to 1 and 2. Their stored positions would be wrong without a rebuild, so each erase
            // costs time linear in the map's size.
            reindex();
            return true;
        }
    }
    return false;
}

void ValueMap::clear() {
    m_entries.clear();
    m_index.clear();
}

void ValueMap::reindex() {
    m_index.clear();
    for (size_t i = 0; i < m_entries.size(); ++i) m_index.emplace(m_entries[i].first, i);
}

std::vector<std::string> ValueMap::keys() const {
    std::vector<std::string> out;
    out.reserve(m_entries.size());
    for (const auto& e : m_entries) out.push_back(e.first);
    return out;
}

// The default covers only a missing key. A key that is present with a null or non-numeric value
// gives 0, not def.
int ValueMap::intFor(std::string_view key, int def) const {
    const Value* v = find(key);
    return v ? v->asInt() : def;
}

int64_t ValueMap::int64For(std::string_view key, int64_t def) const {
    const Value* v = find(key);
    return v ? v->asInt64() : def;
}

float ValueMap::floatFor(std::string_view key, float def) const {
    const Value* v = find(key);
    return v ? v->asFloat() : def;
}

double ValueMap::doubleFor(std::string_view key, double def) const {
    const Value* v = find(key);
    return v ? v->asDouble() : def;
}

bool ValueMap::boolFor(std::string_view key, bool def) const {
    const Value* v = find(key);
    return v ? v->asBool() : def;
}

std::string ValueMap::stringFor(std::string_view key, std::string_view def) const {
    const Value* v = find(key);
    return v ? v->asString() : std::string(def);
}

// A missing key and a value of another type both give the shared empty map, so nested lookups can
// be chained without checks. The pointer is const, which selects the asValueMap that leaves the
// stored value unchanged.
const ValueMap& ValueMap::mapFor(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asValueMap() : Value::emptyMap();
}

const ValueVector& ValueMap::vectorFor(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asValueVector() : Value::emptyVector();
}

}  // namespace engine
