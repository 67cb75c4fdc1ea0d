// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/sidecar_writer.h"

#include <new>
#include <sstream>

#include "scenefile/json_text.h"
#include "scenefile/restore_record.h"
#include "scenefile/sidecar_source.h"

namespace {

const char originalItemWord[] = "OriginalItem";

// As tolower in the C locale, inline: it runs once per byte of every tag.
unsigned char lowerAscii(char character) {
    unsigned char byte = static_cast<unsigned char>(character);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

bool startsWithWordIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (lowerAscii(text[i]) != lowerAscii(word[i])) return false;
    }
    return true;
}

// "OriginalItem <flag> <file>": the first such tag of the item; false for none.
bool originalItemTag(const Scene &scene, const SceneItem &item, std::string_view *found) {
    for (size_t k = 1; k <= scene.tagCount(item); ++k) {
        std::string_view tag = scene.texts().text(scene.tag(item, k));
        if (startsWithWordIgnoringCase(tag, originalItemWord) && tag.size() >= sizeof originalItemWord + 2 &&
            tag[sizeof originalItemWord - 1] == ' ' && tag[sizeof originalItemWord + 1] == ' ') {
            *found = tag;
            return true;
        }
    }
    return false;
}

// The item's tag; false when it has none or is gone. The converted lines
// know each item already.
bool taggedItem(const Scene &scene, const LoadedScene &loaded, const ConvertedLines *lines, size_t fileItem,
                const SceneItem **item, std::string_view *tag) {
    *item = lines ? lines->itemAfter(fileItem) : scene.find(loaded.itemIds[fileItem]);
    return *item && originalItemTag(scene, **item, tag);
}

}  // namespace

std::string sidecarPath(const std::string &scenePath) { return scenePath + ".vacuize.json"; }

void writeSidecar(std::ostream &stream, const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                  const SidecarSource *source, const ConvertedLines *lines, const SceneDigest *written) {
    // Each item is made in a small buffer that goes out when it is full.
    const size_t piece = 1 << 16;
    std::string out;
    out.reserve(2 * piece);
    out += "{\n";
    if (source) out += sourceLine(*source);
    out += "  \"items\": [";
    const char *separator = "\n";
    const SceneItem *item = nullptr;
    for (size_t i = 0; i < file.items.size(); ++i) {
        std::string_view tag;
        if (!taggedItem(scene, loaded, lines, i, &item, &tag)) continue;
        out += separator;
        out += "    {\n      \"id\": \"";
        out += fileIdText(file.items[i].id);
        out += "\",\n";
        appendTextField(out, "      ", "name", scene.name(*item));
        appendTextField(out, "      ", "originalFile", tag.substr(sizeof originalItemWord + 2));
        bool hasGeometry = tag[sizeof originalItemWord] == '1';
        out += hasGeometry ? "      \"hasGeometry\": true\n    }" : "      \"hasGeometry\": false\n    }";
        separator = ",\n";
        if (out.size() >= piece) {
            stream.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
        }
    }
    out += *separator == ',' ? "\n  ]" : "]";
    if (lines) {
        out += ",\n  ";
        stream.write(out.data(), static_cast<std::streamsize>(out.size()));
        out.clear();
        writeRestoreRecord(stream, {file, loaded, scene, *lines}, written ? *written : convertedDigest(*lines));
    }
    out += "\n}\n";
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}

std::string sidecarText(const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                        const SidecarSource *source, const ConvertedLines *lines) {
    std::ostringstream text;
    writeSidecar(text, file, loaded, scene, source, lines);
    if (text.bad()) throw std::bad_alloc();  // a string stream that cannot grow does not throw
    return text.str();
}
