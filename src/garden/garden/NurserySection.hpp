#pragma once

#include "garden/garden/NurseryPicker.hpp"
#include "shell/state/ContentBinding.hpp"

#include <QWidget>
#include <string>

namespace vesk {

class SectionTitle;

// The nursery: its heading with the button that offers other seedlings (also while locked),
// above the row of seedlings. A garden's heading says when a seedling is ready to plant.
class NurserySection final : public QWidget {
  public:
    NurserySection(Store& store, TarnelUI& ui, RandomSource& random, BonsaiThumbnails& thumbs,
                   NurseryPicker::Access access, double cardHeight, NurseryPicker::OnPick onPick,
                   QWidget* parent = nullptr);

    const SectionTitle& title() const { return *title_; }
    NurseryPicker& picker() const { return *picker_; }

  private:
    SectionTitle* title_;
    NurseryPicker* picker_;
    ContentBinding<std::string> heading_;
};

} // namespace vesk
