// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/restore_record_reader.h"

#include <iterator>
#include <limits>

#include "platform/regular_file.h"
#include "restore/json_pull_reader.h"
#include "scenefile/json_text.h"
#include "scenefile/restore_record.h"

namespace {

// A block of texts is closed once it holds this much; one text longer
// than that has a block of its own.
constexpr size_t blockSize = 16 << 20;

// Digits of either case count, so 'f' and 'F' both give 15. Anything else throws RestoreError,
// which readInto passes on as it is.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw RestoreError("a text of the record is not hex digits");
}

// The fields an entry must have, as bits: each one read sets its own.
class Fields {
public:
    // The bit must be below the width of unsigned, so callers leave the loop body with `continue`
    // on an unknown key, whose field is -1, before they get here.
    void saw(unsigned bit) { seen_ |= 1u << bit; }
    bool has(unsigned bit) const { return (seen_ >> bit) & 1u; }
    // The first `required` of names were seen.
    void require(const std::string_view *names, size_t required, const char *entry) const {
        // The position in names is the bit itself, so a table's order and the numbers passed to
        // saw() must agree. The first missing name in table order is the one reported.
        for (unsigned bit = 0; bit < required; ++bit) {
            if (!has(bit)) throw JsonSyntaxError(std::string(entry) + " without \"" + std::string(names[bit]) + "\"");
        }
    }

private:
    unsigned seen_ = 0;
};

// Walks the sidecar once, front to back, pulling values from json_ and filing them in sidecar_.
// readDocument hands "restore" to readRecord, which calls readSection for each section, and that
// calls readChange for each change. Texts are appended to the record's blocks and referred to by
// position, so a growing list of blocks leaves earlier RecordTexts valid.
class RecordReader {
public:
    RecordReader(JsonPullReader &json, Sidecar &sidecar, const std::string &name, const SceneDigest *scene)
        : json_(json), sidecar_(sidecar), name_(name), scene_(scene) {}
    void readDocument();

private:
    std::string &openBlock();
    RecordText readText(bool keep = true);
    RecordText readPlainString();
    void readTextList(std::vector<RecordText> *texts, bool keep = true);
    bool namesTheScene() const;
    void readItems();
    void readRecord();
    void readSection();
    void readChange();

    JsonPullReader &json_;
    Sidecar &sidecar_;
    const std::string &name_;
    const SceneDigest *scene_;
    // Points into sidecar_.record and is null until readRecord sets it. The text readers that keep
    // what they read, and namesTheScene, dereference it unchecked, so they may run only inside a
    // record.
    RestoreRecord *record_ = nullptr;
    bool forEdits_ = true;  // the texts that find changes in an edited scene are kept
    // Shared by every level of nesting: reading a text given as bytes, or an inner object,
    // overwrites key_. A caller must therefore have decided what its key means before it reads the
    // value.
    std::string key_, scratch_, unkept_;
    std::vector<RecordText> previous_, next_;  // a section's neighbours as read
    std::optional<RecordText> sectionId_;       // the ID of the section being read, once read
};

// A text goes wholly into the block that is open when it starts, so a block may outgrow blockSize.
// The reserve of 17 MiB lets a text begun just below 16 MiB run on for 1 MiB before the string has
// to reallocate.
std::string &RecordReader::openBlock() {
    std::vector<std::string> &blocks = record_->blocks;
    if (blocks.empty() || blocks.back().size() >= blockSize) {
        blocks.emplace_back();
        blocks.back().reserve(blockSize + blockSize / 16);
    }
    return blocks.back();
}

// Must be called before another block is opened, because it measures from begin to the end of the
// last block. begin fits 32 bits since openBlock only hands out blocks holding less than 16 MiB;
// the length has no such bound and is checked.
RecordText finished(const std::vector<std::string> &blocks, size_t begin) {
    size_t length = blocks.back().size() - begin;
    if (length > std::numeric_limits<uint32_t>::max()) throw JsonSyntaxError("a text of the record is too long");
    return {static_cast<uint32_t>(blocks.size() - 1), static_cast<uint32_t>(begin), static_cast<uint32_t>(length)};
}

// A JSON string, or {"bytes": "hex"} for a text that is not UTF-8; one
// not kept is read all the same, and checked.
RecordText RecordReader::readText(bool keep) {
    // Texts not kept are decoded into unkept_, emptied here for each text so that it does not grow
    // with the record. The caller then gets an empty RecordText, which points at nothing that was
    // read.
    unkept_.clear();
    std::string &block = keep ? openBlock() : unkept_;
    const size_t begin = block.size();
    if (json_.next() == '"') {
        json_.readString(&block);
        return keep ? finished(record_->blocks, begin) : RecordText();
    }
    if (json_.next() != '{') throw JsonSyntaxError("a text of the record is neither a string nor its bytes");
    json_.beginObject();
    bool hasBytes = false;
    while (json_.nextMember(&key_)) {
        if (key_ != "bytes") {
            json_.skipValue();
            continue;
        }
        hasBytes = true;
        scratch_.clear();
        json_.readString(&scratch_);
        if (scratch_.size() % 2) throw RestoreError("a text of the record has an odd number of hex digits");
        // Going back to begin makes a repeated "bytes" member replace the earlier one instead of
        // adding to it. The digits are then taken in pairs: "41" gives 4 * 16 + 1 = 65, the byte
        // 'A'.
        block.resize(begin);
        for (size_t i = 0; i < scratch_.size(); i += 2) {
            block += static_cast<char>(hexDigit(scratch_[i]) * 16 + hexDigit(scratch_[i + 1]));
        }
    }
    if (!hasBytes) throw JsonSyntaxError("a text of the record without its \"bytes\"");
    return keep ? finished(record_->blocks, begin) : RecordText();
}

// For IDs and kinds, which must be JSON strings: the {"bytes": ...} form is not accepted here, and
// the text is kept whether or not the scene was edited.
RecordText RecordReader::readPlainString() {
    std::string &block = openBlock();
    const size_t begin = block.size();
    json_.readString(&block);
    return finished(record_->blocks, begin);
}

// With keep false the elements are still checked but the list stays empty, so a section's
// neighbour counts come out as 0 for an unedited scene.
void RecordReader::readTextList(std::vector<RecordText> *texts, bool keep) {
    texts->clear();
    json_.beginArray();
    while (json_.nextElement()) {
        RecordText text = readText(keep);
        if (keep) texts->push_back(text);
    }
}

// The record's size and SHA-256 are those of the scene given.
bool RecordReader::namesTheScene() const {
    // Without a scene to compare with the answer is no, and everything is kept. It is also no
    // while the size or digest has not been read yet, so a record that puts its sections first is
    // merely kept whole.
    return scene_ && record_->convertedSize == scene_->size && record_->convertedSha256 == scene_->sha256;
}

// Only counted and checked: the sidecar a restore of some objects leaves
// reads the list again.
void RecordReader::readItems() {
    sidecar_.itemCount = 0;
    // Peeking at the next character before taking the offset lets the span start at the list
    // itself. Its end is never 0 once a list was read, and itemsOf relies on that to tell a
    // missing list.
    json_.next();
    sidecar_.items.begin = json_.offset();
    json_.beginArray();
    while (json_.nextElement()) {
        json_.skipValue();
        ++sidecar_.itemCount;
    }
    sidecar_.items.end = json_.offset();
}

// The index of key among names, or -1. Lengths are compared first, so
// that most keys are told apart without comparing their text.
template <size_t count>
int fieldOf(std::string_view key, const std::string_view (&names)[count]) {
    for (size_t i = 0; i < count; ++i) {
        // The comparison of lengths also guards key[0]: no name in the tables is empty, so an
        // empty key fails there and its first character is never looked at.
        if (names[i].size() == key.size() && names[i][0] == key[0] && names[i] == key) return static_cast<int>(i);
    }
    return -1;
}

// The positions are the case labels in readChange and the bits in Fields, so a field that is moved
// or inserted here needs the switch changed with it. All ten are required.
constexpr std::string_view changeFields[] = {"for", "line", "place", "replaces", "nth", "of", "before", "after",
                                             "converted", "original"};

void RecordReader::readChange() {
    RecordedChange change;
    Fields fields;
    json_.beginObject();
    while (json_.nextMember(&key_)) {
        int field = fieldOf(key_, changeFields);
        switch (field) {
        case 0:
            change.forId = readPlainString();
            // Mostly the section's own ID: its text is kept once.
            if (sectionId_ && record_->text(change.forId) == record_->text(*sectionId_)) {
                // The copy just read is the last text in its block, so cutting the block back to
                // where it began removes it and nothing else. This must happen before another text
                // is read. If the section's "id" comes after its "changes", sectionId_ is still
                // empty and each change keeps its own copy.
                record_->blocks[change.forId.block].resize(change.forId.begin);
                change.forId = *sectionId_;
            }
            break;
        case 1:
            change.line = static_cast<size_t>(json_.readCount());
            break;
        case 2:
            // Checked to be a count and required like the others, but not stored.
            json_.readCount();
            break;
        case 3:
        case 4:
        case 5: {
            uint64_t value = json_.readCount();
            if (value > std::numeric_limits<uint32_t>::max()) throw JsonSyntaxError("a change's count is too large");
            // Fields 3, 4 and 5 pick replaces, nth and of in that order. A value above 32 bits was
            // refused just before, so the narrowing loses nothing.
            uint32_t *counts[] = {&change.replaces, &change.nth, &change.of};
            *counts[field - 3] = static_cast<uint32_t>(value);
            break;
        }
        case 6:
        case 7: {
            std::optional<RecordText> &side = field == 6 ? change.before : change.after;
            side.reset();
            // null leaves the side without a value, which differs from an empty text. When texts
            // are not kept, a side that was there still holds an empty RecordText, so its presence
            // is not lost.
            if (!json_.readNull()) side = readText(forEdits_);
            break;
        }
        case 8:
            change.converted = readText(forEdits_);
            break;
        case 9:
            change.original = readText();
            break;
        default:
            json_.skipValue();
            continue;
        }
        fields.saw(static_cast<unsigned>(field));
    }
    fields.require(changeFields, std::size(changeFields), "a change");
    record_->changes.push_back(change);
}

// The first ten must be there; the place only with the two lists.
constexpr std::string_view sectionFields[] = {"id",   "kind",  "converted", "loadedObject",    "name",
                                              "originalName", "layer", "line", "lines", "changes",
                                              "place", "previousObjects", "nextObjects"};

void RecordReader::readSection() {
    RecordedSection section;
    Fields fields;
    std::vector<RecordText> &previous = previous_, &next = next_;
    previous.clear();
    next.clear();
    json_.next();
    section.span.begin = json_.offset();
    // The section owns the changes from here to the end of the list once it is read: with 120
    // changes before it and 3 of its own, firstChange is 120 and changeCount 3.
    section.firstChange = record_->changes.size();
    sectionId_.reset();
    json_.beginObject();
    while (json_.nextMember(&key_)) {
        int field = fieldOf(key_, sectionFields);
        switch (field) {
        case 0:
            section.id = readPlainString();
            sectionId_ = section.id;
            break;
        case 1:
            section.kind = readPlainString();
            break;
        case 2:
            section.converted = json_.readBool();
            break;
        case 3:
            section.loadedObject = json_.readBool();
            break;
        case 4:
            section.name = readText();
            break;
        case 5:
            section.originalName = readText();
            break;
        case 6:
            json_.readInteger();
            break;
        case 7:
            section.line = static_cast<size_t>(json_.readCount());
            break;
        case 8:
            section.lines = static_cast<size_t>(json_.readCount());
            break;
        case 9:
            // Drops what an earlier "changes" member of the same section added, so that a repeated
            // one replaces it.
            record_->changes.truncate(section.firstChange);
            json_.beginArray();
            while (json_.nextElement()) readChange();
            break;
        case 10:
            section.place = static_cast<size_t>(json_.readCount());
            break;
        case 11:
        case 12:
            readTextList(field == 11 ? &previous : &next, forEdits_);
            break;
        default:
            json_.skipValue();
            continue;
        }
        fields.saw(static_cast<unsigned>(field));
    }
    section.span.end = json_.offset();
    fields.require(sectionFields, 10, "a section");
    if (fields.has(10) && !(fields.has(11) && fields.has(12))) {
        throw JsonSyntaxError("a section with its place but not its neighbours");
    }
    // The ID is read as the record's reader always did, so that the same IDs pass.
    section.idValue = static_cast<uint32_t>(std::stoul(std::string(record_->text(section.id)), nullptr, 16));
    section.changeCount = record_->changes.size() - section.firstChange;
    // The neighbours are added only now because the two lists may come in either order, while
    // nextObject counts on the previous ones standing first. With neighbours at 40 and 2 previous
    // objects, the first next object is at 42.
    section.neighbours = record_->neighbours.size();
    if (fields.has(10)) {
        section.previousObjects = static_cast<uint32_t>(previous.size());
        section.nextObjects = static_cast<uint32_t>(next.size());
        for (const RecordText &name : previous) record_->neighbours.push_back(name);
        for (const RecordText &name : next) record_->neighbours.push_back(name);
    } else {
        section.place = 0;
    }
    record_->sections.push_back(section);
}

constexpr std::string_view recordFields[] = {"format", "sceneVersion", "convertedSize", "convertedSha256", "sections"};

void RecordReader::readRecord() {
    // A repeated "restore" starts again from an empty record. record_ points into the sidecar,
    // which must stay where it is until reading ends.
    sidecar_.record.emplace();
    sidecar_.otherRecordFields.clear();
    forEdits_ = true;
    record_ = &*sidecar_.record;
    Fields fields;
    json_.beginObject();
    while (json_.nextMember(&key_)) {
        const std::string key = key_;
        if (key == "format") {
            int64_t format = json_.readInteger();
            if (format != restoreRecordFormat) {
                throw RestoreError(name_ + ": its record is of format " + std::to_string(format) +
                                   "; this vacuize reads " + std::to_string(restoreRecordFormat));
            }
            fields.saw(0);
        } else if (key == "sceneVersion") {
            record_->sceneVersion = static_cast<int>(json_.readInteger());
            fields.saw(1);
        } else if (key == "convertedSize") {
            record_->convertedSize = json_.readCount();
            fields.saw(2);
        } else if (key == "convertedSha256") {
            record_->convertedSha256.clear();
            json_.readString(&record_->convertedSha256);
            fields.saw(3);
        } else if (key == "sections") {
            // Decided once, before the first section, for all of them. The lists are emptied in
            // case "sections" is repeated, but the blocks are not, since `objects` may already
            // refer to texts in them.
            forEdits_ = !namesTheScene();
            record_->keptForEdits = forEdits_;
            record_->sections.clear();
            record_->changes.clear();
            record_->neighbours.clear();
            json_.beginArray();
            while (json_.nextElement()) readSection();
            fields.saw(4);
        } else if (key == "objects") {
            // Kept even for an unedited scene. hasObjects tells an empty list from none, as this
            // member is not required.
            readTextList(&record_->objects);
            record_->hasObjects = true;
        } else {
            sidecar_.otherRecordFields[key] = json_.rawValue();
        }
    }
    fields.require(recordFields, std::size(recordFields), "a record");
    // A size or digest repeated after the sections can replace the one that matched, when the
    // texts needed for an edited scene are already dropped; such a record is refused.
    if (!record_->keptForEdits && !namesTheScene()) throw JsonSyntaxError("a record that names two scenes");
}

void RecordReader::readDocument() {
    json_.beginObject();
    while (json_.nextMember(&key_)) {
        if (key_ == "items") {
            readItems();
        } else if (key_ == "restore") {
            readRecord();
        } else {
            std::string key = key_;
            sidecar_.otherFields[key] = json_.rawValue();
        }
    }
    json_.finish();
    // readAgain compares the file's size with this one, so it is taken only after the whole text
    // has been read.
    sidecar_.size = json_.offset();
}

void readInto(Sidecar &sidecar, const JsonPullReader::Source &source, const std::string &name,
              const SceneDigest *scene) {
    JsonPullReader json(source);
    try {
        // A RestoreError thrown while reading matches neither handler below and reaches the caller
        // with its own message.
        RecordReader(json, sidecar, name, scene).readDocument();
    } catch (const JsonSyntaxError &error) {
        throw RestoreError(name + ": not a sidecar vacuize can read (" + error.what() + ")");
    } catch (const std::logic_error &) {
        // std::stoul throws std::invalid_argument when there are no digits to convert and
        // std::out_of_range when the number is too large; both are std::logic_error.
        throw RestoreError(name + ": an ID of the record is not hex digits");
    }
}

}  // namespace

nlohmann::json recordTextValue(std::string_view text) {
    std::string quoted;
    // Quoting is done only to learn whether the text is UTF-8; the quoted form is dropped. A lone
    // byte 0x80 is not, and becomes {"bytes": "80"}, which readText turns back into that byte.
    if (appendJsonString(quoted, text)) return std::string(text);
    std::string hex;
    for (char character : text) appendHex(hex, static_cast<unsigned char>(character));
    return nlohmann::json{{"bytes", hex}};
}

Sidecar readSidecar(const std::string &path, const SceneDigest *scene) {
    RegularFile file;
    std::string error;
    if (!file.open(path, &error)) throw RestoreError(error);
    Sidecar sidecar;
    // A path that is not empty is what sends later reads to the file; parseSidecar leaves it empty
    // and keeps the text instead.
    sidecar.path = path;
    readInto(
        sidecar,
        [&](char *buffer, size_t count) {
            long long got = file.read(buffer, count);
            if (got < 0) throw RestoreError("cannot read " + path + ": " + file.lastError());
            return static_cast<size_t>(got);
        },
        path, scene);
    return sidecar;
}

Sidecar parseSidecar(const std::string &text, const std::string &name) {
    Sidecar sidecar;
    sidecar.text = text;
    size_t at = 0;
    readInto(
        sidecar,
        [&](char *buffer, size_t count) {
            // Once the text is used up this gives 0 bytes, which tells the reader that the input
            // has ended.
            size_t part = std::min(count, text.size() - at);
            text.copy(buffer, part, at);
            at += part;
            return part;
        },
        name, nullptr);
    return sidecar;
}

std::string Sidecar::changedSince() const {
    return (path.empty() ? std::string("the sidecar") : path) + ": changed while it was read; nothing written";
}

void Sidecar::readAgain(const SidecarSpan &span, const std::function<void(JsonPullReader &)> &read) const {
    RegularFile file;
    uint64_t at = span.begin;
    if (!path.empty()) {
        std::string error;
        if (!file.open(path, &error)) throw RestoreError(error);
        if (file.size() != size || !file.seek(span.begin)) throw RestoreError(changedSince());
    } else if (span.end > text.size()) {
        throw RestoreError(changedSince());
    }
    JsonPullReader json([&](char *buffer, size_t count) {
        // The source stops at span.end, so the entry looks like a whole document to the reader.
        // For a span of [100, 130) a request for 4096 bytes gets at most 30, and the next one
        // after those gets 0.
        size_t part = static_cast<size_t>(std::min<uint64_t>(count, span.end - at));
        if (path.empty()) {
            text.copy(buffer, part, static_cast<size_t>(at));
        } else {
            long long got = part ? file.read(buffer, part) : 0;
            if (got < 0) throw RestoreError("cannot read " + path + ": " + file.lastError());
            part = static_cast<size_t>(got);
        }
        at += part;
        return part;
    });
    try {
        read(json);
        // read must consume exactly one value, since finish() then expects the end of the span. A
        // value that no longer parses there means the sidecar is not the one first read, and is
        // reported as such.
        json.finish();
    } catch (const JsonSyntaxError &) {
        throw RestoreError(changedSince());
    } catch (const nlohmann::json::exception &) {
        throw RestoreError(changedSince());
    }
}

nlohmann::json Sidecar::entry(const SidecarSpan &span) const {
    nlohmann::json value;
    readAgain(span, [&](JsonPullReader &json) { value = nlohmann::json::parse(json.rawValue()); });
    return value;
}

nlohmann::json Sidecar::itemsOf(const std::function<bool(std::string_view id)> &wanted) const {
    nlohmann::json items = nlohmann::json::array();
    if (this->items.end == 0) return items;  // the sidecar had no list
    readAgain(this->items, [&](JsonPullReader &json) {
        json.beginArray();
        while (json.nextElement()) {
            // Items are parsed one at a time and only the wanted ones are held, in the sidecar's
            // order. One without a string "id" is left out. The view passed to wanted lasts only
            // for that call.
            nlohmann::json item = nlohmann::json::parse(json.rawValue());
            if (item.is_object() && item.contains("id") && item["id"].is_string() &&
                wanted(item["id"].get<std::string>())) {
                items.push_back(std::move(item));
            }
        }
    });
    return items;
}
