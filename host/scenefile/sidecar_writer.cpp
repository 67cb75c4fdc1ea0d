// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/sidecar_writer.h"

#include <cctype>

#include <nlohmann/json.hpp>

namespace {

// Builds the JSON text that goes beside a converted scene, and the path it belongs at. sidecarText
// walks the file's items, finds each one's loaded counterpart through the ID at the same index,
// and keeps those with a readable OriginalItem tag. Names and file names pass through jsonText
// first, because nlohmann's dump throws by default on text that is not UTF-8.
bool isUtf8(const std::string &text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes: 0xe9 >> 4 is 0xe, so
        // two follow. 9 marks a byte that cannot lead.
        size_t following = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xe ? 2 : (byte >> 3) == 0x1e ? 3 : 9;
        // 0xc0 and 0xc1 could only start overlong forms. The length test keeps text[i + k] inside
        // the string when a sequence is cut off.
        if (following == 9 || (following == 1 && byte < 0xc2) || text.size() - i - 1 < following) return false;
        for (size_t k = 1; k <= following; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
        }
        i += following + 1;
    }
    return true;
}

std::string jsonText(const std::string &text) {
    if (isUtf8(text)) return text;
    std::string converted;
    for (unsigned char byte : text) {
        if (byte < 0x80) {
            converted += static_cast<char>(byte);
        } else {
            // Two bytes hold any Latin-1 value from 0x80 up: 0xe9 becomes 0xc3 0xa9.
            converted += static_cast<char>(0xc0 | (byte >> 6));
            converted += static_cast<char>(0x80 | (byte & 0x3f));
        }
    }
    return converted;
}

const char originalItemWord[] = "OriginalItem";

bool startsWithWordIgnoringCase(const std::string &text, const std::string &word) {
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(word[i]))) return false;
    }
    return true;
}

// "OriginalItem <flag> <file>": the first such tag of the item.
bool readOriginalItemTag(const SceneItem &item, bool *hasGeometry, std::string *file) {
    for (const std::string &tag : item.tags) {
        if (!startsWithWordIgnoringCase(tag, originalItemWord)) continue;
        std::string rest = tag.substr(sizeof originalItemWord - 1);
        // For "OriginalItem 1 a.lwo" rest is " 1 a.lwo": the flag at index 1, the file from index
        // 3. A malformed tag is passed over, so a later one can still match.
        if (rest.size() < 3 || rest[0] != ' ' || rest[2] != ' ') continue;
        *hasGeometry = rest[1] == '1';
        *file = rest.substr(3);
        return true;
    }
    return false;
}

}  // namespace

std::string sidecarPath(const std::string &scenePath) { return scenePath + ".vacuize.json"; }

std::string sidecarText(const SceneFile &file, const LoadedScene &loaded, const Scene &scene) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (size_t i = 0; i < file.items.size(); ++i) {
        // itemIds runs parallel to file.items and needs an entry for each of them.
        const SceneItem *item = scene.find(loaded.itemIds[i]);
        bool hasGeometry = false;
        std::string original;
        if (!item || !readOriginalItemTag(*item, &hasGeometry, &original)) continue;
        items.push_back({{"id", fileIdText(file.items[i].id)},
                         {"name", jsonText(item->name)},
                         {"originalFile", jsonText(original)},
                         {"hasGeometry", hasGeometry}});
    }
    nlohmann::ordered_json document = {{"items", items}};
    return document.dump(2) + "\n";
}
