// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/implicit_ids.h"

#include <cstdio>
#include <string_view>

namespace {

bool startsWith(std::string_view text, std::string_view word) { return text.substr(0, word.size()) == word; }

// The place an ID names, moved; false when it names no moved object.
bool movedId(uint32_t id, const PlaceMap &places, uint32_t *moved) {
    uint32_t type = id >> 28;
    uint32_t place = type == 4 ? (id & 0xffffu) : (id & 0x0fffffffu);
    if (type != 1 && type != 4) return false;
    auto found = places.find(place);
    if (found == places.end() || found->second == place) return false;
    *moved = type == 4 ? ((id & ~0xffffu) | found->second) : ((1u << 28) | found->second);
    return true;
}

// The line's reference written anew, or the line as it is.
std::string renumberedLine(std::string_view line, const PlaceMap &places) {
    for (const char *word : {"ParentItem ", "TargetItem "}) {
        if (!startsWith(line, word)) continue;
        std::string_view value = line.substr(std::char_traits<char>::length(word));
        if (value.size() != 8) return std::string(line);
        uint32_t id = 0, moved = 0;
        if (std::sscanf(std::string(value).c_str(), "%8x", &id) != 1 || !movedId(id, places, &moved)) {
            return std::string(line);
        }
        char text[16];
        std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(moved));
        return std::string(word) + text;
    }
    // Ordinals that count objects from 1.
    for (const char *word : {"GoalObject ", "ParentObject "}) {
        if (!startsWith(line, word)) continue;
        std::string value(line.substr(std::char_traits<char>::length(word)));
        if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 9) {
            return std::string(line);
        }
        uint32_t ordinal = static_cast<uint32_t>(std::stoul(value));
        uint32_t moved = 0;
        if (ordinal == 0 || !movedId((1u << 28) | (ordinal - 1), places, &moved)) return std::string(line);
        return std::string(word) + std::to_string((moved & 0x0fffffffu) + 1);
    }
    return std::string(line);
}

}  // namespace

std::string renumbered(const std::string &text, int sceneVersion, const PlaceMap &places) {
    if (sceneVersion >= 4 || places.empty()) return text;
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        size_t content = end;
        while (content > at && (text[content - 1] == '\n' || text[content - 1] == '\r')) --content;
        out += renumberedLine(std::string_view(text).substr(at, content - at), places);
        out.append(text, content, end - content);
        at = end;
    }
    return out;
}
