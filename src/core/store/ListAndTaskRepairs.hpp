#pragma once

#include "core/model/TaskModels.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vesk {

// The repairs every document the store takes in goes through, read at start-up, taken up
// later or merged from another program's edit alike, so that the three agree. Each says what
// it changed on standard error, naming `file`, unless `file` is empty (a state said before).

// Gives every repeat of an id (a block pasted in an editor) an id of its own, so that an action
// on one never reaches the other; the first keeps it. The same repeat gets the same new id each
// time, so that the file read again, and the edits based on it, agree with the store. Either
// may be missing.
void partRepeatedIDs(std::vector<TaskList>* lists, std::vector<TaskItem>* tasks,
                     const std::filesystem::path& file);
// Once the lists are settled: tasks a hand-edited file left in no view (in a list it lacks,
// under a missing parent or in a loop of parents) put back in a list, and tasks without an
// order given one. How many it put back in a list.
std::size_t placeLostTasks(std::vector<TaskItem>& tasks, const std::vector<TaskList>& lists);
// Those put back in a list, in one line.
void sayPlacedTasks(std::size_t placed, const std::filesystem::path& file);
// What the reader repaired of values that made no sense (Snapshot::repairs), in one line.
void sayValueRepairs(const std::vector<std::string>& notes, const std::filesystem::path& file);

} // namespace vesk
