// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/sidecar_writer.h"

#include <sstream>

#include "scenefile/sidecar_source.h"

namespace {

// The length of the UTF-8 sequence that starts at `at`; 0 when none does.
size_t sequenceLength(const std::string &text, size_t at) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
    if (length == 0 || text.size() - at < length) return 0;
    // The second byte's range rules out overlong forms, surrogates and
    // code points above U+10FFFF.
    unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t k = 2; k < length; ++k) {
        if ((byte(k) & 0xc0) != 0x80) return 0;
    }
    return length;
}

void appendHex(std::string &out, unsigned char byte) {
    out += "0123456789abcdef"[byte >> 4];
    out += "0123456789abcdef"[byte & 15];
}

// As JSON writes a string: quotes, backslashes and control characters
// escaped, everything else (UTF-8 above ASCII included) as it is. False,
// with out as it was, for a text that is not strict UTF-8 (no overlong
// form, no surrogate, nothing above U+10FFFF), which JSON text must be.
bool appendJsonString(std::string &out, const std::string &text) {
    size_t mark = out.size();
    out += '"';
    size_t plain = 0;  // the start of the run not yet written
    for (size_t at = 0; at < text.size();) {
        unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            size_t length = sequenceLength(text, at);
            if (length == 0) {
                out.resize(mark);
                return false;
            }
            at += length;
            continue;
        }
        ++at;
        if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
        out.append(text, plain, at - 1 - plain);
        plain = at;
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            appendHex(out, byte);
        }
    }
    out.append(text, plain, std::string::npos);
    out += '"';
    return true;
}

// `"key": "text"`, or `"keyBytes": "hex"` for a text that is not UTF-8.
void appendTextField(std::string &out, const char *key, const std::string &text) {
    out += "      \"";
    out += key;
    out += "\": ";
    if (!appendJsonString(out, text)) {
        out.resize(out.size() - 3);
        out += "Bytes\": \"";
        for (char character : text) appendHex(out, static_cast<unsigned char>(character));
        out += '"';
    }
    out += ",\n";
}

const char originalItemWord[] = "OriginalItem";

// As tolower in the C locale, inline: it runs once per byte of every tag.
unsigned char lowerAscii(char character) {
    unsigned char byte = static_cast<unsigned char>(character);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

bool startsWithWordIgnoringCase(const std::string &text, const std::string &word) {
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (lowerAscii(text[i]) != lowerAscii(word[i])) return false;
    }
    return true;
}

// "OriginalItem <flag> <file>": the first such tag of the item; null for none.
const std::string *originalItemTag(const SceneItem &item) {
    for (const std::string &tag : item.tags) {
        if (startsWithWordIgnoringCase(tag, originalItemWord) && tag.size() >= sizeof originalItemWord + 2 &&
            tag[sizeof originalItemWord - 1] == ' ' && tag[sizeof originalItemWord + 1] == ' ') {
            return &tag;
        }
    }
    return nullptr;
}

// The item's tag, or null when it has none or is gone.
const std::string *taggedItem(const Scene &scene, const LoadedScene &loaded, size_t fileItem, const SceneItem **item) {
    *item = scene.find(loaded.itemIds[fileItem]);
    return *item ? originalItemTag(**item) : nullptr;
}

}  // namespace

std::string sidecarPath(const std::string &scenePath) { return scenePath + ".vacuize.json"; }

void writeSidecar(std::ostream &stream, const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                  const SidecarSource *source) {
    // Each item is made in a small buffer that goes out when it is full.
    const size_t piece = 1 << 16;
    std::string out;
    out.reserve(2 * piece);
    out += "{\n";
    if (source) out += sourceLine(*source);
    out += "  \"items\": [";
    const char *separator = "\n";
    std::string original;
    const SceneItem *item = nullptr;
    for (size_t i = 0; i < file.items.size(); ++i) {
        const std::string *tag = taggedItem(scene, loaded, i, &item);
        if (!tag) continue;
        out += separator;
        out += "    {\n      \"id\": \"";
        out += fileIdText(file.items[i].id);
        out += "\",\n";
        appendTextField(out, "name", item->name);
        original.assign(*tag, sizeof originalItemWord + 2, std::string::npos);
        appendTextField(out, "originalFile", original);
        bool hasGeometry = (*tag)[sizeof originalItemWord] == '1';
        out += hasGeometry ? "      \"hasGeometry\": true\n    }" : "      \"hasGeometry\": false\n    }";
        separator = ",\n";
        if (out.size() >= piece) {
            stream.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
        }
    }
    out += *separator == ',' ? "\n  ]\n}\n" : "]\n}\n";
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}

std::string sidecarText(const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                        const SidecarSource *source) {
    std::ostringstream text;
    writeSidecar(text, file, loaded, scene, source);
    return text.str();
}
