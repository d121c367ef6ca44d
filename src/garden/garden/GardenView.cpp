/*
 * Builds the garden screen: a header with the way back and the count line, the nursery, the
 * seedling progress, then a scrolled grid of tree cards. The binding recomputes gardenScreen from
 * the store and hands each change to apply, which sets the count line and rebuilds the grid only
 * when the cards differ, keeping existing cards by tree id. A card shows its thumbnail once
 * appear() is called, which revealVisibleCards does on show, on moves and resizes of the grid or
 * the viewport, and once after each rebuild. Planting a seedling or opening a card goes through
 * the store and closes the garden.
 */
#include "garden/garden/GardenView.hpp"

#include "core/runtime/MainQueue.hpp"
#include "core/store/Store.hpp"
#include "garden/garden/NurserySection.hpp"
#include "garden/garden/SeedlingProgress.hpp"
#include "garden/garden/TreeCard.hpp"
#include "shell/anim/Transaction.hpp"
#include "shell/controls/BoxLayouts.hpp"
#include "shell/controls/ClearScroll.hpp"
#include "shell/controls/IconButton.hpp"
#include "shell/controls/SectionTitle.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/controls/ThemedMenu.hpp"
#include "shell/state/TarnelUI.hpp"
#include "shell/theme/Fonts.hpp"
#include "shell/theme/Theme.hpp"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace vesk {
namespace {

// A card at index i sits in row i / 3, column i % 3: index 4 lands in row 1, column 1.
constexpr int columns = 3;
constexpr double cardHeight = 94;
constexpr int gap = 12;

} // namespace

GardenView::GardenView(Store& store, TarnelUI& ui, RandomSource& random, MainQueue& queue,
                       BonsaiThumbnails& thumbs, QWidget* parent)
    : QWidget(parent), store_(store), ui_(ui), queue_(queue), thumbs_(thumbs) {
    auto* column = columnLayout(this, 0);

    auto* header = new QWidget(this);
    header->setFixedHeight(26);
    auto* headerRow = rowLayout(header, 6);
    headerRow->addWidget(new IconButton(
        "chevron.left", 12, Theme::text2(), "Back", [this] { ui_.closeGarden(); }, header));
    headerRow->addWidget(new TextLabel("Garden", Fonts::text(18, FontWeight::regular, FontDesign::serif),
                                       Theme::text(), header));
    headerRow->addStretch(1);
    count_ =
        new TextLabel("", Fonts::text(11, FontWeight::medium, FontDesign::rounded), Theme::text3(), header);
    count_->setTabularDigits(true);
    headerRow->addWidget(count_);
    column->addWidget(header);
    column->addSpacing(gap);

    nursery_ = new NurserySection(
        store_, ui_, random, thumbs_, NurseryPicker::Access::whileASeedlingIsReady, cardHeight,
        [this](std::uint64_t seed) { plantSeedling(seed); }, this);
    column->addWidget(nursery_);
    column->addSpacing(gap);
    column->addWidget(new SeedlingProgress(store_, this), 0, Qt::AlignLeft);
    column->addSpacing(gap);
    column->addWidget(new SectionTitle("Your trees", this));
    // The cards' overhang stands in for part of the gap.
    column->addSpacing(gap - TreeCard::overhang);

    grid_ = new QWidget;
    gridLayout_ = new QGridLayout(grid_);
    gridLayout_->setContentsMargins(0, 0, 0, 4);
    // Each card reaches past its cell by its overhang, so the spacings are cut by it: twice
    // between columns, once between rows.
    gridLayout_->setHorizontalSpacing(8 - 2 * TreeCard::overhang);
    gridLayout_->setVerticalSpacing(10 - TreeCard::overhang);
    gridLayout_->setAlignment(Qt::AlignTop);
    for (int c = 0; c < columns; ++c) {
        gridLayout_->setColumnStretch(c, 1);
        // The minimum width makes room for the overhang on both sides of a card.
        gridLayout_->setColumnMinimumWidth(c, 10 + 2 * TreeCard::overhang);
    }
    scroll_ = clearScrollArea(grid_, this);
    column->addWidget(scroll_, 1);
    // The grid moves inside the viewport as it scrolls and the viewport resizes with the view;
    // both events lead to revealVisibleCards.
    grid_->installEventFilter(this);
    scroll_->viewport()->installEventFilter(this);

    // The first function computes the screen from the ledger; each change of it reaches apply.
    screen_.bind([this] { return gardenScreen(store_.bonsai.get()); },
                 [this](const ContentChange<GardenScreen>& change) { apply(change); });
}

GardenView::~GardenView() = default;

TreeCard* GardenView::card(const UUID& tree) const {
    const auto found = cards_.find(tree);
    return found == cards_.end() ? nullptr : found->second;
}

std::vector<TreeCard*> GardenView::cards() const {
    std::vector<TreeCard*> ordered;
    // Layout items are in the order placeCards added them, which is garden order; the cast skips
    // any item that is not a card.
    for (int i = 0; i < gridLayout_->count(); ++i)
        if (auto* card = dynamic_cast<TreeCard*>(gridLayout_->itemAt(i)->widget())) ordered.push_back(card);
    return ordered;
}

void GardenView::apply(const ContentChange<GardenScreen>& change) {
    count_->setText(QString::fromStdString(change.now.countLine));
    // A change of the count alone leaves the grid and its cards as they are.
    if (change.changed(&GardenScreen::cards)) placeCards(change.now.cards);
}

void GardenView::placeCards(const std::vector<GardenCard>& shown) {
    std::set<UUID> ids;
    for (const GardenCard& card : shown)
        ids.insert(card.id);
    // Only the layout items go; the card widgets stay in cards_ and are added again below.
    while (gridLayout_->count() > 0)
        delete gridLayout_->takeAt(0);
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (ids.contains(it->first)) {
            ++it;
            continue;
        }
        // Removed from its own context menu: gone once the menu has closed.
        it->second->hide();
        it->second->deleteLater();
        it = cards_.erase(it);
    }
    int index = 0;
    for (const GardenCard& shownCard : shown) {
        const TreeCard::Content content{shownCard.seed, shownCard.cubes, shownCard.subtitle,
                                        shownCard.current, false};
        // operator[] adds a null entry for a new id, which the next lines fill through the
        // reference.
        TreeCard*& card = cards_[shownCard.id];
        if (!card) {
            card = new TreeCard(thumbs_, content, cardHeight, grid_);
            card->setContextMenuPolicy(Qt::CustomContextMenu);
            // The menu is built when asked for, from the ledger at that moment; no menu, as on the
            // current tree, shows nothing.
            connect(card, &QWidget::customContextMenuRequested, this,
                    [this, card, id = shownCard.id](const QPoint& at) {
                        if (const auto menu = contextMenu(id)) menu->exec(card->mapToGlobal(at));
                    });
        }
        card->setContent(content);
        // The action is set again on every rebuild so the click always opens the card's present
        // seed.
        card->setAction([this, seed = shownCard.seed] { openTree(seed); });
        gridLayout_->addWidget(card, index / columns, index % columns);
        ++index;
    }
    // Once the grid has its new layout.
    queue_.debounce(cardsLaidOut_, 0, [this] { revealVisibleCards(); });
}

std::unique_ptr<QMenu> GardenView::contextMenu(const UUID& tree) {
    const BonsaiProgress& progress = store_.bonsai.get();
    const auto found = std::find_if(progress.garden.begin(), progress.garden.end(),
                                    [&](const GardenTree& t) { return t.id == tree; });
    // A tree no longer in the ledger gets no menu.
    if (found == progress.garden.end()) return nullptr;
    const auto entries = gardenTreeMenu(isCurrentTree(progress, *found), [this, tree] {
        // The store's change reaches the binding, and placeCards then hides and deletes the card,
        // inside the fast animation.
        withAnimation(Animation::tarnelFast, [&] { store_.removeFromGarden(tree); });
    });
    if (entries.empty()) return nullptr;
    return std::make_unique<ThemedMenu>(entries, this);
}

void GardenView::plantSeedling(std::uint64_t seed) {
    // A refused seedling leaves the garden open.
    if (store_.plant(seed)) ui_.closeGarden();
}

void GardenView::openTree(std::uint64_t seed) {
    // The garden closes whatever plant returns.
    store_.plant(seed);
    ui_.closeGarden();
}

bool GardenView::eventFilter(QObject* watched, QEvent* event) {
    // The grid moves inside the view as it scrolls.
    const QEvent::Type type = event->type();
    // The filter only watches: the event always goes on to the base class.
    if (type == QEvent::Move || type == QEvent::Resize) revealVisibleCards();
    return QWidget::eventFilter(watched, event);
}

void GardenView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    revealVisibleCards();
}

void GardenView::revealVisibleCards() {
    // Not before the view has given the grid its width: until then the cards lie on one another.
    if (!isVisible() || grid_->width() != scroll_->viewport()->width()) return;
    // Laying the grid out now makes each card's geometry current before it is tested.
    gridLayout_->activate();
    // Scrolled down 120 points, the grid sits at y = -120, so the seen rectangle starts at y = 120
    // in the grid's coordinates.
    const QRect seen(-grid_->pos(), scroll_->viewport()->size());
    for (const auto& [id, card] : cards_)
        if (!card->hasAppeared() && card->isVisibleTo(grid_) && card->geometry().intersects(seen))
            card->appear();
}

} // namespace vesk
