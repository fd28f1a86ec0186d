/*
 * Checks translation with two small languages written as inline YAML: lookups, labels that follow
 * a change of language, and the choice that outlives a restart. Each test provides the service to
 * its device first, since Translate and the labels work through the current device. After a
 * restart the service has to be provided again, and it then takes up the stored choice.
 */
#include "platform/localisation/Localisation.h"

#include "engine/ui/Label.h"
#include "platform/localisation/LocalisedLabel.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

class LocalisationTest : public DeviceTest {
protected:
    static Localisation& ProvideTwoLanguages() {
        const auto language = [](const char* yaml) {
            return Language::From(DataNode::Parse(yaml, "text.yaml"));
        };
        // The Spanish entry lacks Ranks on purpose, so that looking it up has to fall back to
        // English, and Broken holds a brace that is never closed.
        return Device::Current().Provide<Localisation>(std::make_shared<Localisation>(std::vector{
            language(
                "{name: English, code: en, terms: {Quota: '{sold} of {quota}', Ranks: {intern: Intern}}}"),
            language("{name: Español, code: es, terms: {Quota: '{sold} de {quota}', Broken: 'a {b'}}")}));
    }
};

TEST_F(LocalisationTest, FallsBackToEnglishAndThenToTheTerm) {
    Localisation& localisation = ProvideTwoLanguages();
    int changes = 0;
    localisation.languageChanged.Connect(this, [&] { ++changes; });
    EXPECT_FALSE(localisation.SetLanguage("Klingon"));
    EXPECT_TRUE(localisation.SetLanguage("Español"));
    EXPECT_TRUE(localisation.SetLanguage("ES"));
    // Three calls make one change: "Klingon" is refused, "Español" matches by name, and "ES"
    // matches the code in another case but is already current.
    EXPECT_EQ(changes, 1);

    EXPECT_EQ(Translate("Quota", {{"sold", 40}, {"quota", 130}}), "40 de 130");
    EXPECT_EQ(Translate("Ranks/intern"), "Intern");
    EXPECT_EQ(Translate("Broken"), "a {b");
    EXPECT_EQ(Translate("Unwritten"), "Unwritten");
}

TEST_F(LocalisationTest, ALabelFollowsTheLanguageEvenWhileHidden) {
    Localisation& localisation = ProvideTwoLanguages();
    SceneObject& object = World().Create("Quota");
    const Label& label = object.Add<Label>();
    auto& localised = object.Add<LocalisedLabel>("Quota", LocalisedLabel::Casing::Upper);
    localised.SetParameter("quota", 130);
    localised.SetParameter("sold", 0);
    // The later value of a parameter replaces the earlier one, and the label is composed again at
    // once.
    localised.SetParameter("sold", 40);
    EXPECT_EQ(label.Text(), "40 OF 130");

    object.SetActive(false);
    localisation.SetLanguage("es");
    EXPECT_EQ(label.Text(), "40 DE 130");
}

TEST_F(LocalisationTest, RemembersTheChoiceWhileThatLanguageExists) {
    ProvideTwoLanguages().SetLanguage("es");
    Restart();
    EXPECT_EQ(ProvideTwoLanguages().CurrentLanguage().name, "Español");

    Restart();
    // The stored choice is still Spanish, but this object knows just the first language, so it has
    // to settle for English.
    const Localisation englishOnly({Service<Localisation>().Languages().front()});
    EXPECT_EQ(englishOnly.CurrentLanguage().code, "en");
}

} // namespace
} // namespace drennholt
