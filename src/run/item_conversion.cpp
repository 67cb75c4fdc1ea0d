// The walk that replaces every marked object by a null, with the commands
// that the options ask for.
#include "common/owned_text.h"
#include "common/text_compare.h"
#include "common/text_pieces.h"
#include "convert/item_tree.h"
#include "options/option_values.h"
#include "shell/command_text.h"
#include "run/run_context.h"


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

void RunContext::showStatus(TextPiece opening, ItemId item) {
    joinPiecesCut(progress.status, sizeof progress.status, {opening, piece(itemName(item)), piece("\"...")});
    progress.current += 1;
}

// Pre-order without recursion; an object whose conversion the user aborted
// (the abort confirmed) ends the walk.
void RunContext::convertNode(ItemNode *start) {
    walkPreorder(start, [this](ItemNode *node) {
        return !(node->type == ITEM_OBJECT && node->marked) || convertObject(node);
    });
}

// Every text the object needs is made before anything is sent for it: an
// object is converted whole or, when a text cannot be had, not touched.
bool RunContext::convertObject(ItemNode *node) {
    ItemId item = node->item;
    showStatus(piece("Vacuizing \""), item);
    if (!progress.step()) return false;
    // Its bones may be among the children that found no memory; converting
    // it would leave them behind.
    if (optionValues.removeBones && node->childLost) {
        unchangedObjects += 1;
        return true;
    }

    int32_t tagIndex = 0;
    int32_t hasGeometry = 0;
    if (optionValues.storeOriginalNames) {
        tagIndex = originalItemTagIndex(item);
        hasGeometry = objectInfo->pointCount(item) > 1 || objectInfo->polygonCount(item) != 0;
    }
    // One answer serves both texts: both are made before the object service
    // is called again.
    const char *fileName = givenFileName(objectInfo->fileName(item));
    CommandText tag;
    CommandText replace;
    // Without a file there is nothing to record; the object is still converted.
    bool wantsTag = optionValues.storeOriginalNames && fileName;
    bool ready = !wantsTag || formatOriginalItemTag(tag, hasGeometry, fileName);
    if (ready) ready = formatReplaceWithNull(replace, item, fileName);
    if (!ready) {
        unchangedObjects += 1;
        return true;
    }

    if (wantsTag) itemInfo->setTag(item, tagIndex, tag.text());
    CommandText select;
    sendCommand(select.joinItem(piece("SelectItem "), reinterpret_cast<uintptr_t>(item)));
    sendCommand(replace.text());
    convertedObjects += 1;

    if (optionValues.disableShadows) {
        uint32_t shadows = objectInfo->shadowOptions(item);
        if (shadows & SHADOW_SELF) sendCommand("SelfShadow");
        if (shadows & SHADOW_CAST) sendCommand("CastShadow");
        if (shadows & SHADOW_RECEIVE) sendCommand("ReceiveShadow");
    }
    if (optionValues.removeBones && node->hasBoneChild()) {
        sendCommand("ClearAllBones");
        itemsRemoved = 1;
    }
    if (optionValues.removeMorphMixer) removeMorphMixer();
    return true;
}

// The first tag that begins with "OriginalItem" is replaced; without one a
// new tag is added (index 0).
int32_t RunContext::originalItemTagIndex(ItemId item) {
    for (int32_t i = 1;; ++i) {
        const char *text = itemInfo->getTag(item, i);
        if (!text) return 0;
        if (startsWithIgnoringCase(text, originalItemWord, ORIGINAL_ITEM_WORD_LENGTH)) return i;
    }
}

bool RunContext::formatOriginalItemTag(CommandText &tag, int32_t hasGeometry, const char *fileName) {
    DecimalDigits flag(hasGeometry);
    return tag.join({piece("OriginalItem "), flag.piece(), piece(" "), piece(fileName)}) != nullptr;
}

bool RunContext::formatReplaceWithNull(CommandText &replace, ItemId item, const char *fileName) {
    const char *namePart = fileName ? fileNamePart(fileName) : nullptr;
    // Without a file-name part the null takes the object's own name.
    if (!namePart || !namePart[0]) namePart = itemName(item);
    // The host cannot take a null without a name.
    if (!namePrefix.length && !namePart[0] && !nameSuffix.length) namePart = nullNameOfLastResort;
    return replace.join({piece("ReplaceWithNull "), namePrefix, piece(namePart), nameSuffix}) != nullptr;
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
            DecimalDigits index(i);
            CommandText command;
            sendCommand(command.join({piece("RemoveServer DisplacementHandler "), index.piece()}));
            return;
        }
    }
}
