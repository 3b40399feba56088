#pragma once

#include "client/foundation/RecordJson.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

// Checks shared by the record tests: a record filled with a distinct value in every member
// (nested records and lists included), and the member list's own consistency.
namespace punto::record_samples {

template<typename T>
struct IsVector : std::false_type { };
template<typename T>
struct IsVector<std::vector<T>> : std::true_type { };

template<typename T>
struct IsOptional : std::false_type { };
template<typename T>
struct IsOptional<std::optional<T>> : std::true_type { };

// A value of T that differs from T's default and, for numbers and texts, from the values
// given to the other members (seed is the member's place in the walk).
template<typename T>
T sample(int seed)
{
    if constexpr (std::is_same_v<T, bool>) {
        return true;
    } else if constexpr (NamedEnum<T>) {
        constexpr auto& members = EnumTraits<T>::members;
        return members[static_cast<std::size_t>(seed) % members.size()].value;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        // Beyond 32 bits, so that a member declared too narrow fails the round trip.
        return 5'000'000'000LL + seed;
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(seed * 7 + 3);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(seed) + static_cast<T>(0.25);
    } else if constexpr (std::is_same_v<T, NullableText>) {
        return NullableText("text " + std::to_string(seed));
    } else if constexpr (nlohmann::detail::is_basic_json<T>::value) {
        return T::parse(R"({"seed":)" + std::to_string(seed) + R"(,"list":[1,"two",null,true,2.5],"nested":{"k":"v"}})");
    } else if constexpr (IsVector<T>::value) {
        return T { sample<typename T::value_type>(seed), sample<typename T::value_type>(seed + 1) };
    } else if constexpr (IsOptional<T>::value) {
        return T(sample<typename T::value_type>(seed));
    } else {
        static_assert(DeclaredRecord<T>, "no sample for this member type");
        T record {};
        int index = 0;
        forEachMember<T>([&](const auto& member) {
            using Value = typename std::remove_cvref_t<decltype(member)>::ValueType;
            record.*(member.pointer) = sample<Value>(seed * 31 + ++index);
        });
        return record;
    }
}

// Every name appears once, no two entries point at the same member, and the full writer
// emits exactly the declared names, in declaration order.
template<DeclaredRecord R>
void expectConsistentMemberList()
{
    std::vector<std::string> names;
    forEachMember<R>([&](const auto& member) { names.emplace_back(member.name); });
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name is declared twice";

    // Members of the same type must not share a pointer; gathered first and checked once, so
    // that the pairwise walk stays cheap to compile for records with many members.
    std::vector<std::string> shared;
    int outer = 0;
    forEachMember<R>([&](const auto& a) {
        ++outer;
        int inner = 0;
        forEachMember<R>([&](const auto& b) {
            ++inner;
            using A = typename std::remove_cvref_t<decltype(a)>::ValueType;
            using B = typename std::remove_cvref_t<decltype(b)>::ValueType;
            if constexpr (std::is_same_v<A, B>) {
                if (inner > outer && a.pointer == b.pointer)
                    shared.push_back(std::string(a.name) + "/" + std::string(b.name));
            }
        });
    });
    EXPECT_TRUE(shared.empty()) << "members that hold the same field: " << ::testing::PrintToString(shared);

    std::vector<std::string> written;
    Json full = toJson(R {}, JsonStyle::everyMember());
    for (const auto& entry : full.items())
        written.push_back(entry.key());
    EXPECT_EQ(written, names);
}

// Written in a style and read back, the record is the same in every member.
template<DeclaredRecord R>
void expectRoundTrip(const R& record, JsonStyle style)
{
    std::string text = toJsonText(record, style);
    auto read = fromJsonText<R>(text);
    ASSERT_TRUE(read.ok()) << read.error() << "\n" << text;
    // Compared as unordered JSON: the objects inside an any member come back in key order.
    EXPECT_EQ(nlohmann::json(toJson(read.value(), JsonStyle::everyMember())), nlohmann::json(toJson(record, JsonStyle::everyMember())))
        << text;
}

// A decoding result as one comparable text: the record in the full form, or the error.
template<typename T>
std::string decoded(std::string_view body)
{
    auto read = fromJsonText<T>(body);
    if (!read)
        return "error: " + read.error();
    return toJsonText(read.value(), JsonStyle::everyMember());
}

} // namespace punto::record_samples
