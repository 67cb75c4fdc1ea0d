// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
//
// The sidecar's record of what the conversion changed, as read back. It is
// read as it comes, never held whole: the texts go into large blocks of
// their own and each recorded section into a few fixed fields; of the rest
// of the sidecar only where each section and the list of items stand in it
// is kept, to be read again for the sidecar that a restore of some objects
// leaves.
#ifndef CONVERTER_RESTORE_RESTORE_RECORD_READER_H
#define CONVERTER_RESTORE_RESTORE_RECORD_READER_H

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "restore/chunked_list.h"
#include "scenefile/restore_record.h"

class RestoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text of the record, where it stands in the record's blocks.
struct RecordText {
    uint32_t block = 0;
    uint32_t begin = 0;
    uint32_t length = 0;
    bool operator==(const RecordText &other) const {
        return block == other.block && begin == other.begin && length == other.length;
    }
};

// Where a value stands in the sidecar's text: bytes [begin, end).
struct SidecarSpan {
    uint64_t begin = 0;
    uint64_t end = 0;
};

// Laid out without padding: a record has millions.
struct RecordedChange {
    RecordText forId;       // the converted object this change undoes
    uint32_t replaces = 0;  // lines of the converted scene
    size_t line = 0;        // its first converted line in the converted scene
    uint32_t nth = 0;       // which of the places its context had
    uint32_t of = 0;
    std::optional<RecordText> before, after;
    RecordText converted, original;  // lines with their endings
};

struct RecordedSection {
    RecordText id;
    uint32_t idValue = 0;
    RecordText kind;
    bool converted = false;  // its declaration was rewritten: a converted object
    bool loadedObject = false;
    RecordText name, originalName;
    size_t line = 0;
    size_t lines = 0;
    size_t place = 0;
    // In the record's neighbours: the objects before it, then those after it.
    size_t neighbours = 0;
    uint32_t previousObjects = 0, nextObjects = 0;
    size_t firstChange = 0;  // in the record's changes
    size_t changeCount = 0;
    SidecarSpan span;  // the section's entry in the sidecar
};

struct RestoreRecord {
    int sceneVersion = 0;
    uint64_t convertedSize = 0;
    std::string convertedSha256;
    ChunkedList<RecordedSection> sections;
    ChunkedList<RecordedChange> changes;
    ChunkedList<RecordText> neighbours;
    std::vector<RecordText> objects;  // implicit IDs: every object's name, in order
    bool hasObjects = false;
    // False when the record was read for the unedited scene it names: the
    // texts that only find changes in an edited scene (the lines around a
    // change, its converted lines, an object's neighbours) were checked,
    // not kept.
    bool keptForEdits = true;
    std::vector<std::string> blocks;  // the texts

    std::string_view text(RecordText text) const {
        return std::string_view(blocks[text.block]).substr(text.begin, text.length);
    }
    const RecordedChange &change(const RecordedSection &section, size_t k) const {
        return changes[section.firstChange + k];
    }
    std::string_view previousObject(const RecordedSection &section, size_t k) const {
        return text(neighbours[section.neighbours + k]);
    }
    std::string_view nextObject(const RecordedSection &section, size_t k) const {
        return text(neighbours[section.neighbours + section.previousObjects + k]);
    }
};

class JsonPullReader;

// The sidecar as read.
struct Sidecar {
    std::optional<RestoreRecord> record;  // none in sidecars older than the record
    size_t itemCount = 0;                 // the entries of "items"
    SidecarSpan items;                    // where that list stands
    // Members other than "items" and "restore", and those of "restore" but
    // its lists and numbers, as written.
    std::map<std::string, std::string> otherFields, otherRecordFields;
    // Whence an entry is read again: the file, or the text it was read from.
    std::string path;
    std::string text;
    uint64_t size = 0;  // as read

    // The entry at span, as JSON; throws RestoreError when it cannot be
    // read again as it was.
    nlohmann::json entry(const SidecarSpan &span) const;
    // The entries of "items" whose "id" is one of ids, read again in order.
    nlohmann::json itemsOf(const std::function<bool(std::string_view id)> &wanted) const;

private:
    std::string changedSince() const;
    void readAgain(const SidecarSpan &span, const std::function<void(JsonPullReader &)> &read) const;
};

// Throws RestoreError naming the file when it cannot be read, is not JSON,
// or holds a record of another format. Given the converted scene's size
// and SHA-256, a record of that scene keeps only what an unedited scene needs.
Sidecar readSidecar(const std::string &path, const SceneDigest *scene = nullptr);

// The same from the sidecar's text; name says whose it is in messages.
Sidecar parseSidecar(const std::string &text, const std::string &name);

// A text field of the record as the sidecar writes it: a JSON string, or
// {"bytes": "hex"}.
nlohmann::json recordTextValue(std::string_view text);

#endif
