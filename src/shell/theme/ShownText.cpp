/*
 * Turns text the user wrote into what the panel draws, each function on its own. cut bounds the
 * length to a number of lines' worth, visible swaps C0 control characters for their symbols and
 * drops C1 ones, and isolated wraps a line in a directional isolate. WrappedText calls cut before
 * visible, and isolated on each line as it draws.
 */
#include "shell/theme/ShownText.hpp"

#include <algorithm>

namespace vesk::ShownText {

namespace {

constexpr char16_t lineBreaks[] = {u'\t', u'\n', u'\r'};
constexpr char16_t controlPictures = 0x2400; // ␀ … ␟
constexpr char16_t deletePicture = 0x2421;   // ␡
constexpr char16_t leftToRightIsolate = 0x2066;
constexpr char16_t rightToLeftIsolate = 0x2067;
constexpr char16_t firstStrongIsolate = 0x2068;
constexpr char16_t popDirectionalIsolate = 0x2069;

// Tab, LF and CR are passed through visible unchanged.
bool keptAsIs(char16_t c) {
    for (const char16_t kept : lineBreaks)
        if (c == kept) return true;
    return false;
}

} // namespace

QString cut(const QString& text, int lines) {
    // At least one line's worth: 0 or a negative count still keeps 300 units.
    const qsizetype most = static_cast<qsizetype>(charactersPerLine) * std::max(1, lines);
    if (text.size() <= most) return text;
    // Never half of a surrogate pair.
    const qsizetype end = text.at(most - 1).isHighSurrogate() ? most - 1 : most;
    return text.left(end);
}

QString visible(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && !keptAsIs(u))
            shown += QChar(controlPictures + u);
        else if (u == 0x7F)
            shown += QChar(deletePicture);
        else if (u < 0x80 || u > 0x9F)
            shown += c;
    }
    return shown;
}

QString isolated(const QString& text) {
    return isolated(text, text.isRightToLeft());
}

QString isolated(const QString& text, bool rightToLeft) {
    QString shown;
    shown.reserve(text.size() + 2);
    shown += QChar(rightToLeft ? rightToLeftIsolate : leftToRightIsolate);
    int open = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Counts the isolates the text opens itself, so that only pops matching them are kept.
        if (u == leftToRightIsolate || u == rightToLeftIsolate || u == firstStrongIsolate) ++open;
        if (u == popDirectionalIsolate) {
            // An unmatched pop is skipped.
            if (open == 0) continue;
            --open;
        }
        shown += c;
    }
    // The run's own closing mark ends whatever the text left open inside it.
    shown += QChar(popDirectionalIsolate);
    return shown;
}

} // namespace vesk::ShownText
