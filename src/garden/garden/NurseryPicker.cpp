/*
 * Shows the nursery's seeds as a row of cards keyed by seed. The constructor refills the nursery
 * kept by TarnelUI from the ledger and the random source, then binds an Offer built from the
 * nursery and the ledger, so showOffer runs whenever either changes. showOffer deletes the cards
 * of seeds gone, makes cards for new seeds, fading them in inside an animated change, updates the
 * rest and orders the row as the nursery is. pick takes the seed out of the nursery before onPick
 * runs.
 */
#include "garden/garden/NurseryPicker.hpp"

#include "core/store/Store.hpp"
#include "garden/garden/NurseryDraw.hpp"
#include "garden/garden/TreeCard.hpp"
#include "shell/anim/Presence.hpp"
#include "shell/controls/BoxLayouts.hpp"
#include "shell/state/TarnelUI.hpp"

#include <QHBoxLayout>
#include <algorithm>

namespace vesk {
namespace {

TreeCard::Content seedlingCard(std::uint64_t seed, bool locked) {
    // Every seedling shows at the same count; the last flag marks the card locked, and no seedling
    // is current.
    return {seed, NurseryPicker::shownCubes, locked ? "Locked" : "Plant", false, locked};
}

} // namespace

NurseryPicker::NurseryPicker(Store& store, TarnelUI& ui, RandomSource& random, BonsaiThumbnails& thumbs,
                             Access access, double cardHeight, OnPick onPick, QWidget* parent)
    : QWidget(parent), store_(store), ui_(ui), random_(random), thumbs_(thumbs), access_(access),
      cardHeight_(cardHeight), onPick_(std::move(onPick)) {
    // The spacing is cut by the overhang of the cards on either side.
    row_ = rowLayout(this, 8 - 2 * TreeCard::overhang);
    // Refilled before the binding, so the first offer shown is the refilled nursery.
    refill();
    offer_.bind(
        [this] {
            // Locked only for a garden's picker while the ledger has no seedling to plant; open
            // access is never locked.
            return Offer{ui_.nursery.get(), access_ == Access::whileASeedlingIsReady &&
                                                store_.bonsai.get().seedlingsAvailable() < 1};
        },
        [this](const ContentChange<Offer>& change) { showOffer(change.now); });
}

void NurseryPicker::refill() {
    ui_.setNursery(refilledNursery(ui_.nursery.get(), store_.bonsai.get(), random_));
}

TreeCard* NurseryPicker::card(std::uint64_t seed) const {
    const auto found = cards_.find(seed);
    return found == cards_.end() ? nullptr : found->second;
}

void NurseryPicker::showOffer(const Offer& offer) {
    const std::vector<std::uint64_t>& seeds = offer.seeds;
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (std::find(seeds.begin(), seeds.end(), it->first) != seeds.end()) {
            ++it;
            continue;
        }
        // The card may be the one whose click got here.
        row_->removeWidget(it->second);
        it->second->hide();
        it->second->deleteLater();
        it = cards_.erase(it);
    }
    // New cards fade in only when the offer changed inside an animation; otherwise they show at
    // once.
    const bool animated = currentAnimation().has_value();
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const std::uint64_t seed = seeds[i];
        TreeCard*& card = cards_[seed];
        if (!card) {
            card = new TreeCard(thumbs_, seedlingCard(seed, offer.locked), cardHeight_, this);
            card->setAction([this, seed] { pick(seed); });
            if (animated) {
                card->hide();
                (new Presence(card, Transition::fade()))->setPresent(true);
            }
            card->appear();
        } else {
            card->setContent(seedlingCard(seed, offer.locked));
        }
        // In the order of the nursery.
        row_->removeWidget(card);
        row_->insertWidget(int(i), card, 1);
    }
}

void NurseryPicker::pick(std::uint64_t seed) {
    // The check reads the offer the row last showed.
    if (offer_.content().locked) return;
    auto seeds = ui_.nursery.get();
    // std::erase drops every copy of the seed; the changed nursery reaches showOffer through the
    // binding, which removes the card.
    std::erase(seeds, seed);
    ui_.setNursery(std::move(seeds));
    if (onPick_) onPick_(seed);
}

} // namespace vesk
