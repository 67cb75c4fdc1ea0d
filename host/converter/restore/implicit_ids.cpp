// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/implicit_ids.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

namespace {

// Rewrites references to objects in scene text after the objects have changed places. placeByNames
// first fills a map from old place to new, pairing names that occur once in each list and then
// matching repeated names between pairs already known. renumbered applies that map line by line,
// while unplacedReference looks for a line the map cannot resolve. Both go through eachLine and
// referenceIn, which turn hexadecimal IDs and decimal ordinals into one ID form, so the lookup of
// a place is the same for all four line words.
bool startsWith(std::string_view text, std::string_view word) { return text.substr(0, word.size()) == word; }

// An object's place in an ID: an object's own (type 1) or its bone's
// (type 4); false for any other item.
bool objectPlaceOf(uint32_t id, uint32_t *place) {
    // The top four bits are the type. A bone's ID keeps its object's place in the low 16 bits, so
    // 0x40020005 and 0x10000005 both give place 5.
    uint32_t type = id >> 28;
    *place = type == 4 ? (id & 0xffffu) : (id & 0x0fffffffu);
    return type == 1 || type == 4;
}

// The place an ID names, moved; false when it names no moved object.
bool movedId(uint32_t id, const PlaceMap &places, uint32_t *moved) {
    uint32_t place = 0;
    if (!objectPlaceOf(id, &place)) return false;
    auto found = places.find(place);
    // A place mapped to itself counts as not moved, so the caller keeps the line exactly as it was
    // written. With 5 mapped to 7, 0x40020005 becomes 0x40020007: the bits above the low 16 stay.
    if (found == places.end() || found->second == place) return false;
    *moved = (id >> 28) == 4 ? ((id & ~0xffffu) | found->second) : ((1u << 28) | found->second);
    return true;
}

// The item a line names: ParentItem and TargetItem by ID, GoalObject and
// ParentObject by an ordinal that counts objects from 1 (given as the
// object's ID).
struct Reference {
    std::string word;  // with its blank
    uint32_t id = 0;
    bool ordinal = false;
};

bool referenceIn(std::string_view line, Reference *reference) {
    for (const char *word : {"ParentItem ", "TargetItem "}) {
        if (!startsWith(line, word)) continue;
        std::string_view value = line.substr(std::char_traits<char>::length(word));
        // The word is stored before the value is checked, so *reference has meaning only when the
        // result is true.
        reference->word = word;
        return value.size() == 8 && std::sscanf(std::string(value).c_str(), "%8x", &reference->id) == 1;
    }
    for (const char *word : {"GoalObject ", "ParentObject "}) {
        if (!startsWith(line, word)) continue;
        std::string value(line.substr(std::char_traits<char>::length(word)));
        // At most nine digits are taken, so the largest value, 999999999, fits 32 bits and
        // std::stoul cannot throw.
        if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 9) {
            return false;
        }
        uint32_t ordinal = static_cast<uint32_t>(std::stoul(value));
        *reference = {word, (1u << 28) | (ordinal - 1), true};
        // "GoalObject 3" gives ID 0x10000002. An ordinal of 0 names no object; the subtraction
        // above wraps for it, and returning false discards that ID.
        return ordinal != 0;
    }
    return false;
}

// The line's reference written anew, or the line as it is.
std::string renumberedLine(std::string_view line, const PlaceMap &places) {
    Reference reference;
    uint32_t moved = 0;
    if (!referenceIn(line, &reference) || !movedId(reference.id, places, &moved)) return std::string(line);
    // Ordinals count from 1 and places from 0, so an object moved to place 7 is written as 8.
    if (reference.ordinal) return reference.word + std::to_string((moved & 0x0fffffffu) + 1);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(moved));
    return reference.word + text;
}

// Each line of text without its ending.
template <typename Visit>
void eachLine(const std::string &text, Visit visit) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        // Line ends are handed over apart from the content: "abc\r\n" is visited as "abc" and
        // "\r\n". A last line without a newline gets an empty ending, so joining all the pieces
        // gives back the same text.
        size_t content = end;
        while (content > at && (text[content - 1] == '\n' || text[content - 1] == '\r')) --content;
        visit(std::string_view(text).substr(at, content - at), std::string_view(text).substr(content, end - content));
        at = end;
    }
}

const size_t several = static_cast<size_t>(-1);

// A name's one place, or several.
std::unordered_map<std::string, size_t> onlyPlaces(const std::vector<std::string> &names) {
    std::unordered_map<std::string, size_t> places;
    for (size_t place = 0; place < names.size(); ++place) {
        auto [at, fresh] = places.emplace(names[place], place);
        // emplace leaves an existing entry alone, so the second and any later use of a name must
        // overwrite its place with the marker.
        if (!fresh) at->second = several;
    }
    return places;
}

void placeUniqueNames(const std::vector<std::string> &recorded, const std::vector<std::string> &now, PlaceMap &places) {
    std::unordered_map<std::string, size_t> nowPlaces = onlyPlaces(now);
    for (const auto &[name, place] : onlyPlaces(recorded)) {
        auto at = nowPlaces.find(name);
        if (place == several || at == nowPlaces.end() || at->second == several) continue;
        // A place the caller has already mapped keeps its mapping, because emplace does not
        // replace it.
        places.emplace(static_cast<uint32_t>(place), static_cast<uint32_t>(at->second));
    }
}

// Within one gap between known places: the k-th of a name to the k-th.
void placeGap(const std::vector<std::string> &recorded, const std::vector<std::string> &now,
              const std::vector<uint32_t> &recordedGap, const std::vector<uint32_t> &nowGap, PlaceMap &places) {
    std::map<std::string, std::pair<std::vector<uint32_t>, std::vector<uint32_t>>> byName;
    for (uint32_t place : recordedGap) byName[recorded[place]].first.push_back(place);
    for (uint32_t place : nowGap) byName[now[place]].second.push_back(place);
    for (const auto &[name, gap] : byName) {
        // With unequal counts nothing tells which object of the name was added or deleted, so none
        // of them is placed. Two "Tree" before and one now leaves both out.
        if (gap.first.size() != gap.second.size()) continue;
        for (size_t k = 0; k < gap.first.size(); ++k) places.emplace(gap.first[k], gap.second[k]);
    }
}

}  // namespace

void placeByNames(const std::vector<std::string> &recorded, const std::vector<std::string> &now, PlaceMap &places) {
    if (recorded.empty()) return;  // IDs are written: nothing moves
    placeUniqueNames(recorded, now, places);
    // Marks present places already claimed by a known pair, so that a gap does not offer them to a
    // second object.
    std::vector<bool> taken(now.size());
    // This pair and the one past both ends, added after the sort, let the objects before the first
    // known pair and after the last one form gaps too.
    std::vector<std::pair<int64_t, int64_t>> known = {{-1, -1}};
    for (const auto &[was, is] : places) {
        if (was >= recorded.size() || is >= now.size()) continue;
        taken[is] = true;
        known.push_back({was, is});
    }
    // The map has no order, but gaps are defined by neighbours in recorded order.
    std::sort(known.begin(), known.end());
    known.push_back({static_cast<int64_t>(recorded.size()), static_cast<int64_t>(now.size())});
    for (size_t k = 0; k + 1 < known.size(); ++k) {
        auto [fromWas, fromIs] = known[k];
        auto [toWas, toIs] = known[k + 1];
        if (toIs <= fromIs) continue;  // the known places crossed: the order tells nothing
        std::vector<uint32_t> recordedGap, nowGap;
        for (int64_t place = fromWas + 1; place < toWas; ++place) recordedGap.push_back(static_cast<uint32_t>(place));
        for (int64_t place = fromIs + 1; place < toIs; ++place) {
            if (!taken[static_cast<size_t>(place)]) nowGap.push_back(static_cast<uint32_t>(place));
        }
        // Recorded A, T, T, B against A, X, T, T, B: A maps 0 to 0 and B 3 to 4, then the gap maps
        // the two T from 1 and 2 to 2 and 3. The loop runs over known, not places, so adding
        // entries here does not disturb it.
        placeGap(recorded, now, recordedGap, nowGap, places);
    }
}

std::string renumbered(const std::string &text, int sceneVersion, const PlaceMap &places) {
    if (sceneVersion >= 4 || places.empty()) return text;
    std::string out;
    eachLine(text, [&](std::string_view line, std::string_view ending) {
        out += renumberedLine(line, places);
        out += ending;
    });
    return out;
}

std::string unplacedReference(const std::string &text, int sceneVersion, const PlaceMap &places, size_t recorded,
                              size_t now) {
    if (sceneVersion >= 4) return "";
    bool moved = recorded != now;
    // Equal counts do not prove that nothing moved, as objects may have been reordered, so the
    // pairs are looked at as well.
    for (const auto &[was, is] : places) moved = moved || was != is;
    std::string found;
    if (!moved) return found;
    eachLine(text, [&](std::string_view line, std::string_view) {
        Reference reference;
        uint32_t place = 0;
        // eachLine cannot stop early, so found.empty() keeps the first match. A place at or past
        // recorded belongs to no recorded object and is not reported.
        if (found.empty() && referenceIn(line, &reference) && objectPlaceOf(reference.id, &place) && place < recorded &&
            !places.count(place)) {
            found = std::string(line);
        }
    });
    return found;
}
