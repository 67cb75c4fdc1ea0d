// The walk that replaces every marked object by a null, with the commands
// that the options ask for.
#include <inttypes.h>
#include <stdio.h>

#include "common/owned_text.h"
#include "common/text_compare.h"
#include "convert/item_tree.h"
#include "options/option_values.h"
#include "shell/command_text.h"
#include "shell/run_context.h"


static const char *const originalItemWord = "OriginalItem";
enum : size_t { ORIGINAL_ITEM_WORD_LENGTH = 12 };

static const char *const nullNameOfLastResort = "Null";

// An empty file name counts as none: there is nothing to record or name by.
static const char *givenFileName(const char *fileName) {
    return fileName && fileName[0] ? fileName : nullptr;
}

const char *RunContext::itemName(ItemId item) const {
    const char *name = itemInfo->name(item);
    return name ? name : "";
}

// Pre-order without recursion. After each child, a cleared isOpen (the user
// confirmed the abort) ends this loop and every enclosing one.
void RunContext::convertNode(ItemNode *start) {
    if (start->type == ITEM_OBJECT && start->marked && !convertObject(start)) return;
    ItemNode *node = start;
    node->beginChildren();
    for (;;) {
        ItemNode *next = node->nextChild();
        if (next) {
            bool carryOn = !(next->type == ITEM_OBJECT && next->marked) || convertObject(next);
            if (carryOn) {
                next->beginChildren();
                node = next;
                continue;
            }
        } else if (node == start) {
            return;
        } else {
            node = node->walkParent(start);
        }
        if (!progress.isOpen) return;
    }
}

bool RunContext::convertObject(ItemNode *node) {
    ItemId item = node->item;
    char status[STATUS_TEXT_SIZE];
    snprintf(status, sizeof status, "Vacuizing \"%s\"...", itemName(item));
    progress.current += 1;
    setOwnedText(progress.status, status);
    if (!progress.step()) return false;

    if (optionValues.storeOriginalNames) writeOriginalItemTag(item);

    CommandText command;
    sendCommand(command.format("SelectItem %" PRIxPTR, reinterpret_cast<uintptr_t>(item)));
    const char *fileName = givenFileName(objectInfo->fileName(item));
    const char *namePart = fileName ? fileNamePart(fileName) : nullptr;
    // Without a file-name part the null takes the object's own name.
    if (!namePart || !namePart[0]) namePart = itemName(item);
    // The host cannot take a null without a name.
    if (!optionValues.prefix[0] && !namePart[0] && !optionValues.suffix[0]) namePart = nullNameOfLastResort;
    sendCommand(command.format("ReplaceWithNull %.255s%s%.255s", optionValues.prefix, namePart,
                               optionValues.suffix));

    if (optionValues.disableShadows) {
        uint32_t shadows = objectInfo->shadowOptions(item);
        if (shadows & SHADOW_SELF) sendCommand("SelfShadow");
        if (shadows & SHADOW_CAST) sendCommand("CastShadow");
        if (shadows & SHADOW_RECEIVE) sendCommand("ReceiveShadow");
    }
    if (optionValues.removeBones && node->hasBoneChild()) sendCommand("ClearAllBones");
    if (optionValues.removeMorphMixer) removeMorphMixer();
    return true;
}

// The first tag that begins with "OriginalItem" is replaced; without one a
// new tag is added (index 0).
void RunContext::writeOriginalItemTag(ItemId item) {
    int32_t index = 0;
    for (int32_t i = 1;; ++i) {
        const char *tag = itemInfo->getTag(item, i);
        if (!tag) break;
        if (startsWithIgnoringCase(tag, originalItemWord, ORIGINAL_ITEM_WORD_LENGTH)) {
            index = i;
            break;
        }
    }
    int hasGeometry = objectInfo->pointCount(item) > 1 || objectInfo->polygonCount(item) != 0;
    const char *fileName = givenFileName(objectInfo->fileName(item));
    if (!fileName) return;
    CommandText tag;
    const char *text = tag.format("OriginalItem %d %s", hasGeometry, fileName);
    if (text) itemInfo->setTag(item, index, text);
}

// Asks about the item at the head of the live selection, which the
// preceding SelectItem made the converted object.
void RunContext::removeMorphMixer() {
    for (int32_t i = 1;; ++i) {
        ItemId head = firstSelectedItem();
        if (!head) return;
        const char *name = itemInfo->server(head, "DisplacementHandler", i);
        if (!name) return;
        if (equalsIgnoringCase(name, "LW_MorphMixer")) {
            CommandText command;
            sendCommand(command.format("RemoveServer %s %d", "DisplacementHandler", i));
            return;
        }
    }
}
