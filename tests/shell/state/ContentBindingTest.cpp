#include "shell/state/ContentBinding.hpp"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace vesk {
namespace {

struct Sum {
    int total = 0;
    bool operator==(const Sum&) const = default;
};

TEST(ContentBindingTest, ComputesOncePerGroupedChangeAndAppliesOnlyWhatDiffers) {
    ChangeBatch batch;
    Observed<int> a(1, batch);
    Observed<int> b(2, batch);
    int computed = 0;
    std::vector<std::pair<int, bool>> applied; // total, first
    ContentBinding<Sum> binding;
    binding.bind(
        [&] {
            ++computed;
            return Sum{a.get() + b};
        },
        [&](const ContentChange<Sum>& change) {
            applied.emplace_back(change.now.total, change.before == nullptr);
        });
    {
        const auto hold = batch.hold();
        a.set(3);
        b.set(4);
    }
    {
        const auto hold = batch.hold(); // a new sum, the same content
        a.set(4);
        b.set(3);
    }
    binding.setLive(false);
    a.set(5);
    EXPECT_EQ(computed, 3);
    binding.setLive(true);
    EXPECT_EQ(computed, 4);
    EXPECT_EQ(applied, (std::vector<std::pair<int, bool>>{{3, true}, {7, false}, {8, false}}));
    EXPECT_EQ(binding.content().total, 8);
}

// Whatever a computation reads, and however what it reads depends on the values themselves, a
// change of any value it read computes it again, and a value it did not read costs nothing.
TEST(ContentBindingTest, WatchesExactlyWhatItsLastComputationRead) {
    ChangeBatch batch;
    std::array<Observed<int>, 6> values{Observed<int>(0, batch), Observed<int>(0, batch),
                                        Observed<int>(0, batch), Observed<int>(0, batch),
                                        Observed<int>(0, batch), Observed<int>(0, batch)};
    // Value 0 picks which of the others count, through a chain of reads as long as it says.
    const auto compute = [&] {
        int total = 0;
        for (std::size_t at = 1, steps = values[0].get() % 5; steps > 0; --steps) {
            total = total * 7 + values[at];
            at = 1 + std::size_t(values[at].get()) % (values.size() - 1);
        }
        return Sum{total};
    };
    int computed = 0;
    ContentBinding<Sum> binding;
    binding.bind(
        [&] {
            ++computed;
            return compute();
        },
        [](const ContentChange<Sum>&) {});
    std::mt19937 random(57);
    for (int round = 0; round < 2000; ++round) {
        const auto watched = binding.watched();
        const auto which = random() % values.size();
        const int before = computed;
        std::optional<ChangeBatch::Hold> hold;
        if (random() % 4 == 0) hold.emplace(batch);
        const bool changed = values[which].set(int(random() % 9));
        hold.reset();
        const bool read = std::find(watched.begin(), watched.end(), &values[which]) != watched.end();
        EXPECT_EQ(computed - before, changed && read ? 1 : 0) << "round " << round;
        EXPECT_EQ(binding.content(), compute()) << "round " << round;
    }
}

} // namespace
} // namespace vesk
