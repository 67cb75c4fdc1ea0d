// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/sidecar_source.h"

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/regular_file.h"
#include "scenefile/output_files.h"
#include "scenefile/sha256.h"
#include "scenefile/sidecar_writer.h"

namespace {

const char sourceKey[] = "  \"source\": ";
const size_t headBytes = 1 << 16;  // a source line is far shorter

std::string sidecarHead(const std::string &path) {
    RegularFile file;
    std::string error;
    if (!file.open(path, &error)) return "";
    std::string head(headBytes, '\0');
    long long got = file.read(&head[0], head.size());
    head.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return head;
}

}  // namespace

// The content folder is left out: the same folder has other names on other
// machines, and the pair's bytes must not depend on them.
std::string optionsRecord(const ConvertRequest &request) {
    const ConvertOptions &options = request.options;
    nlohmann::ordered_json record = {
        {"select", options.select},
        {"selectPattern", options.selectPatterns},
        {"selectFile", options.selectFiles},
        {"selectAll", options.selectAll},
        {"prefix", options.prefix},
        {"suffix", options.suffix},
        {"descendants", options.descendants},
        {"removeBones", options.removeBones},
        {"disableShadows", options.disableShadows},
        {"storeOriginalNames", options.storeOriginalNames},
        {"removeMorphMixer", options.removeMorphMixer},
    };
    // Bytes that are not UTF-8 (a prefix may hold any) are replaced, so the
    // text is always JSON; two such prefixes may then look alike, which
    // only costs a conversion.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

SidecarSource sourceOf(std::string_view sceneText, const std::string &options) {
    Sha256 digest;
    digest.add(sceneText.data(), sceneText.size());
    return {sceneText.size(), digest.hexDigest(), options};
}

bool fileSource(const std::string &scenePath, const std::string &options, SidecarSource *source) {
    uint64_t size = 0;
    std::string ignored;
    std::string digest = fileSha256(scenePath, &size, &ignored);
    if (digest.empty()) return false;
    *source = {size, digest, options};
    return true;
}

std::string sourceLine(const SidecarSource &source) {
    return std::string(sourceKey) + "{\"size\": " + std::to_string(source.size) + ", \"sha256\": \"" + source.sha256 +
           "\", \"options\": " + source.options + "},\n";
}

bool readSidecarSource(const std::string &sidecarPath, SidecarSource *source) {
    std::string head = sidecarHead(sidecarPath);
    size_t at = head.find(std::string("\n") + sourceKey);
    if (at == std::string::npos) return false;
    at += 1 + sizeof sourceKey - 1;
    size_t end = head.find('\n', at);
    if (end == std::string::npos || end == at || head[end - 1] != ',') return false;
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(head.begin() + static_cast<std::ptrdiff_t>(at),
                                                  head.begin() + static_cast<std::ptrdiff_t>(end - 1), nullptr, false);
    if (!record.is_object() || !record["size"].is_number_unsigned() || !record["sha256"].is_string() ||
        !record["options"].is_object()) {
        return false;
    }
    source->size = record["size"].get<uint64_t>();
    source->sha256 = record["sha256"].get<std::string>();
    source->options = record["options"].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return true;
}

bool outputIsCurrent(const std::string &outputPath, const SidecarSource &source) {
    SidecarSource recorded;
    // A journal beside the output may stand for a write not finished: only a
    // write looks at it, so the pair is written again.
    return entryKind(journalPath(outputPath)) == EntryKind::Missing &&
           entryKind(outputPath, Links::Followed) == EntryKind::File &&
           readSidecarSource(sidecarPath(outputPath), &recorded) && recorded == source;
}
