#include "convert/selected_items.h"

static const ItemId emptyList[] = {nullptr};

SelectedItems::SelectedItems(const ItemId *hostList)
    : list(hostList ? hostList : emptyList), length(0), searchable(false), cursor(0) {
    while (list[length]) ++length;
    searchable = sorted.view(list, length) || sorted.take(list, length);
}

bool SelectedItems::contains(ItemId item) {
    if (searchable) return sorted.contains(item);
    for (size_t step = 0; step < length; ++step) {
        size_t at = cursor + step < length ? cursor + step : cursor + step - length;
        if (list[at] == item) {
            cursor = at + 1 < length ? at + 1 : 0;
            return true;
        }
    }
    return false;
}
