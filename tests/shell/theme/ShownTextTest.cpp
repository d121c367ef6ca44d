/*
 * Tests how ShownText readies arbitrary text for display: control characters become visible
 * symbols, bidirectional marks are held inside one isolate, and long text is cut to whole lines of
 * `charactersPerLine` without splitting a character.
 */
#include "shell/theme/ShownText.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// The Unicode isolate and override marks the isolation test builds its inputs from.
constexpr char16_t lri = 0x2066, rli = 0x2067, pdi = 0x2069, rlo = 0x202E;

TEST(ShownTextTest, ControlCharactersShowAsSymbolsAndTabsAndBreaksStay) {
    // The length 15 is passed because the embedded NUL would otherwise end the string early. Tab,
    // newline and carriage return are kept, other controls become their picture symbols, and 0x85
    // is dropped.
    EXPECT_EQ(ShownText::visible(QString::fromUtf16(u"a\u0007b\tc\nd\re\u007Ff\u0085g\u0000h", 15)),
              QString::fromUtf16(u"a\u2407b\tc\nd\re\u2421fg\u2400h"));
}

TEST(ShownTextTest, AnOverrideEndsWithItsRunAndAStrayCloseCannotEndTheRunEarly) {
    const QString overridden = QString(QChar(rlo)) + "abc";
    EXPECT_EQ(ShownText::isolated(overridden), QChar(lri) + overridden + QChar(pdi));
    // A closing mark that opens nothing is left out; a matched pair stays.
    const QString stray = QString("a") + QChar(pdi) + QChar(rlo) + "b" + QChar(lri) + "c" + QChar(pdi);
    // The leading pdi closes nothing and is dropped. The lri…pdi pair inside stays, and the outer
    // pdi closes the whole run.
    EXPECT_EQ(ShownText::isolated(stray),
              QChar(lri) + QString("a") + QChar(rlo) + "b" + QChar(lri) + "c" + QChar(pdi) + QChar(pdi));
    // The isolate's opening mark depends on the text: this one opens with rli, not lri.
    EXPECT_EQ(ShownText::isolated(QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD abc")).front(), QChar(rli));
}

TEST(ShownTextTest, ALongTextIsCutToItsLinesWorthWithoutSplittingACharacter) {
    const QString longText(5000, 'w');
    EXPECT_EQ(ShownText::cut(longText).size(), ShownText::charactersPerLine);
    EXPECT_EQ(ShownText::cut(longText, 2).size(), 2 * ShownText::charactersPerLine);
    EXPECT_EQ(ShownText::cut("short"), "short");
    // An emoji (two UTF-16 units) across the cut is left out whole.
    const QString emojis =
        QString(ShownText::charactersPerLine - 1, 'w') + QString::fromUtf16(u"\U0001F600x");
    // Here the cut falls between the emoji's two units, so the result is charactersPerLine - 1
    // characters long.
    EXPECT_EQ(ShownText::cut(emojis), QString(ShownText::charactersPerLine - 1, 'w'));
}

} // namespace
} // namespace vesk
