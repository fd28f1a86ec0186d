/*
 * These tests pass names through the validator at each place it is used: directly, when saving and
 * loading, when showing a label and while a field is edited. Cleaning comes first and judging
 * second, so the length limits and the blocked words apply to the cleaned text. The saved name and
 * the flag that one was chosen live in the preferences and are checked across a restart.
 */
#include "game/profile/PlayerNameValidator.h"

#include "engine/ui/Label.h"
#include "game/profile/CharacterLimit.h"
#include "game/profile/ProfileKeys.h"
#include "platform/preferences/Preferences.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using Names = PlayerNameValidator;
using PlayerNameValidatorTest = DeviceTest;

// Four letters are the least and sixteen the most. In the row with nested brackets the inner tag
// goes, the stray brackets are dropped and the text between them stays. One literal is split in
// two because the b after \xc3 would otherwise be read as another hex digit.
TEST_F(PlayerNameValidatorTest, CleansAndJudges) {
    const struct {
        const char* raw;
        const char* cleaned;
        bool valid;
    } cases[] = {
        {"", "", false},
        {"  Ann  ", "Ann", false},
        {"Anna", "Anna", true},
        {"<b>Bob</b>by", "Bobby", true},
        {"a<<b>bc>d <e", "abcd e", true},
        {"Ann\tMarie\n", "AnnMarie", true},
        {"a ! b\u00a0\u3000c", "a b c", true},
        {"O'Neil-Jr._2", "O'Neil-Jr._2", true},
        {"Işık Дима", "Işık Дима", true},
        {"Bo\xff\xc3"
         "b😀𝐁\u202e",
         "Bob", false},
        {"abcdefghijklmnopqrst", "abcdefghijklmnop", true},
        // An accent is part of its letter, at both limits.
        {"Zoe\u0308", "Zoe\u0308", false},
        {"abcdefghijklmnoe\u0301x", "abcdefghijklmnoe\u0301", true},
        // Blocked words, however they are dressed.
        {"5h1t happens", "5h1t happens", false},
        {"F.u-C k", "F.u-C k", false},
        {"slu\u0308t", "slu\u0308t", false},
        {"XbastardX", "XbastardX", false},
        {"oh FUK", "oh FUK", false},
        {"fukushima", "fukushima", true},
        {"Scunthorpe", "Scunthorpe", true},
    };
    for (const auto& [raw, expected, valid] : cases) {
        // The old content must be overwritten even when the name is refused.
        std::string cleaned = "stale";
        EXPECT_EQ(Names::TryValidate(raw, cleaned), valid) << raw;
        EXPECT_EQ(cleaned, expected);
    }
}

TEST_F(PlayerNameValidatorTest, OnlyAValidNameIsSavedOrTrustedWhenLoaded) {
    std::string name;
    EXPECT_TRUE(Names::TrySave(" <i>Marta</i> ", name));
    EXPECT_FALSE(Names::TrySave("no", name));
    device->Run(1.6);
    EXPECT_FALSE(Prefs().HasUnsavedChanges());
    Restart();
    EXPECT_EQ(Names::GetSavedDisplayName("Player"), "Marta");
    EXPECT_EQ(Prefs().GetInt(kChosenNamePrefKey), 1);

    // Written past the validator, so loading has to judge the stored name again.
    Prefs().SetString(kPlayerNamePrefKey, "b1tch");
    EXPECT_EQ(Names::GetSavedDisplayName("Player"), "Player");

    Names::ClearSavedName();
    // The key stays after clearing; had it been removed, the default given here would come back.
    EXPECT_EQ(Prefs().GetString(kPlayerNamePrefKey, "missing"), "");
    EXPECT_EQ(Prefs().GetInt(kChosenNamePrefKey), 0);
}

TEST_F(PlayerNameValidatorTest, ALabelShowsAValidNameOrTheFallbackAndNeverMarkup) {
    Label& label = World().Create("Name").Add<Label>();
    label.richText = true;
    Names::ApplyToText(&label, "<size=900>Marta", "Player");
    EXPECT_EQ(label.Text(), "Marta");
    EXPECT_FALSE(label.richText);
    Names::ApplyToText(&label, "<b>Al</b>", "Player");
    EXPECT_EQ(label.Text(), "Player");
    Names::ApplyToText(nullptr, "Marta", "Player");
}

TEST_F(PlayerNameValidatorTest, AFieldIsCleanedAsItChangesWithoutASecondNotification) {
    SceneObject& object = World().Create("Field");
    InputField& field = object.Add<InputField>();
    object.Add<CharacterLimit>(field);
    device->RunFrames();
    int changes = 0;
    field.valueChanged.Connect(this, [&](const std::string&) { ++changes; });

    field.SetText("Zoë !B ");
    EXPECT_EQ(field.Text(), "Zoë B");
    // The caret counts bytes: ë takes two in UTF-8, so after these five characters it stands at 6.
    EXPECT_EQ(field.Caret(), field.Text().size());
    // The cleaning rewrites the text inside the change, and listeners still hear of one change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field.characterLimit, 16);
}

} // namespace
} // namespace drennholt
