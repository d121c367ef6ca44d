/*
 * Brings numbers read from a document back into sensible ranges, and adds one readable note for
 * each value it changes. Each public repair passes its fields to one of three helpers: seconds and
 * cube counts are clamped to the nearest end of their range, and phase minutes outside 1 to a day
 * take the default Prefs value instead.
 */
#include "core/model/DocumentRepairs.hpp"

#include <algorithm>
#include <cstdio>

namespace vesk {
namespace {

std::string number(double value) {
    char text[64];
    // "%.0f" rounds to a whole number, so a note reads "-5000000000 s", not an exponent form.
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

void note(RepairNotes& notes, const char* what, const std::string& read, const std::string& now,
          const char* unit) {
    notes.push_back(std::string(what) + " of " + read + unit + ", read as " + now + unit);
}

void sensibleSeconds(double& seconds, const char* what, RepairNotes& notes) {
    const double sensible = std::clamp(seconds, 0.0, longestRunSeconds);
    // A value already in range leaves no note; -3 s becomes 0 s with the note "a timer run of -3
    // s, read as 0 s".
    if (sensible == seconds) return;
    note(notes, what, number(seconds), number(sensible), " s");
    seconds = sensible;
}

void sensibleCount(std::int64_t& count, const char* what, RepairNotes& notes) {
    const std::int64_t sensible = std::clamp<std::int64_t>(count, 0, mostCubes);
    if (sensible == count) return;
    note(notes, what, std::to_string(count), std::to_string(sensible), "");
    count = sensible;
}

void sensibleMinutes(std::int64_t& minutes, std::int64_t fallback, const char* what, RepairNotes& notes) {
    // Nearest-end clamping is not used here: both 0 and 2000 minutes take the fallback.
    if (minutes >= 1 && minutes <= longestPhaseMinutes) return;
    note(notes, what, std::to_string(minutes), std::to_string(fallback), " min");
    minutes = fallback;
}

} // namespace

void repair(FocusSession& session, RepairNotes& notes) {
    sensibleSeconds(session.duration, "a focus session", notes);
}

void repair(TimerState& timer, RepairNotes& notes) {
    sensibleSeconds(timer.accumulated, "a timer run", notes);
}

void repair(Prefs& prefs, RepairNotes& notes) {
    // A default-constructed Prefs supplies each length's fallback.
    const Prefs defaults;
    sensibleMinutes(prefs.focusMinutes, defaults.focusMinutes, "a focus length", notes);
    sensibleMinutes(prefs.breakMinutes, defaults.breakMinutes, "a break length", notes);
}

void repair(BonsaiGain& gain, RepairNotes& notes) {
    sensibleCount(gain.amount, "a gain of cubes", notes);
}

void repair(GardenTree& tree, RepairNotes& notes) {
    sensibleCount(tree.cubesGrown, "a tree's cubes", notes);
}

void repair(BonsaiProgress& progress, RepairNotes& notes) {
    sensibleCount(progress.pending, "the cubes pending", notes);
    sensibleCount(progress.seedlingsPlanted, "the seedlings planted", notes);
    // An absent legacyIteration is left absent and gets no note.
    if (progress.legacyIteration) sensibleCount(*progress.legacyIteration, "an older tree's cubes", notes);
}

} // namespace vesk
