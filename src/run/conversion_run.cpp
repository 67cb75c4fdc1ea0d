// The run after the form was accepted: capture the selection, build and mark
// the tree, convert between the two AutoConfirm commands, restore.
#include <stdio.h>

#include "common/owned_text.h"
#include "common/sorted_values.h"
#include "common/text_pieces.h"
#include "convert/item_tree.h"
#include "options/option_values.h"
#include "shell/command_text.h"
#include "run/run_context.h"
#include "shell/title_line.h"

enum : size_t { UNCHANGED_MESSAGE_SIZE = 100 };

void RunContext::convertSelection() {
    captureSelection();
    // Before the tree, so that the selection's copy, when one is needed,
    // is not the request that finds the memory gone.
    SelectedItems selected(interfaceInfo->selectedItems);
    ItemTree tree;
    tree.buildTree(itemInfo);
    tree.markSelected(itemInfo, selected);
    if (optionValues.includeDescendants) tree.markDescendants();
    // A tree that lost nodes for lack of memory cannot reach every object:
    // how many it should have converted comes from the host, before any
    // command changes the scene or the selection.
    bool whole = tree.isWhole();
    uint32_t expected = whole ? 0 : countObjectsToConvert(itemInfo, selected, optionValues.includeDescendants);

    char title[TITLE_LINE_SIZE];
    formatTitleLine(title, sizeof title);
    // One step per converted object, so the bar is full at the last one.
    progress.total = static_cast<int32_t>(tree.countMarked(ITEM_OBJECT));
    progress.current = 0;
    setOwnedText(progress.abortTitle, "Confirm Vacuize Abort");
    setOwnedText(progress.abortText1, "Do you really want to abort vacuization?");
    setOwnedText(progress.abortText2,
                 "Note that some objects may have already been converted to nulls.");
    if (progress.openPanel(title) == PROGRESS_OPEN_FAILED) return;

    namePrefix = pieceCut(optionValues.prefix, OPTION_TEXT_SIZE - 1);
    nameSuffix = pieceCut(optionValues.suffix, OPTION_TEXT_SIZE - 1);
    sendCommand("AutoConfirm 1");
    convertNode(&tree.root);
    bool aborted = !progress.isOpen;
    sendCommand("AutoConfirm 0");
    restoreSelection();
    if (!whole && !aborted && expected > convertedObjects) unchangedObjects = expected - convertedObjects;
    reportUnchangedObjects();
}

void RunContext::captureSelection() {
    const ItemId *list = interfaceInfo->selectedItems;
    if (!list) return;
    // An entry that finds no room is dropped; the others are still captured.
    for (size_t i = 0; list[i]; ++i) {
        makeRoomForAppend(selection);
        selection.append(list[i]);
    }
}

// Every item in the scene, listed through the item service alone: objects
// with their bones, lights and cameras. An item that finds no room is left
// out, and is then not re-added.
static void listLiveItems(const HostItemInfo *itemInfo, PtrArray &items) {
    static const int32_t types[] = {ITEM_OBJECT, ITEM_LIGHT, ITEM_CAMERA};
    for (int32_t type : types) {
        for (ItemId item = itemInfo->first(type, nullptr); item; item = itemInfo->next(item)) {
            makeRoomForAppend(items);
            items.append(item);
            if (type != ITEM_OBJECT) continue;
            for (ItemId bone = itemInfo->first(ITEM_BONE, item); bone; bone = itemInfo->next(bone)) {
                makeRoomForAppend(items);
                items.append(bone);
            }
        }
    }
}

void RunContext::restoreSelection() {
    char title[TITLE_LINE_SIZE];
    formatTitleLine(title, sizeof title);
    progress.total = static_cast<int32_t>(selection.count);
    progress.current = 0;
    if (progress.openPanel(title) == PROGRESS_OPEN_FAILED) return;

    // ClearAllBones may have removed captured bones, and the host must not
    // be asked about an item that is gone: only items it still lists are
    // re-added (none, when there is no memory for the list).
    // The captured list keeps those, in their order, and only those.
    if (itemsRemoved != 0) {
        PtrArray listed;
        listLiveItems(itemInfo, listed);
        SortedValues live;
        live.take(listed.items, listed.count);
        uint32_t kept = 0;
        for (uint32_t i = 0; i < selection.count; ++i) {
            if (live.contains(selection.items[i])) selection.items[kept++] = selection.items[i];
        }
        selection.count = kept;
        progress.total = static_cast<int32_t>(kept);
    }
    CommandText command;
    for (uint32_t i = selection.count; i-- > 0;) {
        ItemId item = selection.items[i];
        showStatus(piece("Selecting \""), item);
        // An abort confirmed here does not stop the restore.
        progress.step();
        sendCommand(command.joinItem(piece("AddToSelection "), reinterpret_cast<uintptr_t>(item)));
    }
}

// A run that left objects unchanged must not pass for a whole one.
void RunContext::reportUnchangedObjects() {
    if (unchangedObjects == 0) return;
    char message[UNCHANGED_MESSAGE_SIZE];
    snprintf(message, sizeof message, "Vacuize Error: %d objects were left unchanged: not enough memory.",
             static_cast<int>(unchangedObjects));
    messages->error(message, nullptr);
}
