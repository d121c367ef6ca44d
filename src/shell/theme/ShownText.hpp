#pragma once

#include <QString>

namespace vesk::ShownText {

// What the user wrote (a title, a list name, a note) as the tarnel draws it; the text itself,
// in the model and the file, stays as written.

// A line of the panel never shows more than this many characters (at most about 500 points
// wide, in fonts of 11 points and more, the narrowest marks take 2 points): a title of a
// megabyte is cut before it is measured or laid out.
constexpr int charactersPerLine = 300;

// The first `lines` lines' worth of `text` (whole code points).
QString cut(const QString& text, int lines = 1);
// Control characters other than tab and line breaks as their visible symbols (␀, ␛, ␡); those
// of the C1 range, which have none, left out.
QString visible(const QString& text);
// `text` closed in an isolated run of its own direction (that of its first letter that has
// one): an override or embedding inside it ends with it, and cannot turn what is drawn beside
// it. A closing mark with nothing open in the text is left out, so that it cannot end the run
// early.
QString isolated(const QString& text);
// The same in the direction of the paragraph it is a line of.
QString isolated(const QString& text, bool rightToLeft);

} // namespace vesk::ShownText
