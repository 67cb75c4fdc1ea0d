// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/restore_record_reader.h"

#include "platform/regular_file.h"
#include "scenefile/json_text.h"
#include "scenefile/restore_record.h"

namespace {

std::string wholeFile(const std::string &path) {
    RegularFile file;
    std::string error;
    if (!file.open(path, &error)) throw RestoreError(error);
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        long long got = file.read(buffer, sizeof buffer);
        if (got < 0) throw RestoreError("cannot read " + path + ": " + file.lastError());
        if (got == 0) return text;
        text.append(buffer, static_cast<size_t>(got));
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw RestoreError("a text of the record is not hex digits");
}

std::optional<std::string> optionalText(const nlohmann::json &value) {
    if (value.is_null()) return std::nullopt;
    return recordText(value);
}

std::vector<std::string> texts(const nlohmann::json &values) {
    std::vector<std::string> out;
    for (const nlohmann::json &value : values) out.push_back(recordText(value));
    return out;
}

RecordedChange readChange(const nlohmann::json &value) {
    RecordedChange change;
    change.forId = value.at("for").get<std::string>();
    change.line = value.at("line").get<size_t>();
    change.place = value.at("place").get<size_t>();
    change.replaces = value.at("replaces").get<size_t>();
    change.nth = value.at("nth").get<size_t>();
    change.of = value.at("of").get<size_t>();
    change.before = optionalText(value.at("before"));
    change.after = optionalText(value.at("after"));
    change.converted = recordText(value.at("converted"));
    change.original = recordText(value.at("original"));
    return change;
}

RecordedSection readSection(const nlohmann::json &value) {
    RecordedSection section;
    section.id = value.at("id").get<std::string>();
    section.idValue = static_cast<uint32_t>(std::stoul(section.id, nullptr, 16));
    section.kind = value.at("kind").get<std::string>();
    section.converted = value.at("converted").get<bool>();
    section.loadedObject = value.at("loadedObject").get<bool>();
    section.name = recordText(value.at("name"));
    section.originalName = recordText(value.at("originalName"));
    section.layer = value.at("layer").get<int>();
    section.line = value.at("line").get<size_t>();
    section.lines = value.at("lines").get<size_t>();
    if (value.contains("place")) {
        section.place = value.at("place").get<size_t>();
        section.previousObjects = texts(value.at("previousObjects"));
        section.nextObjects = texts(value.at("nextObjects"));
    }
    for (const nlohmann::json &change : value.at("changes")) section.changes.push_back(readChange(change));
    return section;
}

}  // namespace

std::string recordText(const nlohmann::json &value) {
    if (value.is_string()) return value.get<std::string>();
    std::string hex = value.at("bytes").get<std::string>();
    if (hex.size() % 2) throw RestoreError("a text of the record has an odd number of hex digits");
    std::string text;
    for (size_t i = 0; i < hex.size(); i += 2) text += static_cast<char>(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1]));
    return text;
}

nlohmann::json recordTextValue(const std::string &text) {
    std::string quoted;
    if (appendJsonString(quoted, text)) return text;
    std::string hex;
    for (char character : text) appendHex(hex, static_cast<unsigned char>(character));
    return nlohmann::json{{"bytes", hex}};
}

Sidecar readSidecar(const std::string &path) { return parseSidecar(wholeFile(path), path); }

Sidecar parseSidecar(const std::string &text, const std::string &path) {
    Sidecar sidecar;
    try {
        sidecar.document = nlohmann::json::parse(text);
        if (!sidecar.document.contains("restore")) return sidecar;
        const nlohmann::json &block = sidecar.document.at("restore");
        int format = block.at("format").get<int>();
        if (format != restoreRecordFormat) {
            throw RestoreError(path + ": its record is of format " + std::to_string(format) + "; this vacuize reads " +
                               std::to_string(restoreRecordFormat));
        }
        RestoreRecord record;
        record.sceneVersion = block.at("sceneVersion").get<int>();
        record.convertedSize = block.at("convertedSize").get<uint64_t>();
        record.convertedSha256 = block.at("convertedSha256").get<std::string>();
        for (const nlohmann::json &section : block.at("sections")) record.sections.push_back(readSection(section));
        if (block.contains("objects")) record.objects = texts(block.at("objects"));
        sidecar.record = std::move(record);
    } catch (const nlohmann::json::exception &error) {
        throw RestoreError(path + ": not a sidecar vacuize can read (" + error.what() + ")");
    } catch (const std::logic_error &) {
        throw RestoreError(path + ": an ID of the record is not hex digits");
    }
    return sidecar;
}
