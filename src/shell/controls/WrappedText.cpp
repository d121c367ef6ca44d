/*
 * Paints a paragraph that wraps to the width it is given and reports a height that follows that
 * width. reshow turns text_ into shown_, cut to the line limit's worth and with control characters
 * made visible, whenever the text or the limit changes. lines() lays shown_ out with QTextLayout
 * at a given width and returns each line's text, eliding the last allowed line. lineCount caches
 * the count for one width in mutable fields, which setText and setMaximumLines reset, and
 * heightForWidth builds on it. paintEvent lays the text out again at the widget's own width.
 */
#include "shell/controls/WrappedText.hpp"

#include "shell/anim/Presence.hpp"
#include "shell/theme/ShownText.hpp"
#include "shell/theme/TextDirection.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace vesk {

WrappedText::WrappedText(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), text_(text), font_(font), color_(color) {
    // shown_ must be ready before anything measures, since sizeHint, lines and paintEvent all read
    // it rather than text_.
    reshow();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Not Fixed: that would hold it to the one line of its size hint.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Lets a layout ask heightForWidth with the width it offers, so a narrower frame is given room
    // for more lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappedText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    reshow();
    // Forgets the cached count: lineCount must measure again even at an unchanged width, because
    // the text behind it changed.
    measuredWidth_ = -1;
    updateGeometry();
    update();
}

void WrappedText::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void WrappedText::setMaximumLines(int lines) {
    // A negative limit is taken as 0, meaning no limit.
    maximumLines_ = std::max(0, lines);
    reshow();
    measuredWidth_ = -1;
    updateGeometry();
    update();
}

void WrappedText::reshow() {
    // Cut runs before visible, so the limit counts characters as written; with maximumLines_ 3, at
    // most 900 UTF-16 units are kept.
    shown_ = ShownText::visible(maximumLines_ > 0 ? ShownText::cut(text_, maximumLines_) : text_);
}

QStringList WrappedText::lines(int width) const {
    QString laidOut = shown_;
    // QTextLayout does not break on '\n', but U+2028 forces a line break; the replacement is one
    // unit for one, so indices still match shown_.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList shown;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Kept at least 1, so a zero or negative width is never passed on.
        line.setLineWidth(std::max(1, width));
        // With maximumLines_ 2 and one line already taken, this line is the last one and takes
        // everything that remains.
        if (maximumLines_ > 0 && shown.size() + 1 == maximumLines_) {
            // The last line takes the rest of the text, cut short.
            const QString rest = shown_.mid(line.textStart()).simplified();
            shown << QFontMetricsF(font_).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        shown << laidOut.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
    }
    layout.endLayout();
    // Empty text still gives one empty line, so lineCount is at least 1 and the height is one line
    // high.
    if (shown.isEmpty()) shown << QString();
    return shown;
}

int WrappedText::lineCount(int width) const {
    if (width != measuredWidth_) {
        measuredWidth_ = width;
        measuredLines_ = static_cast<int>(lines(width).size());
    }
    return measuredLines_;
}

int WrappedText::heightForWidth(int width) const {
    const QFontMetricsF metrics(font_);
    const int count = lineCount(width);
    // For example, a height of 14 and a leading of 1 over 3 lines gives 14·3 + 1·2 = 44.
    return static_cast<int>(std::ceil(metrics.height() * count + metrics.leading() * (count - 1)));
}

QSize WrappedText::sizeHint() const {
    // As wide as one line would be; a narrower layout wraps it.
    const QFontMetricsF metrics(font_);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(shown_))),
            static_cast<int>(std::ceil(metrics.height()))};
}

QSize WrappedText::minimumSizeHint() const {
    // A minimum width of 0 lets a layout narrow it as far as it likes; the text then wraps.
    return {0, static_cast<int>(std::ceil(QFontMetricsF(font_).height()))};
}

void WrappedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Presence::apply(painter, this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font_);
    painter.setPen(color_);
    const QFontMetricsF metrics(font_);
    // The whole paragraph starts where its own direction does.
    const int flags = TextDirection::drawFlags(shown_, Qt::AlignLeft | Qt::AlignTop);
    // The paragraph's direction is used for every line, so a line that starts with a word in
    // another script stays on the paragraph's side.
    const bool rightToLeft = shown_.isRightToLeft();
    double top = 0;
    for (const QString& line : lines(width())) {
        painter.drawText(QRectF(0, top, width(), metrics.height()), flags,
                         ShownText::isolated(line, rightToLeft));
        top += metrics.height() + metrics.leading();
    }
}

} // namespace vesk
