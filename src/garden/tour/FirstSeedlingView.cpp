/*
 * Builds the first-seedling screen: a serif heading, a wrapped line about how the tree starts, and
 * an open-access nursery. Picking a seedling there plants it in the store. The line is bound to
 * the bonsai's pending cube count and rewritten whenever that count changes.
 */
#include "garden/tour/FirstSeedlingView.hpp"

#include "core/store/Store.hpp"
#include "garden/garden/NurserySection.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/controls/WrappedText.hpp"
#include "shell/theme/Fonts.hpp"
#include "shell/theme/Theme.hpp"

#include <QVBoxLayout>

namespace vesk {

std::string firstSeedlingLine(std::int64_t pendingCubes) {
    // With 3 pending the line ends "plus the 3 you've already earned."; zero or less gives the
    // general line instead.
    if (pendingCubes >= 1)
        return "It starts from a single cube \u2014 plus the " + std::to_string(pendingCubes) +
               " you've already earned.";
    return "It starts as a single cube and grows with every task. More seedlings unlock later.";
}

FirstSeedlingView::FirstSeedlingView(Store& store, TarnelUI& ui, RandomSource& random,
                                     BonsaiThumbnails& thumbnails, QWidget* parent)
    : QWidget(parent), store_(store) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(14);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(new TextLabel("Pick your first seedling",
                                   Fonts::text(20, FontWeight::regular, FontDesign::serif), Theme::text(),
                                   this));
    line_ = new WrappedText("", Fonts::text(12), Theme::text2(), this);
    texts->addWidget(line_);
    column->addLayout(texts);
    // Open access shows seedlings whatever the bonsai's state, with 150-high thumbnails.
    column->addWidget(new NurserySection(
        store_, ui, random, thumbnails, NurseryPicker::Access::open, 150,
        [this](std::uint64_t seed) { store_.plant(seed); }, this));
    // The stretch keeps the heading and nursery at the top of the view.
    column->addStretch(1);

    lineText_.bind([this] { return firstSeedlingLine(store_.bonsai.get().pending); },
                   [this](const ContentChange<std::string>& change) {
                       line_->setText(QString::fromStdString(change.now));
                   });
}

} // namespace vesk
