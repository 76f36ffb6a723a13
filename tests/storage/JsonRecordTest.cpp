/*
 * Checks how records declared with ENGINE_JSON_RECORD turn into JSON text and back. The sample
 * types nest two levels of records around a small wrapper with its own conversions, so one round
 * trip passes through both the macro and hand-written code.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/JsonRecord.h"

namespace records {

template <class T>
struct Stored {
    T value{};
};
// The JSON library finds this pair by argument-dependent lookup, so both must stay in the
// namespace of Stored.
template <class T>
void to_json(engine::OrderedJson& j, const Stored<T>& s) {
    j = engine::OrderedJson{{"value", s.value}};
}
template <class T>
void from_json(const engine::OrderedJson& j, Stored<T>& s) {
    // An absent "value" leaves the initial value alone; one of the wrong type makes get_to throw.
    if (auto it = j.find("value"); it != j.end()) it->get_to(s.value);
}

// Declared out of alphabetical order on purpose: the text must follow the declaration.
struct GameData {
    Stored<int> Level{1};
    Stored<int> Coins{0};
};
ENGINE_JSON_RECORD(GameData, Level, Coins)

struct SettingsData {
    Stored<bool> SoundEnabled{true};
    Stored<bool> VibrationEnabled{true};
};
ENGINE_JSON_RECORD(SettingsData, SoundEnabled, VibrationEnabled)

struct Record {
    GameData Game;
    SettingsData Settings;
};
ENGINE_JSON_RECORD(Record, Game, Settings)

}  // namespace records

namespace {

TEST(JsonRecordTest, WritesCompactTextWithMembersInDeclaredOrder) {
    records::Record record;
    EXPECT_EQ(
        engine::WriteRecord(record),
        R"({"Game":{"Level":{"value":1},"Coins":{"value":0}},"Settings":{"SoundEnabled":{"value":true},"VibrationEnabled":{"value":true}}})");
    // Differs from the initial 1, so a read that dropped the member would be noticed.
    record.Game.Level.value = 12;
    auto back = engine::ReadRecord<records::Record>(engine::WriteRecord(record));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Game.Level.value, 12);
}

TEST(JsonRecordTest, MissingMembersKeepTheirInitialValuesAndBadTextIsRefused) {
    // Level and Settings are absent and keep their defaults, Coins becomes 40, and the unknown
    // "Extra" is ignored.
    auto partial = engine::ReadRecord<records::Record>(R"({"Game":{"Coins":{"value":40}},"Extra":1})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->Game.Level.value, 1);
    EXPECT_EQ(partial->Game.Coins.value, 40);
    EXPECT_TRUE(partial->Settings.VibrationEnabled.value);

    // In turn: no text, cut-off text, an array at the top, a string for an int, and a number for a
    // nested record. Each must also fill in the error.
    for (const char* bad : {"", "{\"Game\":", "[1,2]", R"({"Game":{"Level":{"value":"ten"}}})", R"({"Game":7})"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(engine::ReadRecord<records::Record>(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
