// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
//
// The sidecar's record of what the conversion changed, as read back.
#ifndef CONVERTER_RESTORE_RESTORE_RECORD_READER_H
#define CONVERTER_RESTORE_RESTORE_RECORD_READER_H

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class RestoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RecordedChange {
    std::string forId;  // the converted object this change undoes
    size_t line = 0;    // its first converted line in the converted scene
    size_t place = 0;   // the same, counted in its section
    size_t replaces = 0;
    size_t nth = 0;     // which of the places its context had
    size_t of = 0;
    std::optional<std::string> before, after;
    std::string converted, original;  // lines with their endings
};

struct RecordedSection {
    std::string id;
    uint32_t idValue = 0;
    std::string kind;
    bool converted = false;  // its declaration was rewritten: a converted object
    bool loadedObject = false;
    std::string name, originalName;
    int layer = 0;
    size_t line = 0;
    size_t lines = 0;
    size_t place = 0;
    std::vector<std::string> previousObjects, nextObjects;
    std::vector<RecordedChange> changes;
};

struct RestoreRecord {
    int sceneVersion = 0;
    uint64_t convertedSize = 0;
    std::string convertedSha256;
    std::vector<RecordedSection> sections;
    std::vector<std::string> objects;  // implicit IDs: every object's name, in order
};

// The whole sidecar as read.
struct Sidecar {
    nlohmann::json document;
    std::optional<RestoreRecord> record;  // none in sidecars older than the record
};

// Throws RestoreError naming the file when it cannot be read, is not JSON,
// or holds a record of another format.
Sidecar readSidecar(const std::string &path);

// The same from the sidecar's text; name says whose it is in messages.
Sidecar parseSidecar(const std::string &text, const std::string &name);

// A text field of the record: a JSON string, or {"bytes": "hex"}.
std::string recordText(const nlohmann::json &value);
nlohmann::json recordTextValue(const std::string &text);

#endif
