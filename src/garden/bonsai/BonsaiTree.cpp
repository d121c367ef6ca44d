/*
 * Builds the tree screen: a fixed-height card that stacks the live scene view, the caption and the
 * help panel in one grid cell, with a row of controls below it. Two bindings drive it: texts_
 * derives the caption, today's gain and the garden mark from the store and the engine's info and
 * applies them in an eased 0.3 s change, and tree_ passes the engine the seed and cube count to
 * show. The one help flag, showHelp_, decides whether the help panel or the caption is present,
 * through setHelpShown. makeCard must run before makeBottomRow, because the setHelpShown call at
 * the end of makeBottomRow reaches caption_ and help_.
 */
#include "garden/bonsai/BonsaiTree.hpp"

#include "core/store/Store.hpp"
#include "garden/bonsai/BonsaiContent.hpp"
#include "garden/bonsai/BonsaiRules.hpp"
#include "garden/bonsai/BonsaiSceneView.hpp"
#include "garden/bonsai/GardenButton.hpp"
#include "garden/garden/SeedlingProgress.hpp"
#include "render/engine/BonsaiEngine.hpp"
#include "shell/anim/Presence.hpp"
#include "shell/anim/Transaction.hpp"
#include "shell/controls/BoxLayouts.hpp"
#include "shell/controls/Chip.hpp"
#include "shell/controls/IconButton.hpp"
#include "shell/controls/RollingText.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/state/TarnelUI.hpp"
#include "shell/state/TourAnchor.hpp"
#include "shell/theme/Fonts.hpp"
#include "shell/theme/Theme.hpp"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vesk {

namespace {

// The help panel's backdrop: near-black over the tree, with the card's hairline.
class HelpPanel final : public QWidget {
  public:
    explicit HelpPanel(QWidget* parent) : QWidget(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Presence::apply(painter, this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The rectangle is inset by half a pixel so that the 1-pixel hairline sits on whole
        // pixels, and the radius shrinks by the same half so that the stroke follows the card's
        // curve.
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double r = BonsaiTree::cardRadius - 0.5;
        painter.setPen(QPen(Theme::hairline(), 1));
        // At 0.97 alpha the tree barely shows through behind the rules.
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.97f));
        painter.drawRoundedRect(bounds, r, r);
    }
};

// Takes the font by value and returns the copy with absolute letter spacing, so shared theme fonts
// are never changed.
QFont tracked(QFont font, double spacing) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// Scales the existing alpha rather than replacing it: an accent at 0.5 alpha with 0.85 gives
// 0.425.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

} // namespace

// showHelp_ is set in the initializer because makeCaption and makeHelp read it to choose their
// starting visibility.
BonsaiTree::BonsaiTree(Store& store, TarnelUI& ui, BonsaiEngine& engine, SceneFrames& frames,
                       BonsaiContent::HelpAtStart help, QWidget* parent)
    : QWidget(parent), store_(store), ui_(ui), engine_(engine),
      showHelp_(help == BonsaiContent::HelpAtStart::open) {
    auto* column = columnLayout(this, 12);
    column->addWidget(makeCard(frames));
    column->addWidget(makeBottomRow());
    // The stretch takes any spare height, so the card and the row stay at the top.
    column->addStretch(1);

    // The three texts are computed together so that one eased change applies them all; shownCount
    // feeds both this caption and tree_.
    texts_.bind(
        [this] {
            const BonsaiProgress& bonsai = store_.bonsai.get();
            return BonsaiContent::TreeTexts{
                BonsaiContent::caption(engine_.info.get(), BonsaiContent::shownCount(bonsai)),
                BonsaiContent::gainedToday(store_.bonsaiGainedToday()), BonsaiContent::gardenMark(bonsai)};
        },
        [this](const ContentChange<BonsaiContent::TreeTexts>& change) {
            // The animation wraps every setter in applyTexts, so the rolling count, the gain and
            // the mark change together.
            withAnimation(Animation::easeInOut(0.3), [&] { applyTexts(change.now); });
        });
    // Appearing: the current tree, or none; then whenever the tree or its size changes.
    tree_.bind(
        [this] {
            // Seed and count are compared as one value, so a change in size alone still reaches
            // engine_.show.
            const BonsaiProgress& bonsai = store_.bonsai.get();
            return ShownTree{bonsai.seed, BonsaiContent::shownCount(bonsai)};
        },
        [this](const ContentChange<ShownTree>& change) { engine_.show(change.now.seed, change.now.count); });
}

// The three layers share cell (0, 0) in creation order: the view at the bottom, the caption pinned
// to the top left, and the help panel covering the whole card above both.
QWidget* BonsaiTree::makeCard(SceneFrames& frames) {
    auto* card = new QWidget(this);
    card->setFixedHeight(cardHeight);
    auto* layers = new QGridLayout(card);
    layers->setContentsMargins(0, 0, 0, 0);

    // Interactive and on the engine's main camera, so drags and wheel turns on the card move the
    // tree's camera.
    view_ =
        new BonsaiSceneView(engine_, engine_.cameraNode(), BonsaiSceneView::Input::interactive, frames, card);
    view_->setCornerRadius(cardRadius);
    view_->setBorder(Theme::hairline());
    layers->addWidget(view_, 0, 0);

    caption_ = makeCaption(card);
    layers->addWidget(caption_, 0, 0, Qt::AlignTop | Qt::AlignLeft);

    help_ = makeHelp(card);
    layers->addWidget(help_, 0, 0);
    return card;
}

QWidget* BonsaiTree::makeCaption(QWidget* parent) {
    auto* caption = new QWidget(parent);
    auto* lines = new QVBoxLayout(caption);
    lines->setContentsMargins(16, 14, 0, 0);
    lines->setSpacing(4);
    japanese_ = new TextLabel({}, tracked(Fonts::text(24, FontWeight::light, FontDesign::serif), 1),
                              Theme::text(), caption);
    subtitle_ =
        new TextLabel({}, tracked(Fonts::text(8.5, FontWeight::semibold), 1.6), Theme::text2(), caption);
    cubes_ = new RollingText(caption);
    cubes_->setTextFont(Fonts::text(10, FontWeight::regular, FontDesign::monospaced));
    cubes_->setColor(Theme::text3());
    for (QWidget* line :
         {static_cast<QWidget*>(japanese_), static_cast<QWidget*>(subtitle_), static_cast<QWidget*>(cubes_)})
        lines->addWidget(line, 0, Qt::AlignLeft);

    // A zero offset with a 12-pixel blur gives the text a halo that keeps it readable over the
    // tree without shifting it.
    auto* shadow = new QGraphicsDropShadowEffect(caption);
    shadow->setColor(Theme::shadow());
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 0);
    caption->setGraphicsEffect(shadow);
    // The caption fades through its Presence and is present only while help is closed;
    // setHelpShown keeps this opposite to the panel.
    new Presence(caption, Transition::fade());
    Presence::of(caption)->setPresent(!showHelp_);
    // Drags and clicks reach the tree beneath.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    return caption;
}

// Title and rules at the top; the stretch pushes the seedling progress and the "Got it" chip to
// the bottom, and the chip closes help with the tarnelFast animation.
QWidget* BonsaiTree::makeHelp(QWidget* parent) {
    auto* panel = new HelpPanel(parent);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    column->addWidget(new TextLabel(QStringLiteral("How your bonsai grows"),
                                    Fonts::text(17, FontWeight::regular, FontDesign::serif), Theme::text(),
                                    panel));
    column->addWidget(new BonsaiRules(panel));
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(new SeedlingProgress(store_, panel));
    row->addStretch(1);
    row->addWidget(new Chip(QStringLiteral("Got it"), Chip::State::selected, Theme::accent(), [this] {
        withAnimation(Animation::tarnelFast, [this] { setHelpShown(false); });
    }));
    column->addLayout(row);
    // Starting closed, the panel is hidden outright; after this, setHelpShown shows and hides it
    // only through its Presence.
    if (!showHelp_) panel->hide();
    new Presence(panel, Transition::scaled(0.97).combined(Transition::fade()));
    return panel;
}

QWidget* BonsaiTree::makeBottomRow() {
    auto* row = new QWidget(this);
    auto* layout = rowLayout(row, 8);
    // The toggle flips the help flag under the tarnelFast animation; setHelpShown swaps its icon
    // and tint to match.
    helpToggle_ = new IconButton(
        "questionmark.circle", 12, Theme::text3(), QStringLiteral("How your bonsai grows"),
        [this] { withAnimation(Animation::tarnelFast, [this] { setHelpShown(!showHelp_); }); }, row);
    layout->addWidget(helpToggle_, 0, Qt::AlignVCenter);
    layout->addWidget(new SeedlingProgress(store_, row), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addSpacing(4);
    // A fixed size policy keeps the gain at its natural width, and the stretch before it takes up
    // the slack.
    gained_ = new TextLabel({}, Fonts::text(11), withAlpha(Theme::accent(), 0.85), row);
    gained_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(gained_, 0, Qt::AlignVCenter);
    garden_ = new GardenButton(row);
    // The tab decides its screen from ui_.gardenOpen, so opening the garden is what moves the tab
    // off this screen.
    garden_->setAction([this] { ui_.openGarden(); });
    tourAnchor(garden_, TourTarget::gardenButton);
    layout->addWidget(garden_, 0, Qt::AlignVCenter);
    // Run once all the controls exist, so the toggle's icon and both Presences begin in the state
    // of the starting flag.
    setHelpShown(showHelp_);
    return row;
}

void BonsaiTree::setHelpShown(bool shown) {
    showHelp_ = shown;
    helpToggle_->setIcon(shown ? "xmark.circle.fill" : "questionmark.circle");
    helpToggle_->setTint(shown ? Theme::text() : Theme::text3());
    Presence::of(help_)->setPresent(shown);
    Presence::of(caption_)->setPresent(!shown);
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The cube count rolls upward whatever the direction of the change.
void BonsaiTree::applyTexts(const BonsaiContent::TreeTexts& texts) {
    japanese_->setText(QString::fromStdString(texts.caption.japanese));
    subtitle_->setText(QString::fromStdString(texts.caption.subtitle));
    cubes_->setText(QString::fromStdString(texts.caption.cubes), RollingText::Direction::up);
    // The label is hidden when gainedToday gives no text, below one cube; it keeps its last text
    // while hidden.
    gained_->setVisible(texts.gained.has_value());
    if (texts.gained) gained_->setText(QString::fromStdString(*texts.gained));
    garden_->setMark(texts.mark);
}

} // namespace vesk
