/*
 * Covers text as players and translators write it: accents, emoji, broken bytes, other alphabets,
 * numbers and patterns with placeholders. Limits and clean-up work on whole characters, while
 * number parsing and formatting take a text entirely or not at all.
 */
#include "engine/core/Text.h"

#include "engine/core/Format.h"

#include <gtest/gtest.h>

namespace drennholt {
namespace {

TEST(Text, LimitsNeverCutACharacterOrPartItFromItsAccent) {
    // Four elements: a, e with a combining accent, an emoji, z. In UTF-8 they take 1, 3, 4 and 1
    // bytes, in UTF-16 1, 2, 2 and 1 units.
    const std::string text = "ae\u0301\U0001F600z";
    EXPECT_EQ(TextElements(text).size(), 4u);
    EXPECT_EQ(LimitToElements(text, 2), "ae\u0301");
    // Three bytes would hold a, e and half of the accent, so the whole element goes.
    EXPECT_EQ(LimitToBytes(text, 3), "a");
    // The emoji would end at byte 8, so the text stops after 4.
    EXPECT_EQ(LimitToBytes(text, 7), "ae\u0301");
    EXPECT_EQ(LimitToUtf16Units(text, 4), "ae\u0301");
    EXPECT_EQ(LimitToUtf16Units(text, 5), "ae\u0301\U0001F600");
}

TEST(Text, DropsWhatIsNotUtf8) {
    // A stray byte, an overlong slash, a surrogate, and a character cut short.
    const std::string broken = "w\xff"
                               "x\xc0\xaf"
                               "y\xed\xa0\x80"
                               "z\xe2\x82";
    EXPECT_FALSE(IsValidUtf8(broken));
    EXPECT_EQ(DropInvalidUtf8(broken), "wxyz");
    EXPECT_EQ(ToUpper(broken), "WXYZ");
    // A surrogate and a number just past the last code point, 0x10FFFF, cannot be encoded and are
    // left out.
    EXPECT_EQ(EncodeUtf8(std::u32string{'a', 0xd800, 0x110000}), "a");
}

TEST(Text, CasingAndClassesKnowMoreThanEnglish) {
    EXPECT_EQ(ToUpper("bilgi", "tr"), "BİLGİ");
    // An unknown language gets the general rule, without the dotted capital of Turkish.
    EXPECT_EQ(ToUpper("bilgi", "xx-YY"), "BILGI");
    EXPECT_TRUE(EqualsIgnoreCase("ÑANDÚ", "ñandú"));
    EXPECT_TRUE(EqualsIgnoreCase("Daily_Sell", "dAILY_sELL"));
    EXPECT_TRUE(EqualsIgnoreCase("Straße", "STRASSE"));
    EXPECT_FALSE(EqualsIgnoreCase("daily", "daily_"));
    // These brackets differ by 0x20, just as a letter's two cases do, so flipping that bit for any
    // character would wrongly match them.
    EXPECT_FALSE(EqualsIgnoreCase("a[", "A{"));
    EXPECT_EQ(Trim("\u00a0 a b\t\n"), "a b");
    EXPECT_EQ(ClassOf(U'ж'), CharacterClass::Letter);
    EXPECT_EQ(ClassOf(U'\u0301'), CharacterClass::Mark);
    EXPECT_EQ(ClassOf(U'٣'), CharacterClass::DecimalDigit);
    EXPECT_EQ(ClassOf(U'\u20dd'), CharacterClass::Other) << "an enclosing mark";
}

TEST(Text, NumbersMustBeWholeTextsAndInRange) {
    EXPECT_EQ(ParseInteger("-12"), -12);
    EXPECT_EQ(ParseReal("+1.5e1"), 15);
    // The last text is one more than INT64_MAX.
    for (const char* text : {"", "1x", " 1", "+-1", "1.5", "9223372036854775808"})
        EXPECT_FALSE(ParseInteger(text)) << text;
    for (const char* text : {"nan", "inf", "1e999"})
        EXPECT_FALSE(ParseReal(text)) << text;
}

TEST(Format, FillsPlaceholdersByNumberOrName) {
    // The zeros set a least number of digits: 7 is padded to 07, but 120 is not cut.
    EXPECT_EQ(Format("LVL {0:00} of {1:00}, {2} {{ok}}", {7, 120, "CXP"}), "LVL 07 of 120, CXP {ok}");
    EXPECT_EQ(Format("{0:00} {1:00.0} {2}", {-3, 2.26, 0.1f}), "-03 02.3 0.1");
    EXPECT_EQ(Format("{sold} / {quota}", {{"quota", 130}, {"sold", 40}}), "40 / 130");
    EXPECT_EQ(Format("{0:0.0}", {1.5}, "es"), "1,5");
    EXPECT_EQ(Format("{0}", {"{1}"}), "{1}") << "an argument is not a pattern";
}

TEST(Format, AMalformedPatternIsShownAsItStands) {
    // With one argument only number 0 exists, so {1} fails too. In the last pattern the doubled
    // brace is a literal, which leaves the closing one without a partner.
    for (const char* pattern :
         {"{", "}", "{0", "{}", "{1}", "{-1}", "{0:x}", "{0:}", "{who}", "{0}}", "{{0}"}) {
        EXPECT_FALSE(TryFormat(pattern, {5})) << pattern;
        EXPECT_EQ(Format(pattern, {5}), pattern);
    }
}

} // namespace
} // namespace drennholt
