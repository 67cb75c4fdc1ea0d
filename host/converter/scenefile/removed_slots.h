// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The DisplacementHandler slots a run removed, per file item, in order, each
// 1-based in the list as it was at that moment. Only the items that lost
// some are kept: most items of a scene have no servers at all.
#ifndef STANDIN_SCENEFILE_REMOVED_SLOTS_H
#define STANDIN_SCENEFILE_REMOVED_SLOTS_H

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

class RemovedSlots {
public:
    // Items come in increasing order.
    void add(size_t item, std::vector<int> slots) {
        if (!slots.empty()) items_.emplace_back(item, std::move(slots));
    }
    const std::vector<int> &of(size_t item) const {
        static const std::vector<int> none;
        auto found = std::lower_bound(items_.begin(), items_.end(), item,
                                      [](const Entry &entry, size_t wanted) { return entry.first < wanted; });
        return found != items_.end() && found->first == item ? found->second : none;
    }

private:
    using Entry = std::pair<size_t, std::vector<int>>;
    std::vector<Entry> items_;
};

#endif
