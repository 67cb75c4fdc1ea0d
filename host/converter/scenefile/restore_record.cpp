// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/restore_record.h"

#include <algorithm>
#include <streambuf>

#include "scenefile/json_text.h"
#include "scenefile/sha256.h"

namespace {

// Counts and digests what goes through it, keeping nothing.
class DigestBuffer : public std::streambuf {
public:
    // Meant to be called once the whole scene has gone through the stream, because both values
    // cover just the bytes seen so far.
    SceneDigest finish() { return {size_, sha_.hexDigest()}; }

protected:
    // No put area is ever set, so single characters put on the stream arrive here. They go through
    // xsputn to keep the count and the hash in step. An end-of-file argument carries no byte, and
    // the 0 returned for it means success.
    int overflow(int character) override {
        if (character == traits_type::eof()) return 0;
        char byte = static_cast<char>(character);
        xsputn(&byte, 1);
        return character;
    }
    // Reporting the full count tells the stream that the write succeeded; a smaller number would
    // put it in a failed state and end the digest early.
    std::streamsize xsputn(const char *data, std::streamsize count) override {
        sha_.add(data, static_cast<size_t>(count));
        size_ += static_cast<uint64_t>(count);
        return count;
    }

private:
    Sha256 sha_;
    uint64_t size_ = 0;
};

// A text as a JSON string, or {"bytes": "hex"} where it is not UTF-8.
void appendText(std::string &out, std::string_view text) {
    // The object form follows only when appendJsonString returns false, so this relies on that
    // call leaving `out` as it was in that case.
    if (appendJsonString(out, text)) return;
    out += "{\"bytes\": \"";
    for (char character : text) appendHex(out, static_cast<unsigned char>(character));
    out += "\"}";
}

// Fills the buffer from its end, since the digits come out lowest first: 305 stores '5', '0', '3'
// and appends the last three characters. The do-while makes 0 come out as "0", and 24 characters
// hold the 20 digits of the largest 64-bit number.
void appendNumber(std::string &out, size_t number) {
    char digits[24];
    size_t at = sizeof digits;
    do {
        digits[--at] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number);
    out.append(digits + at, sizeof digits - at);
}

bool isObject(FileItemKind kind) { return kind == FileItemKind::LoadedObject || kind == FileItemKind::NullObject; }

// One change: a run of lines of a section that the conversion removed or
// wrote anew.
struct Change {
    size_t firstLine = 0;  // of the file
    // One past the last line, so the run is the half-open range from firstLine to endLine. Removed
    // lines count here but not in `replaced`, which is 0 for a pure removal.
    size_t endLine = 0;
    size_t place = 0;      // its first converted line in the section
    size_t replaced = 0;   // converted lines it holds
    int cause = -1;        // the item whose conversion made it (causeOf)
};

// Builds the record in text_ and passes it to the stream in pieces. write() walks the sections,
// section() groups a section's changed lines into Change runs, and appendChange() writes one run
// with its context. The ConvertedScene is held by reference and must outlive the writer.
class RecordWriter {
public:
    RecordWriter(std::ostream &out, const ConvertedScene &converted) : out_(out), c_(converted) {
        for (size_t i = 0; i < c_.file.items.size(); ++i) {
            if (isObject(c_.file.items[i].kind)) objects_.push_back(static_cast<int>(i));
        }
    }
    void write(const SceneDigest &digest);

private:
    // Maps a bone to the object that holds it and leaves other items as they are; a negative owner
    // stays -1.
    int topOf(int owner) const {
        if (owner < 0) return -1;
        return c_.file.items[owner].kind == FileItemKind::Bone ? c_.file.items[owner].owner : owner;
    }
    // The name after conversion where the item still has a converted counterpart, otherwise the
    // name it had in the file.
    std::string_view nameNow(size_t item) const {
        const SceneItem *now = c_.lines.itemAfter(item);
        return now ? c_.lines.nameAfter(*now) : c_.file.nameOf(c_.file.items[item]);
    }
    int causeOf(size_t line, int owner) const;
    // Gives -1 for anything but a bone, which causeOf reads as "no cause found here".
    int boneOwner(int item) const {
        if (item < 0) return -1;
        return c_.file.items[item].kind == FileItemKind::Bone ? c_.file.items[item].owner : -1;
    }
    void section(const ConvertedSection &section, size_t convertedFirst);
    void appendNeighbours(int top);
    void appendObjectNames();
    void appendChange(const Change &change, const ConvertedSection &fates, const std::vector<std::string_view> &section,
                      size_t convertedFirst);
    // Writes out once 64 KiB have gathered. The test runs between sections and between names, so
    // text_ can grow past that size while one section is being built.
    void flushIfFull() {
        if (text_.size() < (1 << 16)) return;
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

    std::ostream &out_;
    const ConvertedScene &c_;
    // Indexes into file.items, filled in ascending order, which the binary search in
    // appendNeighbours depends on.
    std::vector<int> objects_;  // the file's objects in order
    std::string text_;
    // Doubles as a flag: it starts with a comma once a section has been written, and write() looks
    // at that to close the array.
    const char *separator_ = "\n";
    // Kept from section to section, so that their room is made once.
    std::vector<std::string_view> lines_;
    std::vector<Change> changes_;
    std::string converted_;
};

// The object whose conversion made the line change: the one that owned the
// removed bone the line named, or else the line's own section's item.
int RecordWriter::causeOf(size_t line, int owner) const {
    // `owner` must be a valid item index here, as it is used before topOf could turn a negative
    // one into -1.
    const FileItem &item = c_.file.items[owner];
    int cause = -1;
    // A light, camera or object parented to a bone: its parent line changed because of the object
    // that owned the bone.
    if (item.hasParentLine && item.parentLine == line && item.kind != FileItemKind::Bone) cause = boneOwner(item.parent);
    // For a bone, the parent line points elsewhere only when the parent bone belongs to another
    // object. A parent within the same object falls through to topOf, which gives that same
    // object.
    if (item.hasParentLine && item.parentLine == line && item.kind == FileItemKind::Bone && item.parent >= 0 &&
        c_.file.items[item.parent].kind == FileItemKind::Bone && c_.file.items[item.parent].owner != item.owner) {
        cause = boneOwner(item.parent);
    }
    for (const TargetLine &target : c_.file.targetLinesOf(item)) {
        if (target.first != line) continue;
        // A target line holds an ID and not an index, so the items are searched for it. If it
        // names a bone of object 2, the cause is object 2; if it names something other than a
        // bone, cause stays -1 and the line's own item is used.
        for (size_t i = 0; i < c_.file.items.size() && cause < 0; ++i) {
            if (c_.file.items[i].id == target.second) cause = boneOwner(static_cast<int>(i));
        }
    }
    return cause >= 0 ? cause : topOf(owner);
}

// Where IDs are implicit, every object's name in order: an object that no
// change names can still be found when objects before it come and go.
void RecordWriter::appendObjectNames() {
    text_ += ",\n    \"objects\": [";
    for (size_t place = 0; place < objects_.size(); ++place) {
        if (place) text_ += ", ";
        appendText(text_, nameNow(objects_[place]));
        flushIfFull();
    }
    text_ += "]";
}

void RecordWriter::appendNeighbours(int top) {
    // `top` must be one of objects_, which section() ensures by calling this for objects alone;
    // the result is then its exact position among them.
    size_t place = static_cast<size_t>(std::lower_bound(objects_.begin(), objects_.end(), top) - objects_.begin());
    text_ += "      \"place\": ";
    appendNumber(text_, place);
    text_ += ",\n      \"previousObjects\": [";
    const char *comma = "";
    // Up to two names on each side, in file order. With place 5 these are objects 3 and 4, then 6
    // and 7; with place 1 the test avoids wrapping below zero and only object 0 is listed.
    for (size_t k = place >= 2 ? place - 2 : 0; k < place; ++k, comma = ", ") {
        text_ += comma;
        appendText(text_, nameNow(objects_[k]));
    }
    text_ += "],\n      \"nextObjects\": [";
    comma = "";
    for (size_t k = place + 1; k < objects_.size() && k <= place + 2; ++k, comma = ", ") {
        text_ += comma;
        appendText(text_, nameNow(objects_[k]));
    }
    text_ += "],\n";
}

void RecordWriter::appendChange(const Change &change, const ConvertedSection &fates,
                                const std::vector<std::string_view> &section, size_t convertedFirst) {
    LinePattern pattern;
    pattern.atStart = change.place == 0;
    pattern.atEnd = change.place + change.replaced == section.size();
    size_t from = pattern.atStart ? 0 : change.place - 1;
    size_t to = pattern.atEnd ? section.size() : change.place + change.replaced + 1;
    pattern.lines.assign(section.begin() + static_cast<long>(from), section.begin() + static_cast<long>(to));
    // The pattern was cut from this section, so `from` is itself among the places found. If they
    // are 3 and 12 and `from` is 12, the record says nth 1 of 2: nth counts from 0.
    std::vector<size_t> places = patternPlaces(section, pattern);
    size_t nth = 0;
    while (nth < places.size() && places[nth] != from) ++nth;

    const SceneFile &file = c_.file;
    std::string &converted = converted_;
    converted.clear();
    // Kept lines take their new text but the ending their original had in the file. When the whole
    // run was removed, the converted text stays empty.
    for (size_t line = change.firstLine; line < change.endLine; ++line) {
        const LineFate &fate = (*fates.lines)[line - fates.first];
        if (fate.removed) continue;
        converted += fate.text;
        converted += file.text().substr(fate.span.begin + fate.span.length, fate.span.endingLength);
    }
    // The lines of a change are adjacent, so the original is a single slice of the file, from the
    // first line's first byte through the last line's ending.
    const SceneLine &first = (*fates.lines)[change.firstLine - fates.first].span;
    const SceneLine &last = (*fates.lines)[change.endLine - 1 - fates.first].span;
    std::string_view original =
        file.text().substr(first.begin, last.begin + last.length + last.endingLength - first.begin);

    text_ += "        {\"for\": \"";
    appendFileId(text_, file.items[change.cause].id);
    text_ += "\", \"line\": ";
    // Counts from 0, as convertedFirst is the number of converted lines before the section.
    appendNumber(text_, convertedFirst + change.place);
    text_ += ", \"place\": ";
    appendNumber(text_, change.place);
    text_ += ", \"replaces\": ";
    appendNumber(text_, change.replaced);
    text_ += ", \"nth\": ";
    appendNumber(text_, nth);
    text_ += ", \"of\": ";
    appendNumber(text_, places.size());
    text_ += ",\n         \"before\": ";
    if (pattern.atStart) {
        text_ += "null";
    } else {
        appendText(text_, section[change.place - 1]);
    }
    text_ += ", \"after\": ";
    if (pattern.atEnd) {
        text_ += "null";
    } else {
        appendText(text_, section[change.place + change.replaced]);
    }
    text_ += ",\n         \"converted\": ";
    appendText(text_, converted);
    text_ += ",\n         \"original\": ";
    appendText(text_, original);
    text_ += "}";
}

void RecordWriter::section(const ConvertedSection &fates, size_t convertedFirst) {
    const int top = fates.top;
    std::vector<std::string_view> &lines = lines_;
    std::vector<Change> &changes = changes_;
    lines.clear();
    changes.clear();
    for (size_t line = fates.first; line < fates.end; ++line) {
        const LineFate &fate = (*fates.lines)[line - fates.first];
        if (fate.changed) {
            if (changes.empty() || changes.back().endLine != line) {
                changes.push_back({line, line, lines.size(), 0, causeOf(line, fate.owner)});
            }
            changes.back().endLine = line + 1;
            // A removed line has no place in the converted section, so it must not reach `lines`,
            // whose size serves as the next place.
            if (fate.removed) continue;
            ++changes.back().replaced;
        }
        lines.push_back(fate.text);
    }
    const FileItem &item = c_.file.items[top];
    // Converted: the run acted on the item itself, not only on lines that
    // named another object's bones.
    bool converted = false;
    for (const Change &change : changes) converted = converted || change.cause == top;
    text_ += separator_;
    separator_ = ",\n";
    text_ += "    {\n      \"id\": \"";
    appendFileId(text_, item.id);
    text_ += "\",\n      \"kind\": \"";
    text_ += kindWord(item.kind);
    text_ += "\",\n      \"converted\": ";
    text_ += converted ? "true" : "false";
    text_ += ",\n      \"loadedObject\": ";
    text_ += item.kind == FileItemKind::LoadedObject ? "true" : "false";
    text_ += ",\n      \"name\": ";
    appendText(text_, nameNow(static_cast<size_t>(top)));
    text_ += ",\n      \"originalName\": ";
    appendText(text_, c_.file.nameOf(item));
    text_ += ",\n      \"layer\": ";
    appendNumber(text_, static_cast<size_t>(item.layer));
    text_ += ",\n      \"line\": ";
    appendNumber(text_, convertedFirst);
    text_ += ",\n      \"lines\": ";
    appendNumber(text_, lines.size());
    text_ += ",\n";
    if (isObject(item.kind)) appendNeighbours(top);
    text_ += "      \"changes\": [\n";
    // Done in a second pass because the contexts and their counts need the section's converted
    // lines complete.
    for (size_t k = 0; k < changes.size(); ++k) {
        if (k) text_ += ",\n";
        appendChange(changes[k], fates, lines, convertedFirst);
    }
    text_ += "\n      ]\n    }";
    flushIfFull();
}

void RecordWriter::write(const SceneDigest &digest) {
    text_ += "\"restore\": {\n    \"format\": " + std::to_string(restoreRecordFormat) + ",\n    \"sceneVersion\": " +
             std::to_string(c_.file.version) + ",\n    \"convertedSize\": " + std::to_string(digest.size) +
             ",\n    \"convertedSha256\": \"" + digest.sha256 + "\",\n    \"sections\": [";
    size_t converted = 0;  // converted lines before the section
    c_.lines.forEachSection([&](const ConvertedSection &fates) {
        // An unchanged section is counted from its bounds alone, without reading its line fates.
        if (!fates.changed) {
            converted += fates.end - fates.first;
            return;
        }
        bool anyChange = false;
        size_t kept = 0;
        for (const LineFate &fate : *fates.lines) {
            anyChange = anyChange || fate.changed;
            kept += !fate.removed;
        }
        // Lines that belong to no top-level item get no entry, yet those kept still count below.
        // The count is raised after the call, since section() needs the lines before it.
        if (fates.top >= 0 && anyChange) section(fates, converted);
        converted += kept;
    });
    text_ += *separator_ == ',' ? "\n    ]" : "]";
    if (c_.file.version <= 3) appendObjectNames();
    text_ += "\n  }";
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
}

}  // namespace

const char *kindWord(FileItemKind kind) {
    switch (kind) {
    case FileItemKind::LoadedObject:
    case FileItemKind::NullObject: return "object";
    case FileItemKind::Bone: return "bone";
    case FileItemKind::Light: return "light";
    case FileItemKind::Camera: return "camera";
    }
    return "";
}

std::vector<size_t> sectionStarts(const SceneFile &file) {
    std::vector<size_t> starts;
    for (const FileItem &item : file.items) {
        if (item.kind != FileItemKind::Bone) starts.push_back(item.declarationLine);
    }
    // The items are not relied on to stand in file order; sorting makes the starts ascending.
    std::sort(starts.begin(), starts.end());
    return starts;
}

// Runs the scene's own writer into the digest, so the size and hash describe exactly the bytes it
// produces, without holding them in memory.
SceneDigest convertedDigest(const ConvertedLines &lines) {
    DigestBuffer buffer;
    std::ostream stream(&buffer);
    lines.write(stream);
    return buffer.finish();
}

std::vector<size_t> patternPlaces(const std::vector<std::string_view> &section, const LinePattern &pattern) {
    std::vector<size_t> places;
    const size_t length = pattern.lines.size();
    if (length > section.size()) return places;
    // Adding on the left keeps the unsigned test from wrapping. In a section A, B, A, B the
    // pattern A, B is found at 0 and 2, and with atEnd only at 2.
    for (size_t at = 0; at + length <= section.size(); ++at) {
        if (pattern.atStart && at != 0) break;
        if (pattern.atEnd && at + length != section.size()) continue;
        // At the start, the first pattern line is the item's declaration, which may say something
        // else by now, so the comparison begins at the second line.
        size_t k = pattern.atStart ? 1 : 0;
        while (k < length && section[at + k] == pattern.lines[k]) ++k;
        if (k == length) places.push_back(at);
    }
    return places;
}

void writeRestoreRecord(std::ostream &out, const ConvertedScene &converted, const SceneDigest &digest) {
    RecordWriter(out, converted).write(digest);
}
