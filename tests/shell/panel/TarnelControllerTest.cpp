/*
 * Tests TarnelController's panel against the TarnelUI state it shows, with no X server and with
 * animations on virtual time. SetUp points the shared animation manager at the fixture's now,
 * shows the controller, and finds the TarnelRoot view in its panel; frames then advances now and
 * ticks the manager by hand sixty times a second, recording the outline's size after each tick.
 * TearDown clears the time source, so the shared manager stops reading this fixture's now once the
 * fixture is destroyed.
 */
#include "shell/panel/TarnelController.hpp"

#include "shell/anim/AnimationManager.hpp"
#include "shell/panel/TarnelPanel.hpp"
#include "shell/state/TarnelUI.hpp"
#include "shell/views/TarnelRoot.hpp"
#include "support/StoreTestBed.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// The panel without X (no pointer, no hot key), the animations on virtual time.
class TarnelControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AnimationManager::shared().setTimeSource([this] { return now; });
        controller.show();
        root = controller.panel()->findChild<TarnelRoot*>();
        ASSERT_TRUE(root);
    }
    void TearDown() override { AnimationManager::shared().setTimeSource({}); }

    // The outline's size at each frame of the next `seconds`.
    std::vector<QSizeF> frames(double seconds) {
        std::vector<QSizeF> sizes;
        // The frame count is truncated: 1.5 seconds give 90 ticks.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            now += 1.0 / 60;
            AnimationManager::shared().tick();
            sizes.push_back(root->tarnelFrame().size());
        }
        return sizes;
    }
    QSizeF uiSize() const { return {ui.size().width, ui.size().height}; }

    double now = 0;
    test::StoreTestBed bed;
    Store& store = bed.open();
    TarnelUI ui{store, bed.queue};
    TarnelController controller{store, ui, nullptr, bed.queue, bed.files, MenuServices{}};
    TarnelRoot* root = nullptr;
};

TEST_F(TarnelControllerTest, ClosingNeverShrinksTheOutlineBelowThePillItEndsAs) {
    for (const auto tab : {TarnelUI::Tab::tasks, TarnelUI::Tab::bonsai}) {
        ui.expand(tab);
        if (tab == TarnelUI::Tab::bonsai) ui.openGarden(); // closing also shuts the garden
        frames(1.5);
        EXPECT_EQ(root->tarnelFrame().size(), uiSize());
        ui.collapse();
        const QSizeF pill = uiSize();
        for (const QSizeF& frame : frames(1.5)) {
            // The 1e-6 margin absorbs floating point rounding in the animated size.
            EXPECT_GE(frame.width(), pill.width() - 1e-6);
            EXPECT_GE(frame.height(), pill.height() - 1e-6);
        }
        // After 1.5 seconds the outline has settled at exactly the pill's size.
        EXPECT_EQ(root->tarnelFrame().size(), pill);
    }
}

TEST_F(TarnelControllerTest, AControllerGoneLeavesTheUIStateToThePanelStillShown) {
    {
        // A second controller on the same ui is shown and then destroyed before ui changes; the
        // checks below then confirm that the first panel still follows ui.
        TarnelController gone{store, ui, nullptr, bed.queue, bed.files, MenuServices{}};
        gone.show();
    }
    ui.expand(TarnelUI::Tab::tasks);
    frames(1.5);
    EXPECT_EQ(root->tarnelFrame().size(), uiSize());
    ui.collapse();
    frames(1.5);
    EXPECT_EQ(root->tarnelFrame().size(), uiSize());
}

} // namespace
} // namespace vesk
