#pragma once
// A property-list value. The game's tables store numbers both as text and as numbers, so every
// typed read converts instead of failing: text reads as a number, a number reads as text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Value;
class ValueMap;
using ValueVector = std::vector<Value>;

class Value {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Array, Dictionary };

    Value() = default;
    Value(bool v);
    Value(int v);
    Value(unsigned v);
    Value(long v);
    Value(long long v);
    // Saturates at the int64 maximum.
    Value(unsigned long v);
    Value(unsigned long long v);
    Value(double v);
    Value(float v);
    Value(const char* v);
    Value(std::string v);
    Value(std::string_view v);
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Real; }

    // int32: text is parsed as a decimal number and clamped to the int32 range (0 when it is not
    // a number); reals truncate toward zero and saturate; NaN reads as 0.
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    // Text "true"/"yes"/"1" (any case) is true, "false"/"no"/"0"/"" false, other numeric text by its value.
    bool asBool() const;
    // Integers plainly, reals in their shortest round-trip form, booleans as "true"/"false";
    // null, arrays and dictionaries as "". A number read from a file keeps its own text
    // ("12.0" stays "12.0"), since the game shows some table entries as they are written.
    std::string asString() const;
    // An empty shared container when the type differs.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // Mutable access; turns a value of another type into an empty container first.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Shared empty values handed out for missing keys and type mismatches.
    // A number that remembers the text it was read from (surrounding blanks dropped).
    static Value integerFromText(int64_t v, std::string_view text);
    static Value realFromText(double v, std::string_view text);

    static const Value& null();
    static const ValueVector& emptyVector();
    static const ValueMap& emptyMap();

private:
    void reset();
    void copyFrom(const Value& other);
    void moveFrom(Value&& other) noexcept;

    Type m_type = Type::Null;
    bool m_bool = false;
    int64_t m_int = 0;
    double m_real = 0.0;
    std::string m_string;  // the text of a String, or the source text of a number read from a file
    std::unique_ptr<ValueVector> m_vector;
    std::unique_ptr<ValueMap> m_map;
};

// A string-keyed dictionary that keeps its keys in insertion (file) order. Lookups go through
// an index so the big tables stay fast.
class ValueMap {
public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;

    ValueMap() = default;
    ValueMap(std::initializer_list<Entry> entries);
    ValueMap(const ValueMap&) = default;
    ValueMap(ValueMap&&) noexcept = default;
    ValueMap& operator=(const ValueMap&) = default;
    ValueMap& operator=(ValueMap&&) noexcept = default;

    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // A null value when absent.
    const Value& at(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Replaces in place (keeping the key's position) or appends.
    void set(std::string_view key, Value value);
    // Inserts a null value when absent.
    Value& operator[](std::string_view key);
    bool erase(std::string_view key);
    void clear();

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    std::vector<std::string> keys() const;

    // Typed lookups: the default when the key is missing, otherwise the value's own conversion.
    int intFor(std::string_view key, int def = 0) const;
    int64_t int64For(std::string_view key, int64_t def = 0) const;
    float floatFor(std::string_view key, float def = 0.0f) const;
    double doubleFor(std::string_view key, double def = 0.0) const;
    bool boolFor(std::string_view key, bool def = false) const;
    std::string stringFor(std::string_view key, std::string_view def = "") const;
    const ValueMap& mapFor(std::string_view key) const;
    const ValueVector& vectorFor(std::string_view key) const;

    bool operator==(const ValueMap& other) const { return m_entries == other.m_entries; }
    bool operator!=(const ValueMap& other) const { return !(*this == other); }

private:
    void reindex();

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, size_t> m_index;
};

// Number <-> text helpers shared by the value and the readers.
namespace valueconv {
// Leading whitespace, optional sign, digits, optional fraction and exponent; trailing text is
// ignored (the tables hold entries like "12 " or "3px"). False when no number starts the text.
bool parseNumber(std::string_view text, double* out);
int64_t textToInt64(std::string_view text);
int32_t clampToInt32(int64_t v);
int64_t realToInt64(double v);
std::string formatReal(double v);
}  // namespace valueconv

}  // namespace engine
