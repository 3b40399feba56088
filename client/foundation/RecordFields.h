#pragma once

#include "client/foundation/NullableText.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace punto {

// How a member of a record is declared. Both kinds travel in the JSON form of a record;
// the engine-style writer (see RecordJson.h) leaves properties out, which is why the
// distinction is kept.
enum class MemberKind {
    PlainField,
    Property,
};

// One entry of a record's member list: the JSON key (the member's name, exactly) and where
// the value lives.
template<typename Record, typename Value>
struct RecordMember {
    using RecordType = Record;
    using ValueType = Value;

    std::string_view name;
    Value Record::*pointer;
    MemberKind kind;
};

// Base of every RecordFields specialisation; gives the declarations their two words.
template<typename Record>
struct RecordDeclaration {
    template<typename Value>
    static constexpr RecordMember<Record, Value> field(std::string_view name, Value Record::*pointer)
    {
        return { name, pointer, MemberKind::PlainField };
    }

    template<typename Value>
    static constexpr RecordMember<Record, Value> property(std::string_view name, Value Record::*pointer)
    {
        return { name, pointer, MemberKind::Property };
    }
};

// The member list of a record, declared once next to the record:
//
//     template<> struct RecordFields<BetModel> : RecordDeclaration<BetModel> {
//         static constexpr std::string_view name = "BetModel";
//         static constexpr std::tuple members {
//             field("UserId", &BetModel::UserId),
//             field("BetOn", &BetModel::BetOn),
//             property("Amount", &BetModel::Amount),
//         };
//     };
//
// The JSON reader and writers, CopyTo and the tests all walk this list, so a record needs
// nothing else to travel. Declaration order is the order the writers emit.
template<typename Record>
struct RecordFields;

template<typename T>
concept DeclaredRecord = std::is_class_v<T> && requires {
    { RecordFields<T>::name } -> std::convertible_to<std::string_view>;
    RecordFields<T>::members;
};

// Calls visit(member) for every entry of the record's list, in declaration order.
template<DeclaredRecord Record, typename Visitor>
constexpr void forEachMember(Visitor&& visit)
{
    std::apply([&](const auto&... member) { (visit(member), ...); }, RecordFields<Record>::members);
}

template<DeclaredRecord Record>
constexpr std::size_t memberCount()
{
    return std::tuple_size_v<std::remove_cvref_t<decltype(RecordFields<Record>::members)>>;
}

} // namespace punto
