/*
 * Tests TableInfo as a record: its defaults, decoding from partial JSON and the trip through
 * engine-style text. IsTableDisband and IsTableAutoExtend are absent from engine-style text but
 * present in the default wire style, so a value set in them is lost on the engine trip.
 */
#include "client/foundation/RecordJson.h"
#include "client/foundation/TableInfo.h"

#include <gtest/gtest.h>

namespace punto {
namespace {

TEST(TableInfo, DefaultsOfANewTable)
{
    TableInfo table;
    EXPECT_EQ(table.HandId, 1);
    EXPECT_EQ(table.GameCardCount, 2);
    EXPECT_EQ(table.MaxPlayer, 0);
    EXPECT_EQ(table.Cap, 0);
    EXPECT_FALSE(table.IsTableDisband);
    EXPECT_FALSE(table.LobbyName.has_value());
}

TEST(TableInfo, DecodedWithoutHandIdAndGameCardCountHasOneAndTwo)
{
    auto read = fromJsonText<TableInfo>(
        R"({"LobbyName":"Master","TableId":"t7","MaxPlayer":7,"MinBlind":1000,"MaxBlind":500000,"Cap":2.5,"IsTableDisband":true})");
    ASSERT_TRUE(read.ok()) << read.error();
    // Neither member is in the text, so the values are those of a new table and not 0.
    EXPECT_EQ(read.value().HandId, 1);
    EXPECT_EQ(read.value().GameCardCount, 2);
    EXPECT_EQ(read.value().LobbyName, "Master");
    EXPECT_EQ(read.value().MaxPlayer, 7);
    EXPECT_EQ(read.value().MaxBlind, 500'000);
    // 2.5 has an exact binary form, so an equality check holds whatever the floating-point width.
    EXPECT_EQ(read.value().Cap, 2.5L);
    EXPECT_TRUE(read.value().IsTableDisband);
    EXPECT_FALSE(read.value().RoomName.has_value());
}

TEST(TableInfo, EngineStyleTextLeavesOutTheTwoPropertiesAndWritesCapAsANumber)
{
    TableInfo table;
    table.RoomName = "1700000000000";
    table.Cap = 12.75L;
    table.IsTableDisband = true;
    table.IsTableAutoExtend = true;
    Json engine = Json::parse(toEngineJsonText(table));
    // Counts the members that the engine style writes, without the two properties; a field added
    // to the record changes this number.
    EXPECT_EQ(engine.size(), 30u);
    EXPECT_FALSE(engine.contains("IsTableDisband"));
    EXPECT_FALSE(engine.contains("IsTableAutoExtend"));
    EXPECT_EQ(engine["Cap"], 12.75);
    EXPECT_EQ(engine["RoomName"], "1700000000000");
    EXPECT_EQ(engine["LobbyName"], "");
    EXPECT_EQ(engine["HandId"], 1);

    Json wire = toJson(table);
    EXPECT_EQ(wire["IsTableDisband"], true);
    EXPECT_EQ(wire["IsTableAutoExtend"], true);
}

TEST(TableInfo, EngineStyleTextReadsBackWithThePropertiesAtTheirDefaults)
{
    TableInfo table;
    table.LobbyName = "Rookie";
    table.PlayerTTL = 60000;
    table.TableLife = 3.5;
    table.IsTableAutoExtend = true;
    auto read = fromJsonText<TableInfo>(toEngineJsonText(table));
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().LobbyName, "Rookie");
    EXPECT_EQ(read.value().PlayerTTL, 60000);
    EXPECT_EQ(read.value().TableLife, 3.5);
    // It was set to true before writing, but the engine-style text does not carry it, so the
    // default returns.
    EXPECT_FALSE(read.value().IsTableAutoExtend);
    // The engine writes "" for a text it never had; reading it back gives the empty text.
    EXPECT_EQ(read.value().Plugin, NullableText(""));
}

} // namespace
} // namespace punto
