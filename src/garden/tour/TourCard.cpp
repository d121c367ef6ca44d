/*
 * Builds the tour card: a grid cell holding one page at a time above a footer with a skip button,
 * a Start button and a tap hint. A binding on the tour step chooses the welcome or the seedling
 * page. Each switch builds a fresh page, dismisses the old one through its Presence, and lets the
 * new one fade and move in over it. A separate binding keeps the welcome page's hotkey hint
 * current; it is set up first because the page reads its current text when built.
 */
#include "garden/tour/TourCard.hpp"

#include "core/store/Store.hpp"
#include "garden/garden/NurserySection.hpp"
#include "garden/tour/TourButtons.hpp"
#include "garden/tour/TourContent.hpp"
#include "shell/anim/Presence.hpp"
#include "shell/anim/PresencePainter.hpp"
#include "shell/anim/Transaction.hpp"
#include "shell/controls/BoxLayouts.hpp"
#include "shell/controls/PlainButton.hpp"
#include "shell/controls/SymbolLabel.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/controls/WrappedText.hpp"
#include "shell/state/TarnelUI.hpp"
#include "shell/theme/Fonts.hpp"
#include "shell/theme/Theme.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vesk {
namespace {

// A hint's symbol: accent on a faint accent disc, 22 across.
class HintBadge final : public QWidget {
  public:
    HintBadge(const char* symbol, QWidget* parent) : QWidget(parent) {
        // A fixed 22 × 22 box makes the painted ellipse a circle.
        setFixedSize(22, 22);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new SymbolLabel(symbol, 11, Theme::accent(), this), 0, Qt::AlignCenter);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        PresencePainter painter(this);
        QColor disc = Theme::accent();
        disc.setAlphaF(0.14f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(QRectF(rect()));
    }
};

// The top margin of 8 is shared by both pages.
QVBoxLayout* pageColumn(QWidget* page, int spacing) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(spacing);
    return column;
}

} // namespace

TourCard::TourCard(Store& store, TarnelUI& ui, RandomSource& random, BonsaiThumbnails& thumbnails,
                   QWidget* parent)
    : QWidget(parent), store_(store), ui_(ui), random_(random), thumbnails_(thumbnails) {
    auto* column = columnLayout(this, 0);
    pages_ = new QGridLayout;
    pages_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(pages_, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(6);
    skip_ = skipTourButton(ui_, 12, this);
    footer->addWidget(skip_);
    footer->addStretch(1);
    start_ = tourStepButton(
        12.5, QMargins(18, 6, 18, 6), [this] { ui_.advanceTour(TourStep::welcome); }, this);
    start_->setText("Start");
    footer->addWidget(start_);
    tapHint_ = new TextLabel("Tap a seedling to plant it", Fonts::text(11.5), Theme::text3(), this);
    footer->addWidget(tapHint_);
    auto* footerBox = new QWidget(this);
    // A fixed height keeps the footer steady as Start and the tap hint swap.
    footerBox->setFixedHeight(30);
    footerBox->setLayout(footer);
    footer->setContentsMargins(0, 0, 0, 0);
    column->addWidget(footerBox);

    hotKeyText_.bind([this] { return hotKeyHint(ui_.hotKeyOurs.get()); },
                     [this](const ContentChange<std::string>& change) {
                         // The pointer is null while no welcome page exists, and the text is then
                         // only kept for the next one.
                         if (hotKeyHint_) hotKeyHint_->setText(QString::fromStdString(change.now));
                     });
    // With no tour step the value repeats what is shown, so the page stays put.
    welcome_.bind([this] { return ui_.tour.get() ? ui_.tour.get() == TourStep::welcome : showsWelcome(); },
                  [this](const ContentChange<bool>& welcome) { showPage(welcome); });
}

void TourCard::showPage(const ContentChange<bool>& welcome) {
    // The first call has no earlier value: its page is placed at once, with nothing to dismiss and
    // no transition.
    const bool arriving = welcome.before != nullptr;
    if (arriving) Presence::of(page_)->dismiss();
    page_ = welcome.now ? welcomePage() : seedlingPage();
    // Both pages share cell (0, 0), so the outgoing and incoming pages overlap while they animate.
    pages_->addWidget(page_, 0, 0);
    // Hidden first so that setPresent(true) can play the entrance from nothing.
    if (arriving) page_->hide();
    // Enters from the trailing side and leaves toward the leading side.
    auto* in = new Presence(page_, Transition::fade().combined(Transition::move(1, 0)),
                            Transition::fade().combined(Transition::move(-1, 0)));
    if (arriving) in->setPresent(true);
    // Start belongs to the welcome page and the tap hint to the seedling page.
    start_->setVisible(welcome.now);
    tapHint_->setVisible(!welcome.now);
}

QWidget* TourCard::welcomePage() {
    auto* page = new QWidget(this);
    auto* column = pageColumn(page, 18);
    auto* brand = new QHBoxLayout;
    brand->setSpacing(10);
    brand->addWidget(new SymbolLabel("leaf.fill", 20, Theme::accent(), page), 0, Qt::AlignBaseline);
    brand->addWidget(
        new TextLabel("Vesk", Fonts::text(34, FontWeight::light, FontDesign::serif), Theme::text(), page), 0,
        Qt::AlignBaseline);
    brand->addStretch(1);
    column->addLayout(brand);
    column->addWidget(
        new WrappedText("A quiet place for your tasks \u2014 and a bonsai that grows as you get things done.",
                        Fonts::text(14), Theme::text2(), page));
    auto* hints = new QVBoxLayout;
    hints->setContentsMargins(0, 4, 0, 0);
    hints->setSpacing(12);
    // Each hint row is a badge then its text, which takes the remaining width.
    const auto hintRow = [&](const char* symbol, QWidget* text) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new HintBadge(symbol, page));
        row->addWidget(text, 1);
        hints->addLayout(row);
    };
    for (const auto& [symbol, text] : std::array<std::pair<const char*, const char*>, 2>{{
             {"plus", "Every task you create adds a cube to your tree."},
             {"checkmark", "Every task you complete adds 2\u20134 more."},
         }})
        hintRow(symbol, new TextLabel(text, Fonts::text(12.5), Theme::text(), page));
    // Wraps: while another program holds the key, the hint says how else to open Vesk.
    hotKeyHint_ = new WrappedText(QString::fromStdString(hotKeyText_.content()), Fonts::text(12.5),
                                  Theme::text(), page);
    // The hotkey row is last, after the two fixed hints.
    hintRow("command", hotKeyHint_);
    column->addLayout(hints);
    auto* closing = new TextLabel("Let's walk through it \u2014 it takes a minute.", Fonts::text(12),
                                  Theme::text3(), page);
    closing->setContentsMargins(0, 4, 0, 0);
    column->addWidget(closing);
    column->addStretch(1);
    return page;
}

QWidget* TourCard::seedlingPage() {
    auto* page = new QWidget(this);
    auto* column = pageColumn(page, 14);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(new TextLabel("Pick your first seedling",
                                   Fonts::text(24, FontWeight::light, FontDesign::serif), Theme::text(),
                                   page));
    texts->addWidget(new WrappedText("This is how it can look one day. It starts as a single cube.",
                                     Fonts::text(12.5), Theme::text2(), page));
    column->addLayout(texts);
    // Rebuilt with each seedling page, so nursery_ points at the newest one.
    nursery_ = new NurserySection(
        store_, ui_, random_, thumbnails_, NurseryPicker::Access::open, 150,
        [this](std::uint64_t seed) {
            store_.plant(seed);
            // Only a pick during the seedling step starts the task step; at any other step it just
            // plants.
            if (ui_.tour.get() == TourStep::seedling) ui_.beginTaskStep();
        },
        page);
    column->addWidget(nursery_);
    column->addStretch(1);
    return page;
}

} // namespace vesk
