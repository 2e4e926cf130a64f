/*
 * Pins down how the dynamic Value type converts between text, numbers, booleans and containers,
 * and how ValueMap stores and finds its entries. The conversion tests push inputs through one
 * accessor at a time and compare the results; the later tests cover deep copies, insertion order
 * and the defaults of typed lookups. The tests share no state, so each can run alone or in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

struct IntCase {
    Value value;
    int expected;
};

// Text is read as a leading number: spaces and a sign may come first, whatever follows the number
// is ignored, and text without a number gives 0. Reals are cut toward zero, so -7.99 gives -7.
// Values outside the int range clamp to the nearest limit instead of wrapping, so 5000000000 gives
// the int maximum. NaN, null and containers give 0.
TEST(ValueConversion, AsIntTable) {
    const IntCase cases[] = {
        {Value("42"), 42},
        {Value("  -17"), -17},
        {Value("+8"), 8},
        {Value("12abc"), 12},
        {Value("abc"), 0},
        {Value(""), 0},
        {Value("3.9"), 3},
        {Value("-3.9"), -3},
        {Value("1e3"), 1000},
        {Value("99999999999"), std::numeric_limits<int>::max()},
        {Value("-99999999999"), std::numeric_limits<int>::min()},
        {Value("99999999999999999999999"), std::numeric_limits<int>::max()},
        {Value(7.99), 7},
        {Value(-7.99), -7},
        {Value(1e20), std::numeric_limits<int>::max()},
        {Value(-1e20), std::numeric_limits<int>::min()},
        {Value(std::nan("")), 0},
        {Value(static_cast<long long>(5000000000LL)), std::numeric_limits<int>::max()},
        {Value(true), 1},
        {Value(false), 0},
        {Value(), 0},
        {Value(ValueVector{Value(1)}), 0},
    };
    // The index and the text form go into the failure message because the loop gives every row the
    // same source line.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].value.asInt(), cases[i].expected)
            << "case " << i << " \"" << cases[i].value.asString() << "\"";
}

TEST(ValueConversion, AsInt64KeepsLargeIntegersExact) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; a conversion that went through
    // double would return 9007199254740992 and fail here.
    EXPECT_EQ(Value("9007199254740993").asInt64(), 9007199254740993LL);
    EXPECT_EQ(Value("-9223372036854775808").asInt64(), std::numeric_limits<int64_t>::min());
    // This text is 2^63, one more than the largest int64_t, so it has to clamp.
    EXPECT_EQ(Value("9223372036854775808").asInt64(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Value(1e300).asInt64(), std::numeric_limits<int64_t>::max());
}

TEST(ValueConversion, AsDoubleAndFloat) {
    EXPECT_DOUBLE_EQ(Value("2.5").asDouble(), 2.5);
    EXPECT_DOUBLE_EQ(Value(" -0.125x").asDouble(), -0.125);
    EXPECT_DOUBLE_EQ(Value(".5").asDouble(), 0.5);
    EXPECT_DOUBLE_EQ(Value("x1").asDouble(), 0.0);
    EXPECT_DOUBLE_EQ(Value("-").asDouble(), 0.0);
    // An exponent without digits is not part of the number, so only the 1 counts.
    EXPECT_DOUBLE_EQ(Value("1e").asDouble(), 1.0);
    // Unlike the integer reads, an overflowing real becomes infinity and does not clamp to the
    // largest double.
    EXPECT_TRUE(std::isinf(Value("1e999").asDouble()));
    EXPECT_DOUBLE_EQ(Value("1e-999").asDouble(), 0.0);
    EXPECT_DOUBLE_EQ(Value(3).asDouble(), 3.0);
    EXPECT_FLOAT_EQ(Value("0.1").asFloat(), 0.1f);
}

// Words match without regard to case, and numeric text is true when it is not zero. The text "0.5"
// is therefore true, although asInt() would cut it to 0. Unknown words count as false.
TEST(ValueConversion, AsBoolTable) {
    const std::pair<Value, bool> cases[] = {
        {Value("true"), true}, {Value("TRUE"), true}, {Value("yes"), true},    {Value("1"), true},
        {Value("2"), true},    {Value("0.5"), true},  {Value("false"), false}, {Value("No"), false},
        {Value("0"), false},   {Value(""), false},    {Value("junk"), false},  {Value(0), false},
        {Value(3), true},      {Value(0.0), false},   {Value(true), true},     {Value(), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].first.asBool(), cases[i].second) << "case " << i;
}

TEST(ValueConversion, AsStringFormatsNumbers) {
    EXPECT_EQ(Value(42).asString(), "42");
    EXPECT_EQ(Value(-7).asString(), "-7");
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    EXPECT_EQ(Value(2.0).asString(), "2");
    EXPECT_EQ(Value(1.5f).asString(), "1.5");
    EXPECT_EQ(Value(true).asString(), "true");
    EXPECT_EQ(Value().asString(), "");
    // The sum is 0.30000000000000004, which needs 17 significant digits. Formatting with fewer
    // would give "0.3", and the exact comparison below would fail.
    const double tricky = 0.1 + 0.2;
    EXPECT_EQ(Value(Value(tricky).asString()).asDouble(), tricky) << "reals must round-trip through text";
}

// Reading a value as a container it does not hold gives an empty container, so callers can chain
// lookups without checking the type first.
TEST(ValueConversion, ContainerReadsOfOtherTypesAreEmpty) {
    EXPECT_TRUE(Value(3).asValueMap().empty());
    EXPECT_TRUE(Value("x").asValueVector().empty());
    Value v(ValueVector{Value(1), Value("two")});
    ASSERT_EQ(v.asValueVector().size(), 2u);
    EXPECT_EQ(v.asValueVector()[1].asString(), "two");
}

TEST(ValueSemantics, CopiesAreDeep) {
    ValueMap inner{{"a", Value(1)}};
    Value original(ValueMap{{"inner", Value(inner)}});
    Value copy = original;
    // The change is made two levels down, so a copy that shared its inner map with the original
    // would show 2 in both.
    copy.asValueMap()["inner"].asValueMap().set("a", Value(2));
    EXPECT_EQ(original.asValueMap().mapFor("inner").intFor("a"), 1);
    EXPECT_EQ(copy.asValueMap().mapFor("inner").intFor("a"), 2);
    EXPECT_NE(original, copy);
}

TEST(ValueSemantics, AssigningAChildToItsParentIsSafe) {
    Value v(ValueMap{{"child", Value(ValueMap{{"x", Value(5)}})}});
    // The right-hand side belongs to the tree that this assignment replaces, so the child's
    // contents must survive the release of the old map.
    v = v.asValueMap().at("child");
    EXPECT_EQ(v.asValueMap().intFor("x"), 5);
}

TEST(ValueMapTest, KeepsInsertionOrderAndReplacesInPlace) {
    ValueMap m;
    const char* keys[] = {"zeta", "alpha", "mid", "beta", "k5", "k6", "k7", "k8", "k9", "k10"};
    for (int i = 0; i < 10; ++i) m.set(keys[i], Value(i));
    // Setting an existing key changes its value but not its place: the size stays 10 and "alpha"
    // stays at index 1.
    m.set("alpha", Value("replaced"));
    ASSERT_EQ(m.size(), 10u);
    const auto order = m.keys();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(order[i], keys[i]);
    EXPECT_EQ(m.stringFor("alpha"), "replaced");
    EXPECT_EQ(m.intFor("k10"), 9);
    // Erasing index 2 moves the later entries down by one, "k10" from 9 to 8, so a lookup that
    // remembered the old positions would now miss.
    EXPECT_TRUE(m.erase("mid"));
    EXPECT_FALSE(m.contains("mid"));
    EXPECT_EQ(m.intFor("k10"), 9) << "lookups after an erase";
    EXPECT_EQ(m.keys()[2], "beta");
}

TEST(ValueMapTest, TypedLookupsUseDefaultsOnlyWhenMissing) {
    ValueMap m{{"n", Value("12")},
               {"s", Value(3.5)},
               {"b", Value("false")},
               {"d", Value(ValueMap{{"x", Value(1)}})}};
    EXPECT_EQ(m.intFor("n"), 12);
    EXPECT_EQ(m.intFor("missing"), 0);
    EXPECT_EQ(m.intFor("missing", -1), -1);
    EXPECT_EQ(m.stringFor("s"), "3.5");
    EXPECT_EQ(m.stringFor("missing"), "");
    EXPECT_EQ(m.stringFor("missing", "dflt"), "dflt");
    // The stored text "false" wins over the default true, because a default applies only when the
    // key is absent.
    EXPECT_FALSE(m.boolFor("b", true));
    EXPECT_TRUE(m.boolFor("missing", true));
    EXPECT_FLOAT_EQ(m.floatFor("n"), 12.0f);
    EXPECT_EQ(m.mapFor("d").intFor("x"), 1);
    EXPECT_TRUE(m.mapFor("missing").empty());
    EXPECT_TRUE(m.mapFor("n").empty());
    EXPECT_TRUE(m.vectorFor("d").empty());
    EXPECT_EQ(m.find("missing"), nullptr);
    EXPECT_TRUE(m.at("missing").isNull());
    // Indexing with a missing key adds it at the end of the order.
    m["fresh"] = Value(9);
    EXPECT_EQ(m.keys().back(), "fresh");
}

}  // namespace
