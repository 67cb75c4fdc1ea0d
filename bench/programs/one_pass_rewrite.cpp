// The floor the converter is measured against: a one-pass text rewrite that
// writes the same two files as `vacuize convert IN -o OUT --select-all
// --disable-shadows` on any scene the converter takes (LWSC 1 to 5 and 8,
// LF or CRLF): each loaded object becomes a null named by its file name
// (its ID kept where the version writes IDs), its mesh-only lines and blocks
// go, its shadow bits are cleared, and the sidecar holds the input's size,
// digest and options, lists the object, and records each changed section for
// a restore. It follows only the sections and blocks that decide which lines
// are an object's, checks nothing and runs no plug-in: the least work that
// gives those bytes. The record's sections wait in a file beside the sidecar
// until the converted scene's digest, which comes before them, is known.
//   one_pass_rewrite IN OUT
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/path_parts.h"
#include "scenefile/json_text.h"
#include "scenefile/object_counter.h"
#include "scenefile/object_path.h"
#include "scenefile/sha256.h"

namespace {

using Text = std::string_view;

// In a loaded object's section a line starting with one of these words is dropped, together with a
// block that follows directly. In a bone's section it first ends that section.
const std::unordered_set<Text> meshOnlyWords = {
    "SubPatchLevel",      "APSDisplay",          "APSRender",         "NodeDisplacement", "NodeDisplacementOrder",
    "PolygonEdgeFlags",   "PolygonEdgeThickness", "PolygonEdgeColor", "PolygonEdgesZScale", "EdgeNominalDistance",
    "NodeEdges"};
// Lines that end a bone's section and go back to its object's.
const std::unordered_set<Text> objectOnlyWords = {
    "ChangeObject", "ShowObject",      "ObjectMotion",  "BoneFalloffType", "FasterBones",   "BoneMode",
    "NumLimitedBones", "UseObjGI",     "ShadowOptions", "ExcludeLight"};
// A Plugin line of one of these classes also ends a bone's section, since the plug-in belongs to
// the object.
const std::unordered_set<Text> objectPluginClasses = {"MeshDeformerHandler", "MeshModifierHandler", "PrimitiveHandler",
                                                      "DisplacementHandler", "CustomObjHandler"};
// The options `--select-all --disable-shadows` record, as the converter writes them.
const char optionsText[] =
    "{\"select\":[],\"selectPattern\":[],\"selectFile\":[],\"selectAll\":true,\"prefix\":\"\",\"suffix\":\"\","
    "\"descendants\":false,\"removeBones\":false,\"disableShadows\":true,\"storeOriginalNames\":true,"
    "\"removeMorphMixer\":false}";

bool startsWith(Text text, Text start) { return text.compare(0, start.size(), start) == 0; }
Text firstWord(Text text) { return text.substr(0, text.find(' ')); }
// Skips a single blank, so names keep their own: "10000000 My Null" gives "My Null". Without a
// blank the result is empty, while firstWord gives the whole text.
Text afterWord(Text text) {
    size_t blank = text.find(' ');
    return blank == Text::npos ? Text() : text.substr(blank + 1);
}

// Output in large pieces through one buffer, digested as it goes when asked.
class Output {
public:
    // Opened for reading as well as writing, because append reads another output's file back
    // through the same handle.
    Output(const std::string &path, bool digested)
        : file_(std::fopen(path.c_str(), "w+b")), digested_(digested) {
        buffer_.reserve(2 * piece);
    }
    ~Output() {
        flush();
        if (file_) std::fclose(file_);
    }
    Output &operator<<(Text text) {
        buffer_.append(text.data(), text.size());
        if (buffer_.size() >= piece) flush();
        return *this;
    }
    bool opened() const { return file_ != nullptr; }
    // Counts buffered bytes too, so it is right between flushes.
    uint64_t size() const { return size_ + buffer_.size(); }
    // The flush hands the buffered bytes to the digest first; without it the tail of the file
    // would be missing. Only an output made with digested set has anything to digest.
    std::string digest() {
        flush();
        return sha_.hexDigest();
    }
    // Appends what the other file holds.
    void append(Output &other) {
        other.flush();
        std::rewind(other.file_);
        // Our own buffered text must reach the file before the copied bytes, which bypass the
        // buffer. They are counted in neither size() nor digest(); the sidecar, the one output
        // appended to, uses neither afterwards.
        flush();
        std::vector<char> piece(1 << 20);
        for (size_t got; (got = std::fread(piece.data(), 1, piece.size(), other.file_)) > 0;) {
            std::fwrite(piece.data(), 1, got, file_);
        }
    }

private:
    static constexpr size_t piece = 1 << 20;
    void flush() {
        if (digested_) sha_.add(buffer_.data(), buffer_.size());
        size_ += buffer_.size();
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        buffer_.clear();
    }
    std::FILE *file_;
    bool digested_;
    Sha256 sha_;
    uint64_t size_ = 0;
    std::string buffer_;
};

// A text as the record writes it: a JSON string, or {"bytes": "hex"}.
void appendText(std::string &out, Text text) {
    // Falls through to the hex form when the text cannot be written as a JSON string; this relies
    // on the failed call leaving the output as it was.
    if (appendJsonString(out, text)) return;
    out += "{\"bytes\": \"";
    for (char c : text) appendHex(out, static_cast<unsigned char>(c));
    out += "\"}";
}

void appendField(std::string &out, const char *key, Text text) {
    out += "      \"";
    out += key;
    out += "\": ";
    if (appendJsonString(out, text)) {
        out += ",\n";
        return;
    }
    // Takes back the three characters that close the key, so that the key can be extended: "name"
    // becomes "nameBytes", followed by the bytes in hex.
    out.resize(out.size() - 3);
    out += "Bytes\": \"";
    for (char c : text) appendHex(out, static_cast<unsigned char>(c));
    out += "\",\n";
}

// Whether the object the scene loads counts as having geometry, as the
// converter decides it: a file not found or not counted counts as having it.
class GeometryCounts {
public:
    explicit GeometryCounts(const std::string &sceneFolder) : finder_(sceneFolder, "") {}
    // Answers a repeat of the last path and layer at once, which suits scenes that load one object
    // many times in a row. Otherwise it finds the file, counts it at most once for all its layers
    // and then looks at the layer asked for.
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
                // The failure is remembered with the file, so a file that cannot be counted is not
                // read again for its next object.
                ok = false;
            }
            counted = counts_.emplace(found, std::make_pair(ok, counts)).first;
        }
        uint64_t points = 0, polygons = 0;
        if (counted->second.first && sceneLayerCounts(counted->second.second, layer, &points, &polygons)) {
            // A lone point without polygons is no geometry: 1 point and 0 polygons give false, 2
            // points give true. If the layer has no counts, the answer stays true.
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

// The top-level item a section of the record starts with.
struct SectionItem {
    // False for a light or camera, whose section only serves to end the one before it.
    bool isObject = false;
    bool loaded = false;
    std::string id;
    std::string name;          // in the converted scene
    std::string originalName;  // in the file
    int layer = 0;
    size_t place = 0;  // among the objects
};

// One line as the rewrite passed it: its text in the converted scene
// (empty when removed), and the file's bytes of it, ending included.
struct PassedLine {
    bool changed = false;
    bool removed = false;
    // A view into the mapped input, or into Record::texts_ for a replaced line, so it must not
    // outlive the section.
    Text converted;
    Text ending;
    // Points into the mapped file, where neighbouring lines adjoin; changesText relies on that to
    // take a run of lines as one stretch.
    Text original;
};

// The restore record's sections, each written once the next two objects'
// names are known, into a file of its own until the record's head is.
class Record {
public:
    explicit Record(Output &out) : out_(out) {}
    void start(SectionItem item);
    void line(Text original, Text ending, const std::string *replaced, bool removed);
    void finish();
    void writeObjectNames(std::string &out) const;

private:
    // A closed section whose changes are already text. It needs no more views of its lines and
    // waits only for the names of the objects after it.
    struct Finished {
        SectionItem item;
        size_t line = 0, lines = 0;
        std::string changes;
    };
    void close();
    std::string changesText(std::vector<Text> &section) const;
    void write(const Finished &section);

    Output &out_;
    bool open_ = false;
    SectionItem item_;
    size_t sectionLine_ = 0;  // converted lines before the section
    size_t convertedLines_ = 0;
    std::vector<PassedLine> lines_;
    std::deque<std::string> texts_;  // replaced lines, stable while the section lasts
    bool changed_ = false;
    std::vector<std::string> objectNames_;  // every object's, in order
    std::deque<Finished> waiting_;
    // Goes before the next section written: a line break for the first, a comma and line break
    // from then on.
    const char *separator_ = "\n";
};

void Record::start(SectionItem item) {
    // Must come first: closing uses the old item and the old section's first line, both
    // overwritten below.
    close();
    if (item.isObject) {
        item.place = objectNames_.size();
        objectNames_.push_back(item.name);
    }
    item_ = std::move(item);
    open_ = true;
    sectionLine_ = convertedLines_;
    // A section can go out once both following names are known: the object at place 5 needs places
    // 6 and 7, so it is written when the list holds 8 names. Later sections wait behind it, which
    // keeps scene order.
    while (!waiting_.empty() && objectNames_.size() > waiting_.front().item.place + 2) {
        write(waiting_.front());
        waiting_.pop_front();
    }
}

void Record::line(Text original, Text ending, const std::string *replaced, bool removed) {
    // Counted even before the first item, so that section line numbers include the scene's head.
    // Removed lines do not count, as the numbers refer to the converted scene.
    if (!removed) ++convertedLines_;
    if (!open_) return;
    PassedLine line;
    line.changed = removed || replaced;
    line.removed = removed;
    line.ending = ending;
    line.original = Text(original.data(), original.size() + ending.size());
    if (replaced) {
        // Copied because the caller's string may be a temporary, while the view taken next must
        // last until the section closes.
        texts_.push_back(*replaced);
        line.converted = texts_.back();
    } else if (!removed) {
        line.converted = original;
    }
    changed_ = changed_ || line.changed;
    lines_.push_back(line);
}

// Where a pattern of converted lines stands in the section, as the
// converter counts it.
std::vector<size_t> placesOf(const std::vector<Text> &section, size_t from, size_t to, bool atStart, bool atEnd) {
    std::vector<size_t> places;
    size_t length = to - from;
    for (size_t at = 0; at + length <= section.size(); ++at) {
        // A run that touches the section's start can only stand at place 0, and one that touches
        // its end only at the last lines. Others may match repeatedly: for the lines A B C A B C,
        // the pair A B stands at 0 and 3.
        if (atStart && at != 0) break;
        if (atEnd && at + length != section.size()) continue;
        size_t k = atStart ? 1 : 0;
        while (k < length && section[at + k] == section[from + k]) ++k;
        if (k == length) places.push_back(at);
    }
    return places;
}

// Fills section with the converted lines, then describes each run of adjoining changed lines as
// one change, with its neighbours and its place. For LoadObject, ShowObject, SubPatchLevel,
// ShadowOptions 7, the first run is at place 0 and replaces 1 line; SubPatchLevel and
// ShadowOptions form the second, at place 2, which also replaces 1, since a removed line leaves
// none behind.
std::string Record::changesText(std::vector<Text> &section) const {
    for (const PassedLine &line : lines_) {
        if (!line.removed) section.push_back(line.converted);
    }
    std::string out;
    size_t place = 0;
    for (size_t k = 0; k < lines_.size();) {
        if (!lines_[k].changed) {
            ++place;
            ++k;
            continue;
        }
        size_t first = k, replaced = 0;
        std::string converted;
        for (; k < lines_.size() && lines_[k].changed; ++k) {
            if (lines_[k].removed) continue;
            converted.append(lines_[k].converted.data(), lines_[k].converted.size());
            converted.append(lines_[k].ending.data(), lines_[k].ending.size());
            ++replaced;
        }
        const PassedLine &last = lines_[k - 1];
        // From the start of the run's first line to the end of its last, in the input's own bytes,
        // removed lines and line endings included.
        Text original(lines_[first].original.data(),
                      static_cast<size_t>(last.original.data() + last.original.size() - lines_[first].original.data()));
        bool atStart = place == 0, atEnd = place + replaced == section.size();
        // The pattern searched for is the run with one unchanged line on either side, where there
        // is one. Even a run that only removed lines, and so replaces 0, can then be located by
        // its neighbours.
        size_t from = atStart ? 0 : place - 1;
        size_t to = atEnd ? section.size() : place + replaced + 1;
        std::vector<size_t> places = placesOf(section, from, to, atStart, atEnd);
        // Which of the matching places is this one, counted from 0; it is written with their
        // number, so that repeated lines can be told apart.
        size_t nth = 0;
        while (nth < places.size() && places[nth] != from) ++nth;
        if (!out.empty()) out += ",\n";
        out += "        {\"for\": \"" + item_.id + "\", \"line\": " + std::to_string(sectionLine_ + place) +
               ", \"place\": " + std::to_string(place) + ", \"replaces\": " + std::to_string(replaced) +
               ", \"nth\": " + std::to_string(nth) + ", \"of\": " + std::to_string(places.size()) +
               ",\n         \"before\": ";
        if (atStart) {
            out += "null";
        } else {
            appendText(out, section[place - 1]);
        }
        out += ", \"after\": ";
        if (atEnd) {
            out += "null";
        } else {
            appendText(out, section[place + replaced]);
        }
        out += ",\n         \"converted\": ";
        appendText(out, converted);
        out += ",\n         \"original\": ";
        appendText(out, original);
        out += "}";
        place += replaced;
    }
    return out;
}

void Record::close() {
    // Nothing to do before the first item, or when already closed.
    if (!open_) return;
    open_ = false;
    if (changed_) {
        Finished section;
        std::vector<Text> converted;
        // Before the item is moved away, since the text of each change includes the item's ID.
        section.changes = changesText(converted);
        section.item = std::move(item_);
        section.line = sectionLine_;
        section.lines = converted.size();
        waiting_.push_back(std::move(section));
    }
    // The stored lines may point into texts_, so both are emptied together, after the changes have
    // become text of their own.
    lines_.clear();
    texts_.clear();
    changed_ = false;
}

// The last sections go out with the following names there are: one for the last object but one,
// none for the last.
void Record::finish() {
    close();
    for (const Finished &section : waiting_) write(section);
    waiting_.clear();
}

// Only loaded objects change here: each section is its object's own.
void Record::write(const Finished &section) {
    const SectionItem &item = section.item;
    std::string text = separator_;
    separator_ = ",\n";
    text += "    {\n      \"id\": \"" + item.id + "\",\n      \"kind\": \"object\",\n      \"converted\": true" +
            ",\n      \"loadedObject\": " + (item.loaded ? "true" : "false") + ",\n      \"name\": ";
    appendText(text, item.name);
    text += ",\n      \"originalName\": ";
    appendText(text, item.originalName);
    text += ",\n      \"layer\": " + std::to_string(item.layer) + ",\n      \"line\": " + std::to_string(section.line) +
            ",\n      \"lines\": " + std::to_string(section.lines) + ",\n";
    text += "      \"place\": " + std::to_string(item.place) + ",\n      \"previousObjects\": [";
    const char *comma = "";
    // Up to two names before the object: none at place 0, one at place 1, places 3 and 4 for place
    // 5.
    for (size_t k = item.place >= 2 ? item.place - 2 : 0; k < item.place; ++k, comma = ", ") {
        text += comma;
        appendText(text, objectNames_[k]);
    }
    text += "],\n      \"nextObjects\": [";
    comma = "";
    for (size_t k = item.place + 1; k < objectNames_.size() && k <= item.place + 2; ++k, comma = ", ") {
        text += comma;
        appendText(text, objectNames_[k]);
    }
    text += "],\n      \"changes\": [\n" + section.changes + "\n      ]\n    }";
    out_ << text;
}

void Record::writeObjectNames(std::string &out) const {
    out += ",\n    \"objects\": [";
    for (size_t k = 0; k < objectNames_.size(); ++k) {
        if (k) out += ", ";
        appendText(out, objectNames_[k]);
    }
    out += "]";
}

// What the current line belongs to. Only lines under LoadedObject are dropped or have their shadow
// bits cleared; None holds until the first item.
enum class Section { None, LoadedObject, OtherObject, Bone, Other };

// Takes the input line by line and tracks which item each belongs to. Every line ends in exactly
// one of keep, replace or drop, which pass it to the scene and the record together, so the
// record's line numbers match the scene written. The sidecar's item list is written directly, as
// the objects come.
class Rewrite {
public:
    Rewrite(Output &scene, Output &sidecar, Record &record, const std::string &sceneFolder)
        : scene_(scene), sidecar_(sidecar), record_(record), geometry_(sceneFolder) {}

    void line(Text text, Text ending, size_t index);
    // Call after the last line and before the restore head is written: it sends the waiting
    // sections out and closes the item list. The list of a scene without loaded objects closes on
    // the same line.
    void finish() {
        record_.finish();
        sidecar_ << (converted_ ? "\n  ]" : "]");
    }
    int version() const { return version_; }

private:
    bool blockLine(Text text, Text ending);
    void statement(Text text, Text ending);
    void loadedObject(Text text, Text word, Text rest, Text ending);
    void nullObject(Text rest);
    void keep(Text text, Text ending) {
        scene_ << text << ending;
        record_.line(text, ending, nullptr, false);
    }
    void replace(Text text, Text ending, const std::string &with) {
        scene_ << with << ending;
        record_.line(text, ending, &with, false);
    }
    void drop(Text text, Text ending) { record_.line(text, ending, nullptr, true); }
    // The type digit goes into the top four bits and the place below it: type 1 at place 5 gives
    // "10000005".
    std::string implicitId(uint32_t typeDigit, uint32_t place) const {
        char id[16];
        std::snprintf(id, sizeof id, "%08x", (typeDigit << 28) | place);
        return id;
    }

    Output &scene_;
    Output &sidecar_;
    Record &record_;
    GeometryCounts geometry_;
    int version_ = 0;
    Section section_ = Section::None;
    // The section the bones hang from, returned to when a line shows that the bones are over.
    Section boneOwner_ = Section::None;
    bool inPlugin_ = false, afterEndPlugin_ = false;
    size_t depth_ = 0;
    bool meshBlockMayFollow_ = false, inMeshBlock_ = false;
    // Set at the first global line after the objects; later statements no longer belong to an
    // object.
    bool objectsEnded_ = false;
    uint32_t objects_ = 0;  // objects so far: the implicit IDs before version 4
    uint32_t cameras_ = 0;
    size_t converted_ = 0;
};

void Rewrite::line(Text text, Text ending, size_t index) {
    // The version stands on the second line; the ID handling and the camera rule depend on it.
    if (index == 1) version_ = std::atoi(std::string(text).c_str());
    // Plug-in data may hold words or braces that look like scene statements, so it is passed on
    // unread. This is decided before the flags change, so that the EndPlugin line itself is still
    // kept.
    bool kept = index < 2 || inPlugin_ || (afterEndPlugin_ && startsWith(text, "PluginEnabled "));
    afterEndPlugin_ = false;
    if (inPlugin_ && startsWith(text, "EndPlugin")) inPlugin_ = false, afterEndPlugin_ = true;
    if (kept) return keep(text, ending);
    if (blockLine(text, ending)) return;
    // Only a block directly after a mesh-only line goes with it; statement sets this again if the
    // present line is one.
    meshBlockMayFollow_ = false;
    if (text.empty() || text[0] == ' ' || text[0] == '\t') return keep(text, ending);
    statement(text, ending);
}

// `{` ... `}` blocks, nested; one right after a mesh-only line goes with it.
bool Rewrite::blockLine(Text text, Text ending) {
    size_t first = text.find_first_not_of(" \t");
    bool opens = first != Text::npos && text[first] == '{';
    bool closes = first != Text::npos && text.substr(first) == "}";
    // Outside a block only a brace line is handled here; inside one every line is, whatever its
    // words.
    if (depth_ == 0 && !opens && !closes) return false;
    // The outermost brace decides for the whole block. After a mesh-only line, the braces { { } }
    // take the depth through 1, 2, 1, 0 and all are dropped.
    if (opens && depth_++ == 0) inMeshBlock_ = meshBlockMayFollow_;
    if (closes) --depth_;
    if (inMeshBlock_) {
        drop(text, ending);
    } else {
        keep(text, ending);
    }
    // Reset only after the closing brace has been passed on, so that it shares its block's fate.
    if (depth_ == 0) inMeshBlock_ = false;
    meshBlockMayFollow_ = false;
    return true;
}

void Rewrite::statement(Text text, Text ending) {
    Text word = firstWord(text), rest = afterWord(text);
    // Has to come before the mesh-only and shadow tests below, which would otherwise miss the
    // object's lines that follow its bones.
    if (section_ == Section::Bone &&
        (objectOnlyWords.count(word) || meshOnlyWords.count(word) ||
         (word == "Plugin" && objectPluginClasses.count(firstWord(rest))))) {
        section_ = boneOwner_;
    }
    if (word == "Plugin") inPlugin_ = true;
    if (word == "LoadObject" || word == "LoadObjectLayer") return loadedObject(text, word, rest, ending);
    // No return here: the section has been started, and the line is then kept as its first.
    if (word == "AddNullObject") nullObject(rest);
    // Only the first of several bones notes the owner; a later one would note Bone itself.
    if (word == "AddBone" && section_ != Section::Bone) boneOwner_ = section_;
    if (word == "AddBone") section_ = Section::Bone;
    if (word == "AmbientColor" || word == "GlobalMipmapMultiplier") objectsEnded_ = true;
    // Version 1 writes no AddCamera: the first ShowCamera after the objects starts the one camera.
    bool camera = word == "AddCamera" || (word == "ShowCamera" && version_ == 1 && cameras_ == 0 && objectsEnded_);
    if (word == "AddLight" || camera || objectsEnded_) section_ = Section::Other;
    if (word == "AddLight" || camera) {
        // Ends the last object's section in the record. Global lines between that object and the
        // first light or camera still count as part of it.
        record_.start(SectionItem());
        cameras_ += camera;
    }
    if (section_ == Section::LoadedObject && meshOnlyWords.count(word)) {
        meshBlockMayFollow_ = true;
        return drop(text, ending);
    }
    if (section_ == Section::LoadedObject && word == "ShadowOptions") {
        unsigned long bits = std::strtoul(std::string(rest).c_str(), nullptr, 10);
        if (bits & 7u) {
            // Clears the three low bits and keeps higher ones: 7 becomes 0, 15 becomes 8. Blanks
            // at the line's end are kept; a line without those bits is left unchanged.
            size_t last = text.find_last_not_of(" \t");
            return replace(text, ending, "ShadowOptions " + std::to_string(bits & ~7ul) + std::string(text.substr(last + 1)));
        }
    }
    keep(text, ending);
}

void Rewrite::nullObject(Text rest) {
    section_ = Section::OtherObject;
    SectionItem item;
    item.isObject = true;
    // From version 4 on the ID comes before the name; earlier scenes imply it by the object's
    // place in the file.
    if (version_ >= 4) {
        item.id = std::string(firstWord(rest));
        rest = afterWord(rest);
    } else {
        item.id = implicitId(1, objects_);
    }
    ++objects_;
    item.name = std::string(rest);
    item.originalName = item.name;
    record_.start(std::move(item));
}

// The name Layout gives a loaded object: the file name without ".lwo".
std::string originalName(Text name) {
    // The letter case of the ending does not matter: "Part.LWO" gives "Part". A name that is only
    // ".lwo" stays whole.
    if (name.size() > 4) {
        std::string extension(name.substr(name.size() - 4));
        for (char &c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        if (extension == ".lwo") name.remove_suffix(4);
    }
    return std::string(name);
}

// LoadObject <path>, LoadObjectLayer <layer> [<id>] <path>.
void Rewrite::loadedObject(Text text, Text word, Text rest, Text ending) {
    // In version 5, "LoadObjectLayer 2 1000000A D:\objects\Part.lwo" becomes "AddNullObject
    // 1000000A Part.lwo". The sidecar lists the ID as 1000000a and the name as Part.lwo; the
    // record adds the original name Part and layer 2.
    section_ = Section::LoadedObject;
    int layer = 0;
    if (word == "LoadObjectLayer") {
        layer = std::atoi(std::string(firstWord(rest)).c_str());
        rest = afterWord(rest);
    }
    Text idText;
    if (version_ >= 4) {
        idText = firstWord(rest);
        rest = afterWord(rest);
    }
    Text path = rest;
    // The colon counts as a separator too, so "D:Part.lwo" gives "Part.lwo".
    size_t cut = path.find_last_of("/\\:");
    Text fileName = cut == Text::npos ? path : path.substr(cut + 1);
    Text name = fileName.empty() ? Text("Null") : fileName;  // a path that ends in a separator names nothing

    std::string id(idText);
    // Lower case is for the sidecar and the record only; the scene line keeps the ID as it was
    // spelled.
    for (char &c : id) c = static_cast<char>(c >= 'A' && c <= 'F' ? c + ('a' - 'A') : c);
    if (id.empty()) id = implicitId(1, objects_);
    ++objects_;
    SectionItem item;
    item.isObject = item.loaded = true;
    item.id = id;
    item.name = std::string(name);
    item.originalName = originalName(fileName);
    item.layer = layer;
    // Before the replacement below, so that the replaced line becomes the first of the new
    // section.
    record_.start(std::move(item));
    std::string null = "AddNullObject ";
    if (!idText.empty()) null.append(idText.data(), idText.size()) += ' ';
    null.append(name.data(), name.size());
    replace(text, ending, null);

    std::string entry = converted_++ ? ",\n" : "\n";
    entry += "    {\n      \"id\": \"" + id + "\",\n";
    appendField(entry, "name", name);
    appendField(entry, "originalFile", path);
    entry += geometry_.hasGeometry(path, layer) ? "      \"hasGeometry\": true\n    }" : "      \"hasGeometry\": false\n    }";
    sidecar_ << entry;
}

std::string sourceLine(Text input) {
    Sha256 sha;
    sha.add(input.data(), input.size());
    return "  \"source\": {\"size\": " + std::to_string(input.size()) + ", \"sha256\": \"" + sha.hexDigest() +
           "\", \"options\": " + optionsText + "},\n";
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: one_pass_rewrite IN OUT\n");
        return 2;
    }
    int descriptor = open(argv[1], O_RDONLY);
    struct stat status;
    // An empty file is refused here, as mmap cannot map a length of 0.
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || status.st_size == 0) {
        std::fprintf(stderr, "one_pass_rewrite: cannot read %s\n", argv[1]);
        return 1;
    }
    size_t size = static_cast<size_t>(status.st_size);
    void *mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (mapped == MAP_FAILED) return 1;
    madvise(mapped, size, MADV_SEQUENTIAL);
    Text text(static_cast<const char *>(mapped), size);
    std::string out = argv[2], sectionsPath = out + ".vacuize.json.sections";
    {
        // Only the scene is digested. All three outputs live in this block, so they are flushed
        // and closed before the sections file is removed, and the views into the mapping are gone
        // before it is unmapped.
        Output scene(out, true), sidecar(out + ".vacuize.json", false), sections(sectionsPath, false);
        if (!scene.opened() || !sidecar.opened() || !sections.opened()) return 1;
        sidecar << "{\n" << sourceLine(text) << "  \"items\": [";
        Record record(sections);
        Rewrite rewrite(scene, sidecar, record, folderOfFile(argv[1]));
        size_t index = 0;
        for (size_t at = 0; at < text.size(); ++index) {
            const char *found = static_cast<const char *>(std::memchr(text.data() + at, '\n', text.size() - at));
            size_t end = found ? static_cast<size_t>(found - text.data()) + 1 : text.size();
            // Splits the line into text and ending: "abc\r\n" gives "abc" and "\r\n". A last line
            // without a line feed has an empty ending, and a carriage return there stays part of
            // its text.
            size_t content = end - (end > at && text[end - 1] == '\n');
            content -= content > at && text[content - 1] == '\r' && content < end;
            rewrite.line(text.substr(at, content - at), text.substr(content, end - content), index);
            at = end;
        }
        // Has to precede the head: it closes the item list in the sidecar and completes the
        // sections file that is copied in below.
        rewrite.finish();
        uint64_t convertedSize = scene.size();
        std::string head = ",\n  \"restore\": {\n    \"format\": 2,\n    \"sceneVersion\": " +
                           std::to_string(rewrite.version()) + ",\n    \"convertedSize\": " +
                           std::to_string(convertedSize) + ",\n    \"convertedSha256\": \"" + scene.digest() +
                           "\",\n    \"sections\": [";
        sidecar << head;
        bool anySection = sections.size() > 0;
        sidecar.append(sections);
        std::string tail = anySection ? "\n    ]" : "]";
        // Scenes before version 4 hold no IDs, so the record also lists every object's name in
        // order.
        if (rewrite.version() <= 3) record.writeObjectNames(tail);
        sidecar << tail << "\n  }\n}\n";
    }
    std::remove(sectionsPath.c_str());
    munmap(mapped, size);
    close(descriptor);
    return 0;
}
