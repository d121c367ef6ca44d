/*
 * A painted label that ignores the mouse. It keeps the raw text and a shown form cut and made
 * visible by ShownText. Normally the shown form is measured and elided to the widget's width. In
 * tabular mode, the raw text is measured and drawn through TabularText instead. Setters that can
 * change the label's size call updateGeometry as well as update.
 */
#include "shell/controls/TextLabel.hpp"

#include "shell/anim/PresencePainter.hpp"
#include "shell/theme/ShownText.hpp"
#include "shell/theme/TabularText.hpp"
#include "shell/theme/TextDirection.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace vesk {

TextLabel::TextLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), text_(text), shown_(ShownText::visible(ShownText::cut(text))), font_(font),
      color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextLabel::setText(const QString& text) {
    // Equal text returns early, sparing a layout pass and a repaint.
    if (text == text_) return;
    text_ = text;
    shown_ = ShownText::visible(ShownText::cut(text));
    updateGeometry();
    update();
}

void TextLabel::setColor(const QColor& color) {
    if (color == color_) return; // a running clock is told its colour every second
    color_ = color;
    update();
}

// There is no equality check here: every call asks for a new layout.
void TextLabel::setTextFont(const QFont& font) {
    font_ = font;
    updateGeometry();
    update();
}

void TextLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void TextLabel::setTabularDigits(bool tabular) {
    tabular_ = tabular;
    updateGeometry();
    update();
}

QSize TextLabel::sizeHint() const {
    const QFontMetricsF metrics(font_);
    // Tabular width comes from the raw text, the normal width from the shown form.
    const double width = tabular_ ? TabularText::width(font_, text_) : metrics.horizontalAdvance(shown_);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(metrics.height()))};
}

QSize TextLabel::minimumSizeHint() const {
    // Tabular text is a count or a clock: never cut it short.
    return {tabular_ ? sizeHint().width() : 0, sizeHint().height()};
}

void TextLabel::paintEvent(QPaintEvent*) {
    PresencePainter p(this, QPainter::TextAntialiasing);
    p.setFont(font_);
    p.setPen(color_);
    const QFontMetricsF metrics(font_);
    if (!tabular_) {
        // The shown form is elided to the current width, so a narrow label ends in an ellipsis.
        p.drawText(rect(), TextDirection::drawFlags(shown_, alignment_),
                   ShownText::isolated(metrics.elidedText(shown_, Qt::ElideRight, width())));
        return;
    }
    const double x = TabularText::alignedLeft(alignment_, width(), TabularText::width(font_, text_));
    // The baseline centres the line vertically. For a height of 20, a font height of 16 and an
    // ascent of 12, it sits at 2 + 12 = 14.
    TabularText::draw(p, QPointF(x, (height() - metrics.height()) / 2 + metrics.ascent()), text_);
}

} // namespace vesk
