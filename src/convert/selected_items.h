// The host's selection, asked item by item while the tree is marked and
// while the objects to convert are counted. Looking an item up never walks
// the whole list: a list that runs in order (what selecting all or by name
// gives) is searched where it is, any other is copied and sorted, and only
// when there is no memory for that copy is the list searched from just
// after the last item found, so that items asked in the list's own order
// still take a step each.
#ifndef VACUIZE_CONVERT_SELECTED_ITEMS_H
#define VACUIZE_CONVERT_SELECTED_ITEMS_H

#include <stddef.h>

#include "common/sorted_values.h"
#include "abi/host_api.h"

class SelectedItems {
public:
    // The list must stay as it is while this lives: the selection does not
    // change before the run's first command.
    explicit SelectedItems(const ItemId *hostList);
    SelectedItems(const SelectedItems &) = delete;
    SelectedItems &operator=(const SelectedItems &) = delete;

    // The first item of the list; null when nothing is selected.
    ItemId first() const { return list[0]; }
    bool contains(ItemId item);

private:
    const ItemId *list;
    size_t length;
    SortedValues sorted;
    bool searchable;
    // Where the search without memory starts.
    size_t cursor;
};

#endif
