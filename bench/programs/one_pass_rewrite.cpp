// The floor the converter is measured against: a one-pass text rewrite that
// writes the same two files as `vacuize convert IN -o OUT --select-all
// --disable-shadows` on any scene the converter takes (LWSC 1 to 5 and 8,
// LF or CRLF): each loaded object becomes a null named by its file name
// (its ID kept where the version writes IDs), its mesh-only lines and blocks
// go, its shadow bits are cleared, and the sidecar lists it. It follows only
// the sections and blocks that decide which lines are an object's, checks
// nothing and runs no plug-in: the least work that gives those bytes.
//   one_pass_rewrite IN OUT
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/path_parts.h"
#include "scenefile/object_counter.h"
#include "scenefile/object_path.h"

namespace {

using Text = std::string_view;

const std::unordered_set<Text> meshOnlyWords = {
    "SubPatchLevel",      "APSDisplay",          "APSRender",         "NodeDisplacement", "NodeDisplacementOrder",
    "PolygonEdgeFlags",   "PolygonEdgeThickness", "PolygonEdgeColor", "PolygonEdgesZScale", "EdgeNominalDistance",
    "NodeEdges"};
// Lines that end a bone's section and go back to its object's.
const std::unordered_set<Text> objectOnlyWords = {
    "ChangeObject", "ShowObject",      "ObjectMotion",  "BoneFalloffType", "FasterBones",   "BoneMode",
    "NumLimitedBones", "UseObjGI",     "ShadowOptions", "ExcludeLight"};
const std::unordered_set<Text> objectPluginClasses = {"MeshDeformerHandler", "MeshModifierHandler", "PrimitiveHandler",
                                                      "DisplacementHandler", "CustomObjHandler"};

bool startsWith(Text text, Text start) { return text.compare(0, start.size(), start) == 0; }
Text firstWord(Text text) { return text.substr(0, text.find(' ')); }
Text afterWord(Text text) {
    size_t blank = text.find(' ');
    return blank == Text::npos ? Text() : text.substr(blank + 1);
}

// Output in large pieces through one buffer.
class Output {
public:
    explicit Output(const std::string &path) : file_(std::fopen(path.c_str(), "wb")) { buffer_.reserve(piece); }
    ~Output() {
        flush();
        std::fclose(file_);
    }
    Output &operator<<(Text text) {
        buffer_.append(text.data(), text.size());
        if (buffer_.size() >= piece) flush();
        return *this;
    }
    Output &operator<<(char c) {
        buffer_ += c;
        return *this;
    }
    bool opened() const { return file_ != nullptr; }

private:
    static constexpr size_t piece = 1 << 20;
    void flush() {
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        buffer_.clear();
    }
    std::FILE *file_;
    std::string buffer_;
};

// Strict UTF-8 (no overlong form, surrogate or code point above U+10FFFF).
bool isUtf8(Text text) {
    for (size_t at = 0; at < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[at]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
                                      : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
        if (length == 0 || text.size() - at < length) return false;
        unsigned char second = length > 1 ? static_cast<unsigned char>(text[at + 1]) : 0x80;
        unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
        unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
        if (length > 1 && (second < low || second > high)) return false;
        for (size_t k = 2; k < length; ++k) {
            if ((static_cast<unsigned char>(text[at + k]) & 0xc0) != 0x80) return false;
        }
        at += length;
    }
    return true;
}

void writeField(Output &out, const char *key, Text text) {
    static const char hex[] = "0123456789abcdef";
    out << "      \"" << key;
    if (!isUtf8(text)) {
        out << "Bytes\": \"";
        for (char c : text) out << hex[static_cast<unsigned char>(c) >> 4] << hex[c & 15];
        out << "\",\n";
        return;
    }
    out << "\": \"";
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        const char *escape = c == '"' ? "\\\"" : c == '\\' ? "\\\\" : c == '\b' ? "\\b" : c == '\f' ? "\\f"
                           : c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == '\t' ? "\\t" : nullptr;
        if (escape) {
            out << escape;
        } else if (byte < 0x20) {
            out << "\\u00" << hex[byte >> 4] << hex[byte & 15];
        } else {
            out << c;
        }
    }
    out << "\",\n";
}

// Whether the object the scene loads counts as having geometry, as the
// converter decides it: a file not found or not counted counts as having it.
class GeometryCounts {
public:
    explicit GeometryCounts(const std::string &sceneFolder) : finder_(sceneFolder, "") {}
    bool hasGeometry(Text path, int layer) {
        if (path == lastPath_ && layer == lastLayer_) return lastAnswer_;
        lastPath_.assign(path.data(), path.size());
        lastLayer_ = layer;
        const std::string &found = finder_.find(lastPath_);
        lastAnswer_ = true;
        if (found.empty()) return lastAnswer_;
        auto counted = counts_.find(found);
        if (counted == counts_.end()) {
            ObjectCounts counts;
            bool ok = true;
            try {
                counts = countObjectFile(found);
            } catch (const ObjectFileError &) {
                ok = false;
            }
            counted = counts_.emplace(found, std::make_pair(ok, counts)).first;
        }
        uint64_t points = 0, polygons = 0;
        if (counted->second.first && sceneLayerCounts(counted->second.second, layer, &points, &polygons)) {
            lastAnswer_ = points > 1 || polygons != 0;
        }
        return lastAnswer_;
    }

private:
    ObjectFileFinder finder_;
    std::unordered_map<std::string, std::pair<bool, ObjectCounts>> counts_;
    std::string lastPath_;
    int lastLayer_ = -1;
    bool lastAnswer_ = true;
};

enum class Section { None, LoadedObject, OtherObject, Bone, Other };

class Rewrite {
public:
    Rewrite(Output &scene, Output &sidecar, const std::string &sceneFolder)
        : scene_(scene), sidecar_(sidecar), geometry_(sceneFolder) {}

    void line(Text text, Text ending, size_t index);
    void finish() { sidecar_ << (converted_ ? "\n  ]\n}\n" : "]\n}\n"); }

private:
    bool blockLine(Text text, Text ending);
    void statement(Text text, Text ending);
    void loadedObject(Text word, Text rest, Text ending);

    Output &scene_;
    Output &sidecar_;
    GeometryCounts geometry_;
    int version_ = 0;
    Section section_ = Section::None;
    Section boneOwner_ = Section::None;
    bool inPlugin_ = false, afterEndPlugin_ = false;
    size_t depth_ = 0;
    bool meshBlockMayFollow_ = false, inMeshBlock_ = false;
    uint32_t objects_ = 0;  // objects so far: the implicit IDs before version 4
    size_t converted_ = 0;
};

void Rewrite::line(Text text, Text ending, size_t index) {
    if (index == 1) version_ = std::atoi(std::string(text).c_str());
    bool keep = index < 2 || inPlugin_ || (afterEndPlugin_ && startsWith(text, "PluginEnabled "));
    afterEndPlugin_ = false;
    if (inPlugin_ && startsWith(text, "EndPlugin")) inPlugin_ = false, afterEndPlugin_ = true;
    if (keep) {
        scene_ << text << ending;
        return;
    }
    if (blockLine(text, ending)) return;
    meshBlockMayFollow_ = false;
    if (text.empty() || text[0] == ' ' || text[0] == '\t') {
        scene_ << text << ending;
        return;
    }
    statement(text, ending);
}

// `{` ... `}` blocks, nested; one right after a mesh-only line goes with it.
bool Rewrite::blockLine(Text text, Text ending) {
    size_t first = text.find_first_not_of(" \t");
    bool opens = first != Text::npos && text[first] == '{';
    bool closes = first != Text::npos && text.substr(first) == "}";
    if (depth_ == 0 && !opens && !closes) return false;
    if (opens && depth_++ == 0) inMeshBlock_ = meshBlockMayFollow_;
    if (closes) --depth_;
    if (!inMeshBlock_) scene_ << text << ending;
    if (depth_ == 0) inMeshBlock_ = false;
    meshBlockMayFollow_ = false;
    return true;
}

void Rewrite::statement(Text text, Text ending) {
    Text word = firstWord(text), rest = afterWord(text);
    if (section_ == Section::Bone &&
        (objectOnlyWords.count(word) || meshOnlyWords.count(word) ||
         (word == "Plugin" && objectPluginClasses.count(firstWord(rest))))) {
        section_ = boneOwner_;
    }
    if (word == "Plugin") inPlugin_ = true;
    if (word == "LoadObject" || word == "LoadObjectLayer") return loadedObject(word, rest, ending);
    if (word == "AddNullObject") section_ = Section::OtherObject, ++objects_;
    if (word == "AddBone" && section_ != Section::Bone) boneOwner_ = section_;
    if (word == "AddBone") section_ = Section::Bone;
    if (word == "AddLight" || word == "AddCamera" || word == "AmbientColor" || word == "GlobalMipmapMultiplier") {
        section_ = Section::Other;
    }
    if (section_ == Section::LoadedObject && meshOnlyWords.count(word)) {
        meshBlockMayFollow_ = true;
        return;
    }
    if (section_ == Section::LoadedObject && word == "ShadowOptions") {
        unsigned long bits = std::strtoul(std::string(rest).c_str(), nullptr, 10);
        if (bits & 7u) {
            scene_ << "ShadowOptions " << std::to_string(bits & ~7ul) << ending;
            return;
        }
    }
    scene_ << text << ending;
}

// LoadObject <path>, LoadObjectLayer <layer> [<id>] <path>.
void Rewrite::loadedObject(Text word, Text rest, Text ending) {
    section_ = Section::LoadedObject;
    int layer = 0;
    if (word == "LoadObjectLayer") {
        layer = std::atoi(std::string(firstWord(rest)).c_str());
        rest = afterWord(rest);
    }
    Text idText;
    char implicitId[16];
    if (version_ >= 4) {
        idText = firstWord(rest);
        rest = afterWord(rest);
    }
    std::snprintf(implicitId, sizeof implicitId, "%08x", 0x10000000u | objects_++);
    Text path = rest;
    size_t cut = path.find_last_of("/\\:");
    Text name = cut == Text::npos ? path : path.substr(cut + 1);
    if (name.empty()) name = "Null";  // a path that ends in a separator names nothing
    scene_ << "AddNullObject ";
    if (!idText.empty()) scene_ << idText << ' ';
    scene_ << name << ending;

    std::string id(idText);
    for (char &c : id) c = static_cast<char>(c >= 'A' && c <= 'F' ? c + ('a' - 'A') : c);
    sidecar_ << (converted_++ ? ",\n" : "\n") << "    {\n      \"id\": \"" << (id.empty() ? Text(implicitId) : Text(id))
             << "\",\n";
    writeField(sidecar_, "name", name);
    writeField(sidecar_, "originalFile", path);
    sidecar_ << (geometry_.hasGeometry(path, layer) ? "      \"hasGeometry\": true\n    }"
                                                     : "      \"hasGeometry\": false\n    }");
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: one_pass_rewrite IN OUT\n");
        return 2;
    }
    int descriptor = open(argv[1], O_RDONLY);
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || status.st_size == 0) {
        std::fprintf(stderr, "one_pass_rewrite: cannot read %s\n", argv[1]);
        return 1;
    }
    size_t size = static_cast<size_t>(status.st_size);
    void *mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (mapped == MAP_FAILED) return 1;
    madvise(mapped, size, MADV_SEQUENTIAL);
    Text text(static_cast<const char *>(mapped), size);
    std::string out = argv[2];
    {
        Output scene(out), sidecar(out + ".vacuize.json");
        if (!scene.opened() || !sidecar.opened()) return 1;
        sidecar << "{\n  \"items\": [";
        Rewrite rewrite(scene, sidecar, folderOfFile(argv[1]));
        size_t index = 0;
        for (size_t at = 0; at < text.size(); ++index) {
            size_t end = text.find('\n', at);
            end = end == Text::npos ? text.size() : end + 1;
            size_t content = end - (end > at && text[end - 1] == '\n');
            content -= content > at && text[content - 1] == '\r' && content < end;
            rewrite.line(text.substr(at, content - at), text.substr(content, end - content), index);
            at = end;
        }
        rewrite.finish();
    }
    munmap(mapped, size);
    close(descriptor);
    return 0;
}
