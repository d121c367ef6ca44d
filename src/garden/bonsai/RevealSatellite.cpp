/*
 * Draws the growth-reveal panel and opens and closes it as the UI state changes. Three animated
 * values (size, notch shape and shadow strength) each take a start value and a callback that runs
 * as the value changes: resizeToPanel, reshape and repaint. A binding turns the reveal, the
 * expanded flag and the top height into a RevealPanel, and apply pushes that into the labels and
 * the three values. The content column keeps a fixed full size and is masked by the current
 * outline, so while it opens the panel seems cut open, not squeezed. The widget ignores the mouse,
 * and outlineChanged() runs after every reshape.
 */
#include "garden/bonsai/RevealSatellite.hpp"

#include "garden/bonsai/BonsaiSceneView.hpp"
#include "render/engine/BonsaiEngine.hpp"
#include "shell/anim/Presence.hpp"
#include "shell/anim/Transaction.hpp"
#include "shell/controls/SymbolLabel.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/state/TarnelUI.hpp"
#include "shell/theme/Fonts.hpp"
#include "shell/theme/Theme.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace vesk {

namespace {

// The notch is {24, 12} while visible and {0, 0} hidden, so the notch's shape animates between the
// two with the panel.
NotchShape shapeOf(bool visible) {
    return visible ? NotchShape{24, 12} : NotchShape{0, 0};
}

} // namespace

// The view is made without a parent because makeColumn, which uses view_, reparents it into the
// column.
RevealSatellite::RevealSatellite(TarnelUI& ui, BonsaiEngine& engine, SceneFrames& frames, QWidget* parent)
    : QWidget(parent), ui_(ui), size_(QSizeF(0, 0), [this] { resizeToPanel(); }),
      shape_(shapeOf(false), [this] { reshape(); }), shadow_(0.0, [this] { update(); }) {
    // Together with the view's passesThrough input, all clicks go to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    view_ =
        new BonsaiSceneView(engine, engine.revealCameraNode(), BonsaiSceneView::Input::passesThrough, frames);
    view_->setCornerRadius(16);
    column_ = makeColumn();
    // Fades in a moment after the panel starts to open.
    new Presence(column_, Transition::fade().animated(Animation::easeOut(0.25).delayed(0.1)));

    content_.bind(
        [this] {
            return BonsaiContent::revealPanel(ui_.reveal.get(), ui_.expanded.get(),
                                              ui_.metrics.get().topHeight);
        },
        [this](const ContentChange<BonsaiContent::RevealPanel>& change) { apply(change); });
    // Run once directly, so the widget's size and the column's mask match size_ after the
    // binding's first apply.
    resizeToPanel();
}

QWidget* RevealSatellite::makeColumn() {
    auto* column = new QWidget(this);
    // The column always has the full reveal size; only the mask shows how much of it is open.
    column->setFixedSize(static_cast<int>(BonsaiContent::revealWidth),
                         static_cast<int>(BonsaiContent::revealHeight));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(22, 14, 22, 0);
    layout->setSpacing(10);
    view_->setParent(column);
    // The margins leave the view 252 − 22 − 22 = 208 wide and 204 high, the reveal size
    // SceneFrames is told about.
    view_->setFixedHeight(204);
    layout->addWidget(view_);

    auto* counts = new QHBoxLayout;
    counts->setContentsMargins(4, 0, 4, 0);
    counts->setSpacing(8);
    grown_ =
        new TextLabel({}, Fonts::text(26, FontWeight::light, FontDesign::serif), Theme::accent(), column);
    grown_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    counts->addWidget(grown_, 0, Qt::AlignVCenter);
    auto* labels = new QVBoxLayout;
    labels->setSpacing(1);
    grownLabel_ = new TextLabel({}, Fonts::text(11.5, FontWeight::medium), Theme::text(), column);
    total_ = new TextLabel({}, Fonts::text(10.5, FontWeight::regular, FontDesign::rounded), Theme::text3(),
                           column);
    // Tabular digits keep each digit the same width, so the total does not jitter as it changes.
    total_->setTabularDigits(true);
    labels->addWidget(grownLabel_);
    labels->addWidget(total_);
    counts->addLayout(labels, 1);
    layout->addLayout(counts);

    unlocked_ = new QWidget(column);
    auto* unlocked = new QHBoxLayout(unlocked_);
    unlocked->setContentsMargins(4, 0, 4, 0);
    unlocked->setSpacing(5);
    unlocked->addWidget(new SymbolLabel("sparkles", 10, Theme::star(), unlocked_), 0, Qt::AlignVCenter);
    unlocked->addWidget(new TextLabel(QStringLiteral("New seedling unlocked"),
                                      Fonts::text(11.5, FontWeight::medium), Theme::star(), unlocked_),
                        1, Qt::AlignVCenter);
    // Hidden at first; after that its Presence fades it in and out as next.unlocked says.
    unlocked_->hide();
    new Presence(unlocked_, Transition::fade());
    layout->addWidget(unlocked_);
    layout->addStretch(1);
    return column;
}

void RevealSatellite::apply(const ContentChange<BonsaiContent::RevealPanel>& change) {
    const BonsaiContent::RevealPanel& next = change.now;
    // The texts change only while the panel is visible, so a closing panel keeps the last reveal's
    // numbers instead of going blank.
    if (next.visible) {
        grown_->setText(QString::fromStdString(next.grown));
        grownLabel_->setText(QString::fromStdString(next.grownLabel));
        total_->setText(QString::fromStdString(next.total));
    }
    Presence::of(unlocked_)->setPresent(next.unlocked);
    const auto follow = [&] {
        size_.set(QSizeF(next.width, next.height));
        shape_.set(shapeOf(next.visible));
        shadow_.set(next.visible ? 0.6 : 0.0);
    };
    // On the first delivery the column's visibility is set directly, not faded.
    if (!change.before) { // the panel starts as the state stands
        withoutAnimation(follow);
        column_->setVisible(next.visible);
    } else if (change.changed(&BonsaiContent::RevealPanel::visible)) {
        withAnimation(next.visible ? Animation::tarnelOpen : Animation::tarnelClose, follow);
    } else {
        // Other changes, such as a new top height while hidden, are applied under whatever
        // animation, if any, is already running.
        follow();
    }
    // On opening, the column's fade begins 0.1 s into the panel's growth, as its Presence was set
    // up.
    Presence::of(column_)->setPresent(next.visible);
}

// Rounds the size up and adds shadowMargin for the shadow rings; a zero width stays zero, so a
// hidden panel takes no width but keeps its height plus the margin.
void RevealSatellite::resizeToPanel() {
    const QSizeF s = size_.value();
    const int w = static_cast<int>(std::ceil(s.width())), h = static_cast<int>(std::ceil(s.height()));
    resize(w > 0 ? w + static_cast<int>(shadowMargin) : 0, h + static_cast<int>(shadowMargin));
    reshape();
}

// The outline follows size_, not the widget's rect, so the shadow margin stays outside it.
QPainterPath RevealSatellite::outline() const {
    return shape_.value().path(QRectF(QPointF(0, 0), size_.value()));
}

// The outline is in this widget's coordinates, and the mask is moved by the column's position into
// the column's coordinates.
void RevealSatellite::reshape() {
    // The content keeps its full size while the outline grows round it and shrinks away
    // from it: the outline cuts it as it cuts the black, the 3D picture included.
    column_->setMask(QRegion(outline().toFillPolygon().toPolygon()).translated(-column_->pos()));
    update();
    outlineChanged();
}

void RevealSatellite::paintEvent(QPaintEvent*) {
    const QSizeF s = size_.value();
    // Nothing is drawn while the panel is at most half a pixel wide.
    if (s.width() <= 0.5) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = this->outline();
    // A soft dark edge: outlines widening outwards, each fainter.
    const double shadow = shadow_.value();
    if (shadow > 0.001) {
        painter.setBrush(Qt::NoBrush);
        for (int ring = 1; ring <= 5; ++ring) {
            // Five rings of width 2·ring, each fainter: with shadow at 0.6, ring 1 has alpha 0.6 ×
            // 5/6 × 0.35 = 0.175 and ring 5 has 0.6 × 1/6 × 0.35 = 0.035.
            const double fade = 1.0 - ring / 6.0;
            painter.setPen(
                QPen(QColor::fromRgbF(0, 0, 0, static_cast<float>(shadow * fade * 0.35)), 2.0 * ring));
            painter.drawPath(outline);
        }
    }
    // The fill is drawn last and covers the inner half of every ring, so the shadow shows only
    // outside the outline.
    painter.fillPath(outline, Theme::tarnel());
}

} // namespace vesk
