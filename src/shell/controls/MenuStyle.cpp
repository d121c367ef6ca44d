/*
 * A proxy over the Fusion style that themes menus. It makes menus scroll, sets their margins and
 * frame, and paints the panel, the frame and every item row itself. sizeFromContents and drawItem
 * share the layout constants and titleFlags, so a row is measured the way its title is later
 * drawn. drawControl looks up the QAction under a row's centre so that drawItem can ask ThemedMenu
 * whether the entry is dangerous and which symbol it carries.
 */
#include "shell/controls/MenuStyle.hpp"

#include "shell/controls/ThemedMenu.hpp"
#include "shell/theme/ShownText.hpp"
#include "shell/theme/Symbols.hpp"
#include "shell/theme/Theme.hpp"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace vesk {
namespace {

constexpr int panelMargin = 4;
constexpr int markLeft = 6;   // where a check or an entry's symbol starts
constexpr int markSize = 14;  // the square it is drawn in
constexpr int titleLeft = 26; // where titles start
constexpr int arrowZone = 22; // room for a submenu's arrow
constexpr int endPadding = 14;
constexpr double rowRadius = 5;
// Wider titles (a list's long name) end with an ellipsis.
constexpr int maximumTitleWidth = 280;

QPainterPath rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A task's title or a list's name, drawn as the user's text is.
QString visibleTitle(const QStyleOptionMenuItem& item) {
    // Only the text before the first tab is measured and drawn, so a shortcut after a tab never
    // appears.
    return ShownText::visible(ShownText::cut(item.text.section('\t', 0, 0)));
}

// Measuring and drawing both use these flags, so a mnemonic's ampersand is handled the same way in
// both.
constexpr int titleFlags = Qt::TextShowMnemonic | Qt::TextSingleLine;

// The points are fractions of the box. In the 14-pixel mark they fall at (2.52, 7.7), (5.88,
// 10.92) and (11.76, 3.64) from its top-left corner.
void drawCheck(QPainter& painter, const QRectF& box, const QColor& color) {
    QPainterPath check;
    check.moveTo(box.left() + box.width() * 0.18, box.top() + box.height() * 0.55);
    check.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.78);
    check.lineTo(box.left() + box.width() * 0.84, box.top() + box.height() * 0.26);
    painter.setPen(QPen(color, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
}

// Draws a right-pointing chevron 3.5 pixels wide and 8 high, with its point at `tip`.
void drawArrow(QPainter& painter, const QPointF& tip, const QColor& color) {
    QPainterPath chevron;
    chevron.moveTo(tip.x() - 3.5, tip.y() - 4);
    chevron.lineTo(tip.x(), tip.y());
    chevron.lineTo(tip.x() - 3.5, tip.y() + 4);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
}

void drawItem(QPainter& painter, const QStyleOptionMenuItem& item, const QAction* action) {
    const QRectF row = item.rect;
    // A separator is a 1-pixel line across the row's middle, inset by 8 pixels on each side.
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        const double y = row.center().y();
        painter.fillRect(QRectF(row.left() + 8, y - 0.5, row.width() - 16, 1), Theme::hairline());
        return;
    }
    const bool enabled = item.state & QStyle::State_Enabled;
    // Only an enabled, selected row gets the highlight; a disabled row under the pointer stays
    // plain.
    if (enabled && (item.state & QStyle::State_Selected)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::surfaceHi());
        painter.drawPath(rounded(row, rowRadius));
    }
    const bool danger = action && ThemedMenu::isDanger(*action);
    // Disabled wins over danger, and danger wins over the normal text colour.
    const QColor color = !enabled ? Theme::text3() : danger ? Theme::danger() : Theme::text();

    const QRectF mark(row.left() + markLeft, row.center().y() - markSize / 2.0, markSize, markSize);
    const QString symbol = action ? ThemedMenu::symbolOf(*action) : QString();
    // A checked item shows the check before any symbol. A "checkmark" symbol draws the same check,
    // and any other symbol is drawn at size 11 in the secondary colour.
    if (item.checkType != QStyleOptionMenuItem::NotCheckable && item.checked)
        drawCheck(painter, mark, color);
    else if (symbol == QLatin1String("checkmark"))
        drawCheck(painter, mark, color);
    else if (!symbol.isEmpty())
        Symbols::draw(painter, mark, symbol.toStdString(), 11, enabled ? Theme::text2() : Theme::text3());

    const double right = item.menuItemType == QStyleOptionMenuItem::SubMenu ? arrowZone : endPadding;
    // In a 200-pixel submenu row the title gets 200 - 26 - 22 = 152 pixels; in a plain row it gets
    // 200 - 26 - 14 = 160.
    const QRectF title(row.left() + titleLeft, row.top(), row.width() - titleLeft - right, row.height());
    painter.setFont(item.font);
    painter.setPen(color);
    // Eliding with TextShowMnemonic keeps a mnemonic's ampersand out of the measured width.
    const QString shown = QFontMetricsF(item.font).elidedText(visibleTitle(item), Qt::ElideRight,
                                                              title.width(), Qt::TextShowMnemonic);
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | titleFlags, ShownText::isolated(shown));

    // The arrow's point sits 10 pixels in from the row's right edge, inside the room that
    // arrowZone reserves.
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu)
        drawArrow(painter, QPointF(row.right() - 10, row.center().y()),
                  enabled ? Theme::text2() : Theme::text3());
}

} // namespace

MenuStyle::MenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

MenuStyle& MenuStyle::shared() {
    // Dies with the application object, before the toolkit's own teardown.
    static QPointer<MenuStyle> style;
    // Once the application object has deleted the style, the QPointer reads null and a new style
    // is made.
    if (!style) {
        style = new MenuStyle;
        style->setParent(qApp);
    }
    return *style;
}

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    // Without it a long menu (two hundred lists) spreads into columns as wide as the screen.
    if (hint == SH_Menu_Scrollable) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int MenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    // The panel's 1-pixel frame is painted by PE_FrameMenu. Submenus open without overlapping
    // their parent.
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return panelMargin;
    case PM_SubMenuOverlap:
        return 0;
    case PM_MenuDesktopFrameWidth:
        // The toolkit grows a scrolled menu that is shorter than its screen towards the
        // screen's top, over the panel; a frame as high as the screen keeps a shown menu
        // where it was put.
        if (const auto* menu = dynamic_cast<const ThemedMenu*>(widget); menu && menu->isVisible())
            return menu->screen()->geometry().height();
        // A hidden menu, or any widget that is not a ThemedMenu, gets the base style's frame
        // width.
        [[fallthrough]];
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Everything but a menu item is sized by the base style.
    if (type != CT_MenuItem || !item) return QProxyStyle::sizeFromContents(type, option, size, widget);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) return {size.width(), separatorHeight};
    const int title =
        std::min(QFontMetrics(item->font).size(titleFlags, visibleTitle(*item)).width(), maximumTitleWidth);
    const int right = item->menuItemType == QStyleOptionMenuItem::SubMenu ? arrowZone : endPadding;
    return {titleLeft + title + right, rowHeight};
}

void MenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    // The half-pixel inset puts the antialiased 1-pixel outline on pixel centres, so it stays
    // sharp.
    const QRectF outline = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (element) {
    case PE_PanelMenu:
        // The surface's tint laid over the tarnel's black, as the panel's own surfaces are.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::tarnel());
        painter->drawPath(rounded(outline, cornerRadius));
        // The surface colour is painted over the fill just drawn.
        painter->setBrush(Theme::surface());
        painter->drawPath(rounded(outline, cornerRadius));
        painter->restore();
        return;
    case PE_FrameMenu:
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Theme::hairline(), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(rounded(outline, cornerRadius));
        painter->restore();
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuEmptyArea) return; // the panel is already filled
    if (element != CE_MenuItem || !item) return QProxyStyle::drawControl(element, option, painter, widget);
    const auto* menu = qobject_cast<const QMenu*>(widget);
    // The action is found at the row's centre. With no QMenu widget there is no action, so the row
    // shows neither a danger colour nor a symbol.
    const QAction* action = menu ? menu->actionAt(item->rect.center()) : nullptr;
    // Saving and restoring the painter keeps the antialiasing hint from leaking into the caller's
    // later drawing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    drawItem(*painter, *item, action);
    painter->restore();
}

} // namespace vesk
