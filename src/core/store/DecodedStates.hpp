#pragma once

#include "core/runtime/FileWriter.hpp"
#include "core/store/MergeDocument.hpp"

#include <cstddef>
#include <deque>
#include <memory>
#include <utility>

namespace vesk {

// The last states decoded as the start of an outside edit, by their bytes: an editor writing again
// and again from one buffer names one state and builds on its own last write, and neither is
// decoded anew for each write. Only documents of an ordinary size are kept, and only the last
// two, so that a large file is never held twice over. Main thread only.
class DecodedStates {
  public:
    std::shared_ptr<const MergeDocument> find(const FileWriter::Bytes& state) const {
        for (const auto& [bytes, document] : kept_)
            if (bytes == state) return document;
        return nullptr;
    }

    void keep(FileWriter::Bytes state, std::shared_ptr<const MergeDocument> document) {
        if (!state || state->size() > mostBytes || find(state)) return;
        kept_.emplace_back(std::move(state), std::move(document));
        if (kept_.size() > mostStates) kept_.pop_front();
    }

    // The largest document kept decoded.
    static constexpr std::size_t mostBytes = std::size_t{16} << 20;

  private:
    static constexpr std::size_t mostStates = 2;
    std::deque<std::pair<FileWriter::Bytes, std::shared_ptr<const MergeDocument>>> kept_;
};

} // namespace vesk
