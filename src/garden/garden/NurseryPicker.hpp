#pragma once

#include "shell/state/ContentBinding.hpp"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QHBoxLayout;

namespace vesk {

class BonsaiThumbnails;
class RandomSource;
class Store;
class TarnelUI;
class TreeCard;

// The row of seedlings on offer (`TarnelUI::nursery`), one card each, showing the tree
// grown to 900 cubes. Built, it drops seeds planted since and draws afresh when two or
// fewer remain. A pick takes the seed off the row, then hands it to `onPick`; while locked
// the cards can be looked at but not picked. It follows the offer and the ledger itself.
class NurseryPicker final : public QWidget {
  public:
    using OnPick = std::function<void(std::uint64_t seed)>;

    // The count the seedlings are shown at.
    static constexpr std::int64_t shownCubes = 900;

    // Who may pick: anyone (the first seedling, the tour), or a garden while its ledger has a
    // seedling ready to plant; otherwise the seedlings show, locked, and none can be planted.
    enum class Access { open, whileASeedlingIsReady };

    NurseryPicker(Store& store, TarnelUI& ui, RandomSource& random, BonsaiThumbnails& thumbs, Access access,
                  double cardHeight, OnPick onPick, QWidget* parent = nullptr);

    void refill();
    TreeCard* card(std::uint64_t seed) const;

  private:
    // The seedlings on offer, and whether they are locked.
    struct Offer {
        std::vector<std::uint64_t> seeds;
        bool locked = false;
        bool operator==(const Offer&) const = default;
    };

    void showOffer(const Offer& offer);
    void pick(std::uint64_t seed);

    Store& store_;
    TarnelUI& ui_;
    RandomSource& random_;
    BonsaiThumbnails& thumbs_;
    Access access_;
    double cardHeight_;
    OnPick onPick_;
    QHBoxLayout* row_;
    std::map<std::uint64_t, TreeCard*> cards_;
    ContentBinding<Offer> offer_;
};

} // namespace vesk
