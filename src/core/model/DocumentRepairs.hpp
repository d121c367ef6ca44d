#pragma once

#include "core/model/BonsaiModels.hpp"
#include "core/model/Prefs.hpp"
#include "core/model/TimerModels.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// A file edited by hand, or by a program that knows less, can hold numbers that fit their type
// and mean nothing: a focus session of minus fifty years, a focus length of -3 minutes, a gain of
// 10^18 cubes. Each is repaired as it is read, to its default or to the nearest value that makes
// sense, so that nothing past the reader has to guard against it; each repair leaves one short
// note, as a person reads it ("a focus session of -5000000000 s, read as 0 s").
using RepairNotes = std::vector<std::string>;

// The longest a timer run can sensibly have counted: a year.
inline constexpr double longestRunSeconds = 366.0 * 24 * 60 * 60;
// The longest a focus phase or a break can be set to: a day.
inline constexpr std::int64_t longestPhaseMinutes = 24 * 60;
// More cubes than anyone can earn, one a task.
inline constexpr std::int64_t mostCubes = 1'000'000'000;

void repair(FocusSession& session, RepairNotes& notes);
void repair(TimerState& timer, RepairNotes& notes);
void repair(Prefs& prefs, RepairNotes& notes);
void repair(BonsaiGain& gain, RepairNotes& notes);
void repair(GardenTree& tree, RepairNotes& notes);
void repair(BonsaiProgress& progress, RepairNotes& notes);

} // namespace vesk
