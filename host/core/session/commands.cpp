// Part of the stand-in host's session/: one run's state, the global lookup, and the scene services and commands over it.
#include "session/commands.h"
#include "record/service_guard.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "session/session.h"
#include "record/trap_slots.h"

namespace {

// Views into the command's text: a job sends a few commands per object, and
// reading one copies nothing.
struct ParsedCommand {
    std::string_view word;
    std::string_view rest;  // everything after the first blank
    bool hasRest = false;
};

ParsedCommand parseCommand(std::string_view text) {
    ParsedCommand parsed;
    size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        parsed.word = text;
    } else {
        parsed.word = std::string_view(text.data(), blank);
        parsed.rest = std::string_view(text.data() + blank + 1, text.size() - blank - 1);
        parsed.hasRest = true;
    }
    return parsed;
}

// Each byte's value as a hex digit of either case, 16 for a byte that is
// none: a selection command per object carries 16 digits.
struct HexDigitValues {
    unsigned char value[256];
    constexpr HexDigitValues() : value() {
        for (int c = 0; c < 256; ++c) {
            value[c] = c >= '0' && c <= '9'   ? static_cast<unsigned char>(c - '0')
                       : c >= 'a' && c <= 'f' ? static_cast<unsigned char>(c - 'a' + 10)
                       : c >= 'A' && c <= 'F' ? static_cast<unsigned char>(c - 'A' + 10)
                                              : 16;
        }
    }
};
constexpr HexDigitValues hexDigits;

// Eight hex digits at once, as one word: a 64-bit ID's sixteen digits take
// two of these instead of sixteen steps. False when one is no digit.
bool parseEightHexDigits(const char *text, std::uint64_t *value) {
    const std::uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
    std::uint64_t word;
    std::memcpy(&word, text, 8);
    if (word & high) return false;  // a byte above 127
    // Each byte in a range, with no carry between bytes below 128.
    auto atLeast = [&](std::uint64_t bytes, unsigned low) { return (bytes + ones * (0x80 - low)) & high; };
    auto atMost = [&](std::uint64_t bytes, unsigned top) { return ~(bytes + ones * (0x7f - top)) & high; };
    std::uint64_t lower = word | ones * 0x20;
    std::uint64_t digits = atLeast(word, '0') & atMost(word, '9');
    std::uint64_t letters = atLeast(lower, 'a') & atMost(lower, 'f');
    if ((digits | letters) != high) return false;
    // Each byte's value, then pairs, fours and eights of them, the first
    // character the most significant.
    std::uint64_t nibbles = (word & ones * 0x0f) + ((word >> 6) & ones) * 9;
    std::uint64_t bytes = ((nibbles << 4) | (nibbles >> 8)) & 0x00ff00ff00ff00ffull;
    std::uint64_t halves = ((bytes << 8) | (bytes >> 16)) & 0x0000ffff0000ffffull;
    *value = ((halves << 16) | (halves >> 32)) & 0xffffffffull;
    return true;
}

bool parseHexId(std::string_view text, ItemId *id) {
    if (text.empty() || text.size() > 2 * sizeof(void *)) return false;
    std::uint64_t value = 0;
    size_t at = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (std::uint64_t eight = 0; text.size() - at >= 8; at += 8) {
        if (!parseEightHexDigits(text.data() + at, &eight)) return false;
        value = value << 16 << 16 | eight;
    }
#endif
    unsigned seen = 0;  // the digits' values or'ed: above 15 when one is no digit
    for (; at < text.size(); ++at) {
        unsigned digit = hexDigits.value[static_cast<unsigned char>(text[at])];
        seen |= digit;
        value = value << 4 | (digit & 15);
    }
    if (seen > 15) return false;
    *id = reinterpret_cast<ItemId>(static_cast<uintptr_t>(value));
    return true;
}

bool parsePositive(std::string_view text, int *value) {
    if (text.empty() || text.size() > 9) return false;
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    *value = number;
    return number > 0;
}

std::vector<SceneItem *> selectedItems(Scene &scene) {
    std::vector<SceneItem *> items;
    for (const ItemId *id = scene.selectedItems(); *id; ++id) items.push_back(scene.find(*id));
    return items;
}

void askConfirmation(HostSession &session, const char *question) {
    if (!session.autoConfirm) session.line(LineKind::Confirm, [&] { return quoteText(question); });
}

std::string autoConfirm(HostSession &session, const ParsedCommand &command) {
    if (command.rest != "0" && command.rest != "1") return "expects 0 or 1";
    session.autoConfirm = command.rest == "1";
    return "";
}

std::string selectItem(HostSession &session, const ParsedCommand &command, bool add) {
    ItemId id = nullptr;
    if (!parseHexId(command.rest, &id)) return "expects an item ID";
    if (!session.scene.find(id)) return "no item " + std::string(command.rest);
    if (add) {
        session.scene.addToSelection(id);
    } else {
        session.scene.selectOnly(id);
    }
    return "";
}

std::string replaceWithNull(HostSession &session, const ParsedCommand &command) {
    if (!command.hasRest || command.rest.empty()) return "expects a name";
    const ItemId *selection = session.scene.selectedItems();
    if (!*selection) return "nothing selected";
    for (const ItemId *id = selection; *id; ++id) {
        if (session.scene.find(*id)->type != ITEM_OBJECT) {
            return "selected item " + session.scene.idText(*id) + " is not an object";
        }
    }
    askConfirmation(session, "Replace the selected object with a null?");
    for (const ItemId *id = selection; *id; ++id) {
        SceneItem *item = session.scene.find(*id);
        item->isNull = true;
        session.scene.setName(*item, command.rest);
        session.scene.clearFile(*item);
        item->points = 0;
        item->polygons = 0;
    }
    return "";
}

std::string toggleShadow(HostSession &session, const ParsedCommand &command, uint32_t bit) {
    if (command.hasRest) return "takes no arguments";
    for (const ItemId *id = session.scene.selectedItems(); *id; ++id) session.scene.find(*id)->shadows ^= bit;
    return "";
}

// Removes the bone and every bone below it through bones; other items below
// move up. Without recursion, so that a long bone chain needs no deep stack:
// each bone goes after the bones below it, and each removal puts its
// children where it was, so what remains is in the same order as after a
// post-order removal. Later siblings go first, so that a removal leaves no
// siblings after it to renumber and a wide bone costs no more than a deep one.
void removeBoneTree(Scene &scene, ItemId bone) {
    std::vector<ItemId> bones;
    std::vector<ItemId> pending = {bone};
    while (!pending.empty()) {
        ItemId next = pending.back();
        pending.pop_back();
        bones.push_back(next);
        for (ItemSlot child = scene.find(next)->lastChild; child; child = scene.itemIn(child)->previousSibling) {
            if (scene.itemIn(child)->type == ITEM_BONE) pending.push_back(scene.idOf(child));
        }
    }
    for (auto at = bones.rbegin(); at != bones.rend(); ++at) scene.removeItem(*at);
}

// An item's bones: those declared with it, wherever they hang (the last
// first, so that a chain goes from its end), or, in a scene that declares
// none (a scenario's), the bones below it through bones. A bone declared with
// another object stays, even below one of its bones.
void clearBonesOf(Scene &scene, SceneItem &item) {
    for (ItemId bone : scene.takeDeclaredBones(item)) scene.removeItem(bone);
    std::vector<ItemId> children;
    for (ItemSlot child = item.firstChild; child; child = scene.itemIn(child)->nextSibling) {
        children.push_back(scene.idOf(child));
    }
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        SceneItem *childItem = scene.find(*child);
        if (childItem && childItem->type == ITEM_BONE && !childItem->owner) removeBoneTree(scene, *child);
    }
}

std::string clearAllBones(HostSession &session, const ParsedCommand &command) {
    if (command.hasRest) return "takes no arguments";
    std::vector<SceneItem *> items = selectedItems(session.scene);
    if (items.empty()) return "nothing selected";
    askConfirmation(session, "Clear all bones of the selected item?");
    for (SceneItem *item : items) clearBonesOf(session.scene, *item);
    return "";
}

std::string removeServer(HostSession &session, const ParsedCommand &command) {
    size_t blank = command.rest.find(' ');
    int index = 0;
    if (blank == std::string_view::npos || blank == 0 ||
        !parsePositive(command.rest.substr(blank + 1), &index)) {
        return "expects a class and an index";
    }
    ItemId head = session.scene.selectedItems()[0];
    if (!head) return "nothing selected";
    SceneItem &item = *session.scene.find(head);
    return session.scene.removeServer(item, command.rest.substr(0, blank), static_cast<size_t>(index)) ? ""
                                                                                                      : "no such server";
}

// The command as the transcript shows it: an item ID in its short form, so
// that every build records the same line; any other text as it came.
std::string shownText(HostSession &session, const char *text) {
    ParsedCommand command = parseCommand(text);
    ItemId id = nullptr;
    if (command.word != "SelectItem" && command.word != "AddToSelection") return text;
    if (!parseHexId(command.rest, &id) || !session.scene.find(id)) return text;
    return std::string(command.word) + " " + session.scene.idText(id);
}

// A word's length with its first and fourth letters: different for every
// command's word, so that one switch and one compare find the command.
constexpr unsigned wordKey(std::string_view word) {
    return word.size() < 4 ? 0
                           : static_cast<unsigned>(word.size()) << 16 | static_cast<unsigned char>(word[0]) << 8 |
                                 static_cast<unsigned char>(word[3]);
}

std::string carryOut(HostSession &session, const ParsedCommand &command) {
    std::string_view word = command.word;
    auto is = [&](std::string_view name) { return word == name; };
    switch (wordKey(word)) {
    case wordKey("AutoConfirm"): if (is("AutoConfirm")) return autoConfirm(session, command); break;
    case wordKey("SelectItem"): if (is("SelectItem")) return selectItem(session, command, false); break;
    case wordKey("AddToSelection"): if (is("AddToSelection")) return selectItem(session, command, true); break;
    case wordKey("ReplaceWithNull"): if (is("ReplaceWithNull")) return replaceWithNull(session, command); break;
    case wordKey("SelfShadow"): if (is("SelfShadow")) return toggleShadow(session, command, SHADOW_SELF); break;
    case wordKey("CastShadow"): if (is("CastShadow")) return toggleShadow(session, command, SHADOW_CAST); break;
    case wordKey("ReceiveShadow"): if (is("ReceiveShadow")) return toggleShadow(session, command, SHADOW_RECEIVE); break;
    case wordKey("ClearAllBones"): if (is("ClearAllBones")) return clearAllBones(session, command); break;
    case wordKey("RemoveServer"): if (is("RemoveServer")) return removeServer(session, command); break;
    default: break;
    }
    return "unknown command";
}

// Out of line, so that a command that passes its checks costs a few compares.
[[gnu::noinline, gnu::cold]] int refuseCommand(HostSession &session, const char *why) {
    session.violation(why);
    return 0;
}

void commandDone(HostSession &session, const ParsedCommand &command) {
    if (session.afterNulls && command.word == "ReplaceWithNull") session.afterNulls();
}

// A command someone watches: its line, with the text as the lines show it,
// and the hooks. Out of line, so that a run nobody watches makes no text.
[[gnu::noinline]] int evaluateWatched(HostSession &session, const char *text) {
    std::string shown = shownText(session, text);
    ParsedCommand command = parseCommand(text);
    std::string reason = carryOut(session, command);
    session.line(LineKind::Command,
                 [&] { return quoteText(shown.c_str()) + (reason.empty() ? " ok" : " rejected " + reason); });
    if (!reason.empty()) return 0;
    if (session.hooks) session.hooks->commandCarriedOut(session, shown);
    commandDone(session, command);
    return 1;
}

int evaluateCommand(void *data, const char *text) {
    HostSession *session = static_cast<HostSession *>(data);
    if (session != activeSession()) {
        return activeSession() ? refuseCommand(*activeSession(), "command through a foreign channel") : 0;
    }
    if (!session->activationRunning) return refuseCommand(*session, "command outside an activation");
    if (!text) return refuseCommand(*session, "command text none");
    if (session->records(LineKind::Command) || session->hooks) return evaluateWatched(*session, text);
    ParsedCommand command = parseCommand(text);
    if (!carryOut(*session, command).empty()) return 0;
    commandDone(*session, command);
    return 1;
}

}  // namespace

CommandChannel makeCommandChannel(HostSession &session) {
    CommandChannel channel = {};
    installTrapSlots(channel);
    channel.data = &session;
    channel.evaluate = guarded<evaluateCommand>;
    return channel;
}

std::string executeCommand(HostSession &session, std::string_view text) {
    return carryOut(session, parseCommand(text));
}
