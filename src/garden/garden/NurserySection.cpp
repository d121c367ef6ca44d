/*
 * Builds the nursery block: a heading row with a title and a redraw button, above a NurseryPicker
 * that holds the seedling cards. The redraw button computes a new draw of seedlings from the
 * store's bonsai and the random source and hands it to the UI inside a fast animation. The title
 * follows the store through a content binding. Only the ready-seedling access mode feeds it a
 * seedling count.
 */
#include "garden/garden/NurserySection.hpp"

#include "core/store/Store.hpp"
#include "garden/garden/GardenContent.hpp"
#include "garden/garden/NurseryDraw.hpp"
#include "garden/garden/TreeCard.hpp"
#include "shell/anim/Transaction.hpp"
#include "shell/controls/BoxLayouts.hpp"
#include "shell/controls/IconButton.hpp"
#include "shell/controls/SectionTitle.hpp"
#include "shell/state/TarnelUI.hpp"
#include "shell/theme/Theme.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vesk {

NurserySection::NurserySection(Store& store, TarnelUI& ui, RandomSource& random, BonsaiThumbnails& thumbs,
                               NurseryPicker::Access access, double cardHeight, NurseryPicker::OnPick onPick,
                               QWidget* parent)
    : QWidget(parent) {
    auto* column = columnLayout(this, 0);
    auto* heading = new QHBoxLayout;
    title_ = new SectionTitle({}, this);
    heading->addWidget(title_);
    heading->addStretch(1);
    auto* redraw = new IconButton(
        "arrow.clockwise", 10.5, Theme::text3(), "Other seedlings",
        [&store, &ui, &random] {
            withAnimation(Animation::tarnelFast,
                          [&] { ui.setNursery(nurserySeedlings(store.bonsai.get(), random)); });
        },
        this);
    heading->addWidget(redraw);
    column->addLayout(heading);
    // The cards' overhang stands in for part of the gap.
    column->addSpacing(8 - TreeCard::overhang);
    picker_ = new NurseryPicker(store, ui, random, thumbs, access, cardHeight, std::move(onPick), this);
    column->addWidget(picker_);
    heading_.bind(
        [&store, access] {
            // The first seedling's nursery offers its seedlings without one to announce.
            const bool earned = access == NurseryPicker::Access::whileASeedlingIsReady;
            // Open access always passes 0 here, so its title never counts seedlings.
            // whileASeedlingIsReady passes the store's current count of available seedlings.
            return nurseryTitle(earned ? store.bonsai.get().seedlingsAvailable() : 0);
        },
        [this](const ContentChange<std::string>& change) {
            // Runs on each change of the computed title; only the new text is used.
            title_->setText(SectionTitle::shown(QString::fromStdString(change.now)));
        });
}

} // namespace vesk
