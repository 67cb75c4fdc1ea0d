// The floor the converter is measured against: a one-pass text rewrite that
// reads a generated scene (bench/programs/generated_scene.cpp) and writes
// the same two files as `standin convert IN -o OUT --select-all
// --disable-shadows`: each loaded object becomes a null named by its file
// name, its SubPatchLevel goes, its shadow options are 0, and the sidecar
// lists it. It knows only the statements the generated scenes hold, checks
// nothing and runs no plug-in: the least work that gives those bytes.
//   one_pass_rewrite IN OUT
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_map>

#include "scenefile/object_counter.h"

namespace {

bool startsWith(const std::string &text, size_t at, const char *start) {
    return text.compare(at, std::char_traits<char>::length(start), start) == 0;
}

void appendJsonString(std::string &out, const std::string &text, size_t at, size_t end) {
    out += '"';
    for (; at < end; ++at) {
        if (text[at] == '"' || text[at] == '\\') out += '\\';
        out += text[at];
    }
    out += '"';
}

// One object file counted once, as the converter does.
bool hasGeometry(const std::string &path, std::unordered_map<std::string, bool> &known) {
    auto found = known.find(path);
    if (found != known.end()) return found->second;
    uint64_t points = 0, polygons = 0;
    bool geometry = true;
    try {
        if (sceneLayerCounts(countObjectFile(path), 1, &points, &polygons)) geometry = points > 1 || polygons != 0;
    } catch (const ObjectFileError &) {
    }
    return known[path] = geometry;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: one_pass_rewrite IN OUT\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary | std::ios::ate);
    std::string text(static_cast<size_t>(input.tellg()), '\0');
    input.seekg(0).read(&text[0], static_cast<std::streamsize>(text.size()));
    std::string scene, sidecar = "{\n  \"items\": [";
    scene.reserve(text.size());
    std::unordered_map<std::string, bool> geometry;
    const char *separator = "\n";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        if (startsWith(text, at, "LoadObjectLayer ")) {
            // LoadObjectLayer <layer> <id> <path>
            size_t id = text.find(' ', at + 16) + 1, path = id + 9, pathEnd = end - 1;
            size_t name = text.find_last_of("/\\:", pathEnd - 1);
            name = name < path || name == std::string::npos ? path : name + 1;
            scene.append("AddNullObject ").append(text, id, 9).append(text, name, pathEnd - name) += '\n';
            sidecar.append(separator).append("    {\n      \"id\": \"").append(text, id, 8).append("\",\n      \"name\": ");
            appendJsonString(sidecar, text, name, pathEnd);
            sidecar += ",\n      \"originalFile\": ";
            appendJsonString(sidecar, text, path, pathEnd);
            sidecar += hasGeometry(text.substr(path, pathEnd - path), geometry) ? ",\n      \"hasGeometry\": true\n    }"
                                                                                : ",\n      \"hasGeometry\": false\n    }";
            separator = ",\n";
        } else if (startsWith(text, at, "ShadowOptions ")) {
            scene += "ShadowOptions 0\n";
        } else if (!startsWith(text, at, "SubPatchLevel ")) {
            scene.append(text, at, end - at);
        }
        at = end;
    }
    sidecar += *separator == ',' ? "\n  ]\n}\n" : "]\n}\n";
    std::string out = argv[2];
    std::ofstream(out, std::ios::binary) << scene;
    std::ofstream(out + ".vacuize.json", std::ios::binary) << sidecar;
    return 0;
}
