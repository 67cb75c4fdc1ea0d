// The run after the form was accepted: capture the selection, build and mark
// the tree, convert between the two AutoConfirm commands, restore.
#include <inttypes.h>
#include <stdio.h>

#include "common/owned_text.h"
#include "convert/item_tree.h"
#include "options/option_values.h"
#include "shell/command_text.h"
#include "shell/run_context.h"
#include "shell/title_line.h"


void RunContext::convertSelection() {
    captureSelection();
    ItemTree tree;
    tree.buildTree(itemInfo);
    tree.markSelected(itemInfo, interfaceInfo);
    if (optionValues.includeDescendants) tree.markDescendants();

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

    sendCommand("AutoConfirm 1");
    convertNode(&tree.root);
    sendCommand("AutoConfirm 0");
    restoreSelection();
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

void RunContext::restoreSelection() {
    char title[TITLE_LINE_SIZE];
    formatTitleLine(title, sizeof title);
    progress.total = static_cast<int32_t>(selection.count);
    progress.current = 0;
    if (progress.openPanel(title) == PROGRESS_OPEN_FAILED) return;

    char status[STATUS_TEXT_SIZE];
    CommandText command;
    for (uint32_t i = selection.count; i-- > 0;) {
        ItemId item = selection.items[i];
        snprintf(status, sizeof status, "Selecting \"%s\"...", itemName(item));
        progress.current += 1;
        setOwnedText(progress.status, status);
        // An abort confirmed here does not stop the restore.
        progress.step();
        sendCommand(command.format("AddToSelection %" PRIxPTR, reinterpret_cast<uintptr_t>(item)));
    }
}
