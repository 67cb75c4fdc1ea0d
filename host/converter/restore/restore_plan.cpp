// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/restore_plan.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "restore/implicit_ids.h"
#include "restore/name_pattern.h"
#include "restore/section_matching.h"
#include "scenefile/sha256.h"

namespace {

constexpr size_t notFound = static_cast<size_t>(-1);

// A text's first line, without its ending.
std::string firstLine(std::string_view text) {
    size_t end = std::min(text.find('\n'), text.size());
    if (end > 0 && text[end - 1] == '\r') --end;
    return std::string(text.substr(0, end));
}

size_t lineCount(std::string_view text) {
    size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    return count + (!text.empty() && text.back() != '\n');
}

// Where the line after the one beginning at `at` begins: past its ending, or the end.
size_t nextLineStart(std::string_view text, size_t at) {
    const void *ending = std::memchr(text.data() + at, '\n', text.size() - at);
    return ending ? static_cast<size_t>(static_cast<const char *>(ending) - text.data()) + 1 : text.size();
}

// A change to be put back: where it begins in the scene now.
struct Placed {
    uint32_t section = 0;
    uint32_t change = 0;  // in the record's changes
    size_t line = 0;
};

// Writes in large pieces, digesting what it writes.
class DigestingWriter {
public:
    explicit DigestingWriter(std::ostream &out) : out_(out) { buffer_.reserve(piece); }
    void add(std::string_view text) {
        if (buffer_.size() + text.size() > piece) flush();
        if (text.size() >= piece / 4) {
            put(text);
        } else {
            buffer_.append(text.data(), text.size());
        }
    }
    SceneDigest finish() {
        flush();
        return {size_, sha_.hexDigest()};
    }

private:
    static constexpr size_t piece = 1 << 20;
    void put(std::string_view text) {
        sha_.add(text.data(), text.size());
        size_ += text.size();
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    void flush() {
        put(buffer_);
        buffer_.clear();
    }
    std::ostream &out_;
    std::string buffer_;
    Sha256 sha_;
    uint64_t size_ = 0;
};

}  // namespace

SceneDigest sceneDigest(std::string_view text) {
    Sha256 sha;
    sha.add(text.data(), text.size());
    return {text.size(), sha.hexDigest()};
}

bool uneditedSince(const SceneDigest &scene, const RestoreRecord &record) {
    return scene.size == record.convertedSize && scene.sha256 == record.convertedSha256;
}

class RestorePlan::Planner {
public:
    Planner(const ConvertedSceneInput &scene, const Sidecar &sidecar, const RestoreRecord &record,
            const RestoreChoice &choice)
        : text_(scene.text), file_(scene.edited), sidecar_(sidecar), record_(record), choice_(choice) {}
    void run();
    SceneDigest writeScene(std::ostream &out) const;
    nlohmann::json leftSidecar() const;

    size_t objectsRestored = 0;
    size_t objectsLeft = 0;
    std::vector<std::string> deleted;  // names of the converted objects gone since
    std::vector<std::string> notes;
    std::vector<std::string> refusals;

private:
    std::string_view text(RecordText t) const { return record_.text(t); }
    const RecordedSection &section(size_t k) const { return record_.sections[k]; }
    const RecordedChange &change(size_t c) const { return record_.changes[c]; }
    // An unedited scene has every section where it was recorded.
    bool found(size_t k) const { return !file_ || matches_[k].kind == SectionMatch::Kind::Found; }
    bool doubtful(size_t k) const { return file_ && matches_[k].kind == SectionMatch::Kind::Refused; }
    std::string_view nameNow(size_t k) const {
        return !file_ || !found(k) ? text(section(k).name) : file_->nameOf(file_->items[matches_[k].item]);
    }
    void refuse(size_t k, const std::string &why) { refusals.push_back(std::string(text(section(k).name)) + ": " + why); }
    bool renumbers() const { return record_.sceneVersion < 4 && !places_.empty(); }
    // The text with the IDs as the scene numbers them now; *kept holds a
    // text written anew.
    std::string_view numberedNow(std::string_view text, std::string *kept) const {
        if (!renumbers()) return text;
        *kept = renumbered(std::string(text), record_.sceneVersion, places_);
        return *kept;
    }
    size_t firstLineNow(size_t k) const { return file_ ? first_[k] : section(k).line; }
    size_t endLineNow(size_t k) const { return file_ ? end_[k] : section(k).line + section(k).lines; }
    size_t lineNow(size_t k, size_t c) const {
        if (file_) return changeAt_[c];
        bool fits = endLineNow(k) <= sceneLines_ && change(c).line + change(c).replaces <= endLineNow(k);
        return fits ? change(c).line : notFound;
    }
    bool restores(size_t k, const RecordedChange &change) const;
    void locate();
    void locateUnedited();
    void placeObjectsByName(const std::vector<size_t> &objectPlace);
    void locateChanges(size_t k);
    void choose();
    bool isChosen(size_t k) const;
    void changesToApply();
    void countLinesPutBack() const;
    size_t outLine(size_t line) const;
    nlohmann::json leftSections(const std::unordered_set<std::string_view> &left) const;
    nlohmann::json leftItems(const std::unordered_set<std::string_view> &left) const;
    nlohmann::json leftObjectNames() const;

    std::string_view text_;
    const SceneFile *file_;  // edited only
    const Sidecar &sidecar_;
    const RestoreRecord &record_;
    const RestoreChoice &choice_;
    std::vector<SectionMatch> matches_;  // edited only
    // Edited only: per section its lines in the scene now, per change of the
    // record its line now or notFound (unedited: as recorded).
    std::vector<size_t> first_, end_;
    std::vector<size_t> changeAt_;
    size_t sceneLines_ = 0;  // unedited: the lines of the scene
    std::unordered_map<size_t, std::string> whyNot_;  // and why it was not found
    std::vector<char> restoring_;      // per section: its converted object is put back
    // The same by ID, for changes recorded in another section: made when needed.
    mutable std::optional<std::unordered_set<std::string_view>> restoringIds_;
    PlaceMap places_;
    std::vector<Placed> applied_;
    std::vector<std::string_view> sectionLines_, changeLines_;  // reused by locateChanges
    // Per applied change, the lines the changes before it put in and took
    // out: counted only for the changes a sidecar keeps.
    mutable std::vector<size_t> addedBefore_, removedBefore_;
};

// A change goes back with its object: mostly the section's own.
bool RestorePlan::Planner::restores(size_t k, const RecordedChange &change) const {
    if (change.forId == section(k).id) return restoring_[k];
    std::string_view id = text(change.forId);
    if (id == text(section(k).id)) return restoring_[k];
    if (!restoringIds_) {
        restoringIds_.emplace();
        for (size_t s = 0; s < record_.sections.size(); ++s) {
            if (restoring_[s]) restoringIds_->insert(text(section(s).id));
        }
    }
    return restoringIds_->count(id) != 0;
}

namespace {

// No two sections have the same ID (nor, so, the same ID text).
bool idsDiffer(const RestoreRecord &record) {
    std::vector<uint32_t> ids;
    ids.reserve(record.sections.size());
    for (size_t k = 0; k < record.sections.size(); ++k) ids.push_back(record.sections[k].idValue);
    if (!std::is_sorted(ids.begin(), ids.end())) std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

}  // namespace

// Every change at its recorded line, which must lie in its section and the
// section in the scene.
void RestorePlan::Planner::locateUnedited() {
    sceneLines_ = lineCount(text_);
    for (size_t k = 0; k < record_.sections.size(); ++k) {
        const RecordedSection &s = section(k);
        for (size_t c = s.firstChange; c < s.firstChange + s.changeCount; ++c) {
            if (lineNow(k, c) == notFound) whyNot_[c] = "the record does not fit the scene it names";
        }
    }
}

void RestorePlan::Planner::locate() {
    if (!file_) return locateUnedited();
    const size_t count = record_.sections.size();
    first_.assign(count, 0);
    end_.assign(count, 0);
    changeAt_.assign(record_.changes.size(), notFound);
    const SceneFile &scene = *file_;
    matches_ = matchSections(scene, record_);
    const std::vector<size_t> starts = sectionStarts(scene);
    // Only implicit IDs are renumbered: the places matter only to them.
    const bool implicitIds = record_.sceneVersion < 4;
    std::vector<size_t> objectPlace(implicitIds ? scene.items.size() : 0, notFound);
    for (size_t i = 0, place = 0; i < objectPlace.size(); ++i) {
        FileItemKind kind = scene.items[i].kind;
        if (kind == FileItemKind::LoadedObject || kind == FileItemKind::NullObject) objectPlace[i] = place++;
    }
    for (size_t k = 0; k < count; ++k) {
        if (!found(k)) continue;
        first_[k] = scene.items[matches_[k].item].declarationLine;
        auto next = std::upper_bound(starts.begin(), starts.end(), first_[k]);
        end_[k] = next == starts.end() ? scene.lineCount() : *next;
        if (implicitIds && text(section(k).kind) == "object") {
            places_[static_cast<uint32_t>(section(k).place)] = static_cast<uint32_t>(objectPlace[matches_[k].item]);
        }
    }
    if (implicitIds) placeObjectsByName(objectPlace);
    for (size_t k = 0; k < count; ++k) {
        if (found(k)) locateChanges(k);
    }
}

// Objects that no section records are found by their names in order, so
// that lines put back that name them are renumbered too.
void RestorePlan::Planner::placeObjectsByName(const std::vector<size_t> &objectPlace) {
    std::vector<std::string> recorded, now;
    recorded.reserve(record_.objects.size());
    for (RecordText name : record_.objects) recorded.emplace_back(text(name));
    for (size_t i = 0; i < file_->items.size(); ++i) {
        if (objectPlace[i] != notFound) now.emplace_back(file_->nameOf(file_->items[i]));
    }
    placeByNames(recorded, now, places_);
}

namespace {

// The pattern of a change, its IDs as the scene numbers them now; without
// the line before or the line after when those are left out.
LinePattern changePattern(const std::vector<std::string_view> &texts, bool withBefore, bool withAfter,
                          const RecordedChange &change) {
    LinePattern pattern;
    pattern.atStart = !change.before;
    pattern.atEnd = !change.after && withAfter;
    size_t from = change.before && !withBefore ? 1 : 0;
    size_t to = change.after && !withAfter ? texts.size() - 1 : texts.size();
    pattern.lines.assign(texts.begin() + static_cast<std::ptrdiff_t>(from), texts.begin() + static_cast<std::ptrdiff_t>(to));
    return pattern;
}

// The lines of a text, without their endings, after those in *lines.
void addLineViews(std::string_view text, std::vector<std::string_view> *lines) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        size_t content = end == std::string_view::npos ? text.size() : end;
        if (content > at && text[content - 1] == '\r') --content;
        lines->push_back(text.substr(at, content - at));
        at = next;
    }
}

}  // namespace

// Each change by its context, which must occur as often as it did. Where a
// line was added beside it since, the context on one side alone will do
// when it occurs once in the section; with neither, the change is refused.
void RestorePlan::Planner::locateChanges(size_t k) {
    std::vector<std::string_view> &lines = sectionLines_;
    lines.clear();
    for (LineCursor line(*file_, first_[k]); line.index() < end_[k]; line.next()) lines.push_back(line.text());
    const RecordedSection &s = section(k);
    // Texts written anew stay put while their lines are looked for.
    std::deque<std::string> renumberedTexts;
    auto now = [&](std::string_view text) -> std::string_view {
        if (!renumbers()) return text;
        renumberedTexts.push_back(renumbered(std::string(text), record_.sceneVersion, places_));
        return renumberedTexts.back();
    };
    std::vector<std::string_view> &texts = changeLines_;
    for (size_t c = s.firstChange; c < s.firstChange + s.changeCount; ++c) {
        const RecordedChange &change = record_.changes[c];
        texts.clear();
        renumberedTexts.clear();
        if (change.before) texts.push_back(now(text(*change.before)));
        addLineViews(now(text(change.converted)), &texts);
        if (change.after) texts.push_back(now(text(*change.after)));
        std::vector<size_t> at = patternPlaces(lines, changePattern(texts, true, true, change));
        size_t place = at.size() == change.of && change.nth < at.size() ? at[change.nth] : notFound;
        size_t seen = at.size();
        for (bool beforeSide : {true, false}) {
            // Each side is tried by leaving out the other.
            if (place != notFound || (beforeSide ? !change.after : !change.before)) continue;
            LinePattern oneSide = changePattern(texts, beforeSide, !beforeSide, change);
            if (oneSide.lines.empty()) continue;
            std::vector<size_t> alone = patternPlaces(lines, oneSide);
            if (alone.size() != 1 || (!beforeSide && alone[0] == 0)) continue;
            place = beforeSide ? alone[0] : alone[0] - 1;
        }
        if (place == notFound) {
            std::string where = change.before ? "after the line \"" + std::string(text(*change.before)) + "\""
                                              : "at its declaration";
            whyNot_[c] = "the place of \"" + firstLine(text(change.original)) + "\" (" + where + ") was edited: " +
                         (seen == 0 ? "it is not in the scene any more"
                                    : "its context is there " + std::to_string(seen) + " times, not " +
                                          std::to_string(change.of));
            continue;
        }
        changeAt_[c] = first_[k] + place + (change.before ? 1 : 0);
    }
}

bool RestorePlan::Planner::isChosen(size_t k) const {
    if (choice_.names.empty() && choice_.patterns.empty()) return true;
    const RecordedSection &s = section(k);
    std::string_view name = text(s.name), originalName = text(s.originalName), now = nameNow(k);
    for (const std::string &wanted : choice_.names) {
        if (wanted == name || wanted == originalName || wanted == now) return true;
    }
    for (const std::string &pattern : choice_.patterns) {
        if (matchesNamePattern(pattern, name) || matchesNamePattern(pattern, originalName) ||
            matchesNamePattern(pattern, now)) {
            return true;
        }
    }
    return false;
}

void RestorePlan::Planner::choose() {
    for (const std::string &name : choice_.names) {
        bool known = false;
        for (size_t k = 0; k < record_.sections.size() && !known; ++k) {
            const RecordedSection &s = section(k);
            known = s.converted && (text(s.name) == name || text(s.originalName) == name);
        }
        if (!known) refusals.push_back(name + ": no converted object of that name is recorded");
    }
    restoring_.assign(record_.sections.size(), 0);
    for (size_t k = 0; k < record_.sections.size(); ++k) {
        const RecordedSection &s = section(k);
        if (!s.converted) continue;
        if (!isChosen(k)) {
            ++objectsLeft;
            continue;
        }
        std::string name(text(s.name));
        if (doubtful(k)) {
            refuse(k, "cannot be found without doubt: " + matches_[k].reason);
        } else if (!found(k)) {
            deleted.push_back(name);
            notes.push_back(name + ": deleted since the conversion; skipped");
        } else {
            restoring_[k] = 1;
            if (file_ && nameNow(k) != text(s.name)) {
                notes.push_back(name + ": renamed " + std::string(nameNow(k)) + " since the conversion; it takes back " +
                                (s.loadedObject ? "its file's name, " : "its name, ") + std::string(text(s.originalName)));
            }
        }
    }
    if (idsDiffer(record_)) {
        objectsRestored = static_cast<size_t>(std::count(restoring_.begin(), restoring_.end(), 1));
        return;
    }
    // Sections of one ID restore together, and count once.
    std::unordered_set<std::string_view> ids;
    for (size_t k = 0; k < record_.sections.size(); ++k) {
        if (restoring_[k]) ids.insert(text(section(k).id));
    }
    objectsRestored = ids.size();
    for (size_t k = 0; k < record_.sections.size(); ++k) restoring_[k] = restoring_[k] || ids.count(text(section(k).id));
}

void RestorePlan::Planner::changesToApply() {
    applied_.reserve(record_.changes.size());
    size_t objectsNow = record_.objects.size();
    if (file_) {
        objectsNow = 0;
        for (const FileItem &item : file_->items) {
            objectsNow += item.kind == FileItemKind::LoadedObject || item.kind == FileItemKind::NullObject;
        }
    }
    for (size_t k = 0; k < record_.sections.size(); ++k) {
        const RecordedSection &s = section(k);
        for (size_t c = s.firstChange; c < s.firstChange + s.changeCount; ++c) {
            if (!restores(k, change(c))) continue;
            if (doubtful(k)) {
                refuse(k, "a line of " + std::string(text(change(c).forId)) +
                              " stands in it, and it cannot be found without doubt: " + matches_[k].reason);
            } else if (found(k) && lineNow(k, c) == notFound) {
                refuse(k, whyNot_.at(c));
            } else if (found(k)) {
                std::string unplaced = file_ ? unplacedReference(std::string(text(change(c).original)),
                                                                 record_.sceneVersion, places_,
                                                                 record_.objects.size(), objectsNow)
                                             : std::string();
                if (unplaced.empty()) {
                    applied_.push_back({static_cast<uint32_t>(k), static_cast<uint32_t>(c), lineNow(k, c)});
                } else {
                    refuse(k, "\"" + unplaced + "\" names an object that is gone since or one of several of its name, "
                              "and which it is now cannot be told");
                }
            }
        }
    }
    // What ends a section goes in before the next section's declaration.
    auto earlier = [&](const Placed &a, const Placed &b) {
        size_t ra = change(a.change).replaces, rb = change(b.change).replaces;
        return a.line != b.line ? a.line < b.line : (ra == 0) > (rb == 0);
    };
    // An unedited scene's changes are recorded in order already.
    if (!std::is_sorted(applied_.begin(), applied_.end(), earlier)) {
        std::stable_sort(applied_.begin(), applied_.end(), earlier);
    }
    for (size_t i = 1; i < applied_.size(); ++i) {
        if (applied_[i].line < applied_[i - 1].line + change(applied_[i - 1].change).replaces) {
            refuse(applied_[i].section, "two of its recorded changes would fall on one line of the scene");
        }
    }
}

void RestorePlan::Planner::countLinesPutBack() const {
    addedBefore_.assign(applied_.size() + 1, 0);
    removedBefore_.assign(applied_.size() + 1, 0);
    for (size_t i = 0; i < applied_.size(); ++i) {
        const RecordedChange &c = change(applied_[i].change);
        addedBefore_[i + 1] = addedBefore_[i] + lineCount(text(c.original));
        removedBefore_[i + 1] = removedBefore_[i] + c.replaces;
    }
}

// The line of the restored scene that a line of the scene now becomes: the
// changes at it come first, and a line a change replaces is where the
// change's lines end.
size_t RestorePlan::Planner::outLine(size_t line) const {
    auto atOrBefore = std::upper_bound(applied_.begin(), applied_.end(), line,
                                       [](size_t l, const Placed &p) { return l < p.line; });
    auto before = std::lower_bound(applied_.begin(), applied_.end(), line,
                                   [](const Placed &p, size_t l) { return p.line < l; });
    size_t upTo = static_cast<size_t>(atOrBefore - applied_.begin()), below = static_cast<size_t>(before - applied_.begin());
    size_t out = line + addedBefore_[upTo] - removedBefore_[below];
    if (below > 0) {
        const Placed &last = applied_[below - 1];
        size_t replacedEnd = last.line + change(last.change).replaces;
        if (replacedEnd > line) out += replacedEnd - line;
    }
    return out;
}

void RestorePlan::Planner::run() {
    locate();
    choose();
    changesToApply();
}

SceneDigest RestorePlan::Planner::writeScene(std::ostream &out) const {
    DigestingWriter writer(out);
    size_t at = 0, line = 0;
    auto passLines = [&](size_t to) {
        while (line < to && at < text_.size()) {
            at = nextLineStart(text_, at);
            ++line;
        }
    };
    std::string kept;
    for (const Placed &p : applied_) {
        size_t from = at;
        passLines(p.line);
        writer.add(text_.substr(from, at - from));
        writer.add(numberedNow(text(change(p.change).original), &kept));
        passLines(p.line + change(p.change).replaces);
    }
    writer.add(text_.substr(at));
    return writer.finish();
}

// Every object's name in the restored scene, a restored one's its own again.
nlohmann::json RestorePlan::Planner::leftObjectNames() const {
    std::vector<std::string_view> names;
    std::vector<size_t> placeOf(file_ ? file_->items.size() : 0, notFound);
    if (!file_) {
        for (const RecordText &name : record_.objects) names.push_back(text(name));
    } else {
        for (size_t i = 0; i < file_->items.size(); ++i) {
            FileItemKind kind = file_->items[i].kind;
            if (kind != FileItemKind::LoadedObject && kind != FileItemKind::NullObject) continue;
            placeOf[i] = names.size();
            names.emplace_back(file_->nameOf(file_->items[i]));
        }
    }
    for (size_t k = 0; k < record_.sections.size(); ++k) {
        if (!found(k) || !restoring_[k]) continue;
        size_t place = file_ ? placeOf[matches_[k].item] : section(k).place;
        if (place < names.size()) names[place] = text(section(k).originalName);
    }
    nlohmann::json values = nlohmann::json::array();
    for (std::string_view name : names) values.push_back(recordTextValue(name));
    return values;
}

namespace {

// The entry read again; it must still be the one of that ID.
nlohmann::json entryOf(const Sidecar &sidecar, const SidecarSpan &span, std::string_view id) {
    nlohmann::json entry = sidecar.entry(span);
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() || entry["id"].get<std::string>() != id) {
        throw RestoreError((sidecar.path.empty() ? std::string("the sidecar") : sidecar.path) +
                           ": changed while it was read; nothing written");
    }
    return entry;
}

}  // namespace

// The sections with changes not restored, their lines where they stand now.
nlohmann::json RestorePlan::Planner::leftSections(const std::unordered_set<std::string_view> &left) const {
    nlohmann::json sections = nlohmann::json::array();
    if (left.empty()) return sections;
    countLinesPutBack();
    std::vector<char> done(record_.changes.size(), 0);
    for (const Placed &p : applied_) done[p.change] = 1;
    for (size_t k = 0; k < record_.sections.size(); ++k) {
        const RecordedSection &s = section(k);
        std::vector<size_t> kept;
        for (size_t c = 0; c < s.changeCount; ++c) {
            size_t at = s.firstChange + c;
            if (found(k) && !done[at] && left.count(text(change(at).forId)) && lineNow(k, at) != notFound) {
                kept.push_back(c);
            }
        }
        if (kept.empty()) continue;
        nlohmann::json entry = entryOf(sidecar_, s.span, text(s.id));
        nlohmann::json changes = nlohmann::json::array();
        size_t first = outLine(firstLineNow(k));
        for (size_t c : kept) {
            nlohmann::json change = entry["changes"][c];
            change["line"] = outLine(lineNow(k, s.firstChange + c));
            change["place"] = outLine(lineNow(k, s.firstChange + c)) - first;
            changes.push_back(change);
        }
        entry["line"] = first;
        entry["lines"] = outLine(endLineNow(k)) - first;
        entry["changes"] = changes;
        sections.push_back(entry);
    }
    return sections;
}

nlohmann::json RestorePlan::Planner::leftItems(const std::unordered_set<std::string_view> &left) const {
    if (left.empty()) return nlohmann::json::array();
    return sidecar_.itemsOf([&](std::string_view id) { return left.count(id) != 0; });
}

// The record of what is not restored. Every field as it was but the two
// long lists, which are made anew from what is left (a whole restore reads
// neither again), and the source, which the restore writes of its own.
nlohmann::json RestorePlan::Planner::leftSidecar() const {
    std::unordered_set<std::string_view> left;
    for (size_t k = 0; k < record_.sections.size(); ++k) {
        if (section(k).converted && found(k) && !restoring_[k]) left.insert(text(section(k).id));
    }
    nlohmann::json document = nlohmann::json::object();
    for (const auto &[key, raw] : sidecar_.otherFields) {
        if (key != "source") document[key] = nlohmann::json::parse(raw);
    }
    nlohmann::json &block = document["restore"];
    for (const auto &[key, raw] : sidecar_.otherRecordFields) block[key] = nlohmann::json::parse(raw);
    block["format"] = restoreRecordFormat;
    block["sceneVersion"] = record_.sceneVersion;
    if (record_.hasObjects) {
        nlohmann::json objects = nlohmann::json::array();
        for (const RecordText &name : record_.objects) objects.push_back(recordTextValue(text(name)));
        block["objects"] = objects;
    }
    block["sections"] = leftSections(left);
    if (record_.sceneVersion <= 3) block["objects"] = leftObjectNames();
    document["items"] = leftItems(left);
    return document;
}

RestorePlan::RestorePlan(const ConvertedSceneInput &scene, const Sidecar &sidecar, const RestoreChoice &choice) {
    static const RestoreRecord none;
    planner_ = std::make_unique<Planner>(scene, sidecar, sidecar.record ? *sidecar.record : none, choice);
    if (sidecar.record && scene.edited && !sidecar.record->keptForEdits) {
        planner_->refusals.push_back("the scene was edited since its record was read");
        return;
    }
    if (sidecar.record) {
        planner_->run();
        return;
    }
    planner_->refusals.push_back(
        "the sidecar was written by a vacuize that kept no record of what a conversion removes: it names " +
        std::to_string(sidecar.itemCount) + " converted objects and their files, but not their layers, the lines "
                                                "that went (geometry settings, bones, plug-in blocks) or the shadow "
                                                "options as they were, so none can be put back; convert the original "
                                                "scene again");
}

RestorePlan::~RestorePlan() = default;
RestorePlan::RestorePlan(RestorePlan &&) noexcept = default;

size_t RestorePlan::objectsRestored() const { return planner_->objectsRestored; }
size_t RestorePlan::objectsLeft() const { return planner_->objectsLeft; }
const std::vector<std::string> &RestorePlan::deleted() const { return planner_->deleted; }
const std::vector<std::string> &RestorePlan::notes() const { return planner_->notes; }
const std::vector<std::string> &RestorePlan::refusals() const { return planner_->refusals; }
SceneDigest RestorePlan::writeScene(std::ostream &out) const { return planner_->writeScene(out); }
nlohmann::json RestorePlan::leftSidecar() const { return planner_->leftSidecar(); }

std::string RestorePlan::sidecarText(nlohmann::json left, const SceneDigest &restored) {
    nlohmann::json &block = left["restore"];
    block["convertedSize"] = restored.size;
    block["convertedSha256"] = restored.sha256;
    return left.dump(2) + "\n";
}
