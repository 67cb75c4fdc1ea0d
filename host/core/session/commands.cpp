// Part of the stand-in host's session/: one run's state, the global lookup, and the scene services and commands over it.
#include "session/commands.h"
#include "record/service_guard.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define STANDIN_SIXTEEN_DIGITS_AT_ONCE 1
#endif

#include "session/session.h"
#include "record/trap_slots.h"

namespace {

// The commands the channel carries out.
enum class CommandName {
    Unknown,
    AutoConfirm,
    SelectItem,
    AddToSelection,
    ReplaceWithNull,
    SelfShadow,
    CastShadow,
    ReceiveShadow,
    ClearAllBones,
    RemoveServer,
};

// Views into the command's text: a job sends a few commands per object, and
// reading one copies nothing.
struct ParsedCommand {
    CommandName name = CommandName::Unknown;
    std::string_view word;  // the command's word; empty for an unknown one
    std::string_view rest;  // everything after the first blank; no text without one
    bool hasRest() const { return rest.data() != nullptr; }
};

// A word's first and fourth letters: different for every command's word,
// so that one switch finds the only word a text can begin with.
constexpr unsigned wordKey(std::string_view word) {
    return static_cast<unsigned char>(word[0]) << 8 | static_cast<unsigned char>(word[3]);
}

// The text as the command `word`, when it begins with that word up to its
// end or a blank. The word's length is known here, so that the compare is a
// few loads, with no search for the blank.
template <std::size_t Size>
ParsedCommand parseAs(std::string_view text, const char (&word)[Size], CommandName name) {
    constexpr std::size_t length = Size - 1;
    ParsedCommand parsed;
    if (text.size() < length || std::memcmp(text.data(), word, length) != 0) return parsed;
    if (text.size() > length) {
        if (text[length] != ' ') return parsed;
        parsed.rest = std::string_view(text.data() + length + 1, text.size() - length - 1);
    }
    parsed.name = name;
    parsed.word = std::string_view(word, length);
    return parsed;
}

ParsedCommand parseCommand(std::string_view text) {
    if (text.size() < 4) return {};
    switch (wordKey(text)) {
    case wordKey("AutoConfirm"): return parseAs(text, "AutoConfirm", CommandName::AutoConfirm);
    case wordKey("SelectItem"): return parseAs(text, "SelectItem", CommandName::SelectItem);
    case wordKey("AddToSelection"): return parseAs(text, "AddToSelection", CommandName::AddToSelection);
    case wordKey("ReplaceWithNull"): return parseAs(text, "ReplaceWithNull", CommandName::ReplaceWithNull);
    case wordKey("SelfShadow"): return parseAs(text, "SelfShadow", CommandName::SelfShadow);
    case wordKey("CastShadow"): return parseAs(text, "CastShadow", CommandName::CastShadow);
    case wordKey("ReceiveShadow"): return parseAs(text, "ReceiveShadow", CommandName::ReceiveShadow);
    case wordKey("ClearAllBones"): return parseAs(text, "ClearAllBones", CommandName::ClearAllBones);
    case wordKey("RemoveServer"): return parseAs(text, "RemoveServer", CommandName::RemoveServer);
    default: return {};
    }
}

// What came of a command: carried out, or why not. Two words, so that it
// comes back in registers; the reason's text is made only for a command
// someone watches.
struct Verdict {
    const char *reason = nullptr;  // null: carried out
    ItemId item = nullptr;         // the item a reason names
    bool done() const { return !reason; }
};

const Verdict carriedOut{};

// The reasons that name something: the command's argument, a selected item.
const char noSuchItem[] = "no item ";
const char selectedNonObject[] = "selected item ";

std::string reasonText(const Scene &scene, std::string_view argument, const Verdict &verdict) {
    if (verdict.done()) return "";
    if (verdict.reason == noSuchItem) return noSuchItem + std::string(argument);
    if (verdict.reason == selectedNonObject) return selectedNonObject + scene.idText(verdict.item) + " is not an object";
    return verdict.reason;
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

#ifdef STANDIN_SIXTEEN_DIGITS_AT_ONCE
// A 64-bit ID's sixteen hex digits in one register: each checked, made a
// nibble, paired into bytes and packed, the first the most significant.
// False when one is no digit.
bool parseSixteenHexDigits(const char *text, std::uint64_t *value) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
    auto within = [](__m128i each, char low, char top) {
        // Signed: a byte above 127 is below every digit.
        return _mm_and_si128(_mm_cmpgt_epi8(each, _mm_set1_epi8(static_cast<char>(low - 1))),
                             _mm_cmplt_epi8(each, _mm_set1_epi8(static_cast<char>(top + 1))));
    };
    __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    __m128i digits = _mm_or_si128(within(bytes, '0', '9'), within(lower, 'a', 'f'));
    if (_mm_movemask_epi8(digits) != 0xffff) return false;
    // A letter's bit 6 is set: its nibble is its low four bits and nine.
    __m128i letters = _mm_and_si128(_mm_srli_epi16(bytes, 6), _mm_set1_epi8(1));
    __m128i nibbles = _mm_add_epi8(_mm_and_si128(bytes, _mm_set1_epi8(0x0f)),
                                   _mm_add_epi8(letters, _mm_slli_epi16(letters, 3)));
    __m128i pairs = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(nibbles, 4), _mm_set1_epi16(0xf0)),
                                 _mm_srli_epi16(nibbles, 8));
    std::uint64_t packed = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(pairs, pairs)));
    *value = __builtin_bswap64(packed);
    return true;
}
#endif

bool parseHexId(std::string_view text, ItemId *id) {
    if (text.empty() || text.size() > 2 * sizeof(void *)) return false;
#ifdef STANDIN_SIXTEEN_DIGITS_AT_ONCE
    if (text.size() == 16) {
        std::uint64_t whole = 0;
        if (!parseSixteenHexDigits(text.data(), &whole)) return false;
        *id = reinterpret_cast<ItemId>(static_cast<uintptr_t>(whole));
        return true;
    }
#endif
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

Verdict autoConfirm(HostSession &session, const ParsedCommand &command) {
    if (command.rest != "0" && command.rest != "1") return {"expects 0 or 1"};
    session.autoConfirm = command.rest == "1";
    return carriedOut;
}

Verdict selectItem(HostSession &session, const ParsedCommand &command, bool add) {
    ItemId id = nullptr;
    if (!parseHexId(command.rest, &id)) return {"expects an item ID"};
    if (!session.scene.find(id)) return {noSuchItem};
    if (add) {
        session.scene.addToSelection(id);
    } else {
        session.scene.selectOnly(id);
    }
    return carriedOut;
}

Verdict replaceWithNull(HostSession &session, const ParsedCommand &command) {
    if (!command.hasRest() || command.rest.empty()) return {"expects a name"};
    const ItemId *selection = session.scene.selectedItems();
    if (!*selection) return {"nothing selected"};
    for (const ItemId *id = selection; *id; ++id) {
        if (session.scene.find(*id)->type != ITEM_OBJECT) return {selectedNonObject, *id};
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
    return carriedOut;
}

Verdict toggleShadow(HostSession &session, const ParsedCommand &command, uint32_t bit) {
    if (command.hasRest()) return {"takes no arguments"};
    for (const ItemId *id = session.scene.selectedItems(); *id; ++id) session.scene.find(*id)->shadows ^= bit;
    return carriedOut;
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
    // From the last child back, in place: a bone's removal puts what is left
    // below it where the bone was, after the children still to be looked at.
    for (ItemSlot child = item.lastChild; child;) {
        const SceneItem &childItem = *scene.itemIn(child);
        ItemSlot previous = childItem.previousSibling;
        if (childItem.type == ITEM_BONE && !childItem.owner) removeBoneTree(scene, childItem.id);
        child = previous;
    }
}

Verdict clearAllBones(HostSession &session, const ParsedCommand &command) {
    if (command.hasRest()) return {"takes no arguments"};
    const ItemId *selection = session.scene.selectedItems();
    if (!*selection) return {"nothing selected"};
    askConfirmation(session, "Clear all bones of the selected item?");
    // A selected bone that goes changes the selection: the items are taken
    // first, when there is more than one.
    if (!selection[1]) {
        clearBonesOf(session.scene, *session.scene.find(selection[0]));
        return carriedOut;
    }
    for (SceneItem *item : selectedItems(session.scene)) clearBonesOf(session.scene, *item);
    return carriedOut;
}

Verdict removeServer(HostSession &session, const ParsedCommand &command) {
    size_t blank = command.rest.find(' ');
    int index = 0;
    if (blank == std::string_view::npos || blank == 0 ||
        !parsePositive(command.rest.substr(blank + 1), &index)) {
        return {"expects a class and an index"};
    }
    ItemId head = session.scene.selectedItems()[0];
    if (!head) return {"nothing selected"};
    SceneItem &item = *session.scene.find(head);
    if (!session.scene.removeServer(item, command.rest.substr(0, blank), static_cast<size_t>(index))) {
        return {"no such server"};
    }
    return carriedOut;
}

// The command as the transcript shows it: an item ID in its short form, so
// that every build records the same line; any other text as it came.
std::string shownText(HostSession &session, const char *text, const ParsedCommand &command) {
    ItemId id = nullptr;
    if (command.name != CommandName::SelectItem && command.name != CommandName::AddToSelection) return text;
    if (!parseHexId(command.rest, &id) || !session.scene.find(id)) return text;
    return std::string(command.word) + " " + session.scene.idText(id);
}

Verdict carryOut(HostSession &session, const ParsedCommand &command) {
    switch (command.name) {
    case CommandName::AutoConfirm: return autoConfirm(session, command);
    case CommandName::SelectItem: return selectItem(session, command, false);
    case CommandName::AddToSelection: return selectItem(session, command, true);
    case CommandName::ReplaceWithNull: return replaceWithNull(session, command);
    case CommandName::SelfShadow: return toggleShadow(session, command, SHADOW_SELF);
    case CommandName::CastShadow: return toggleShadow(session, command, SHADOW_CAST);
    case CommandName::ReceiveShadow: return toggleShadow(session, command, SHADOW_RECEIVE);
    case CommandName::ClearAllBones: return clearAllBones(session, command);
    case CommandName::RemoveServer: return removeServer(session, command);
    case CommandName::Unknown: break;
    }
    return {"unknown command"};
}

// Out of line, so that a command that passes its checks costs a few compares.
[[gnu::noinline, gnu::cold]] int refuseCommand(HostSession &session, const char *why) {
    session.violation(why);
    return 0;
}

void commandDone(HostSession &session, const ParsedCommand &command) {
    if (session.afterNulls && command.name == CommandName::ReplaceWithNull) session.afterNulls();
}

// A command someone watches: its line, with the text as the lines show it,
// and the hooks. Out of line, so that a run nobody watches makes no text.
[[gnu::noinline]] int evaluateWatched(HostSession &session, const char *text) {
    ParsedCommand command = parseCommand(text);
    std::string shown = shownText(session, text, command);
    Verdict verdict = carryOut(session, command);
    session.line(LineKind::Command, [&] {
        return quoteText(shown.c_str()) + (verdict.done() ? " ok" : " rejected " + reasonText(session.scene, command.rest, verdict));
    });
    if (!verdict.done()) return 0;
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
    if (!carryOut(*session, command).done()) return 0;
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
    ParsedCommand command = parseCommand(text);
    return reasonText(session.scene, command.rest, carryOut(session, command));
}
