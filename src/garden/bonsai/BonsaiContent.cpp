/*
 * Turns bonsai progress into what the bonsai tab shows: which screen is up, the caption, the
 * garden mark, today's gain and the reveal panel's size and text. The functions keep no state and
 * read only their arguments.
 */
#include "garden/bonsai/BonsaiContent.hpp"

#include "core/format/Fmt.hpp"
#include "shell/state/TarnelUI.hpp"

#include <algorithm>

namespace vesk::BonsaiContent {

namespace {

// Species and style names are plain ASCII.
std::string upper(std::string text) {
    // Only the bytes 'a' to 'z' change; every other byte is kept, including each byte of a
    // multibyte character such as "·".
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

} // namespace

Screen screen(const BonsaiProgress& bonsai, bool gardenOpen) {
    // When no tree has the current seed, the first-seedling screen wins even if the garden is
    // open.
    if (!treeWithSeed(bonsai, bonsai.seed)) return Screen::firstSeedling;
    return gardenOpen ? Screen::garden : Screen::tree;
}

HelpAtStart helpAtStart(const EnvironmentLookup& environment) {
    return environment("VESK_SHOW_HELP") ? HelpAtStart::open : HelpAtStart::closed;
}

std::int64_t shownCount(const BonsaiProgress& bonsai) {
    const GardenTree* tree = treeWithSeed(bonsai, bonsai.seed);
    return tree ? shownCubes(*tree) : 0;
}

Caption caption(const std::optional<BonsaiInfo>& info, std::int64_t count) {
    // The cube count is always shown grouped; without info both text lines hold a single space.
    Caption c{" ", " ", Fmt::grouped(count) + " cubes"};
    if (info) {
        c.japanese = info->japanese;
        c.subtitle = upper(info->species + " · " + info->style);
    }
    return c;
}

GardenMark gardenMark(const BonsaiProgress& bonsai) {
    // An available seedling takes precedence and shows a dot. Otherwise a count appears only for
    // two or more trees, and one or no tree gives the empty mark.
    if (bonsai.seedlingsAvailable() >= 1) return {GardenMark::Kind::dot, 0};
    const auto trees = static_cast<std::int64_t>(bonsai.garden.size());
    if (trees >= 2) return {GardenMark::Kind::count, trees};
    return {};
}

std::optional<std::string> gainedToday(std::int64_t cubes) {
    // A gain of zero or less shows no line.
    if (cubes < 1) return std::nullopt;
    return "+" + std::to_string(cubes) + " today";
}

RevealPanel revealPanel(const std::optional<Reveal>& reveal, bool expanded, double topHeight) {
    // A closed panel keeps a height of at least 30: a top height of 20 gives 30, while 48 stays
    // 48.
    if (!reveal || !expanded) return {false, 0, std::max(30.0, topHeight), "", "", "", false};
    // Both counts are cube counts, never negative, so their difference always fits.
    const std::int64_t grown = reveal->to - reveal->from;
    // For example, a reveal from 10 to 11 reads "+1", "cube grown" and "11 total".
    return {true,
            revealWidth,
            revealHeight,
            "+" + std::to_string(grown),
            grown == 1 ? "cube grown" : "cubes grown",
            Fmt::grouped(reveal->to) + " total",
            reveal->unlocked};
}

} // namespace vesk::BonsaiContent
