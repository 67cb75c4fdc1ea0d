// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/restore_plan.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "restore/implicit_ids.h"
#include "restore/name_pattern.h"
#include "restore/section_matching.h"
#include "scenefile/restore_record.h"
#include "scenefile/sha256.h"

namespace {

constexpr size_t notFound = static_cast<size_t>(-1);

std::string sha256Of(const std::string &text) {
    Sha256 sha;
    sha.add(text.data(), text.size());
    return sha.hexDigest();
}

// The lines of a text, without their endings.
std::vector<std::string> lineTexts(const std::string &text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        size_t content = end == std::string::npos ? text.size() : end;
        if (content > at && text[content - 1] == '\r') --content;
        lines.push_back(text.substr(at, content - at));
        at = next;
    }
    return lines;
}

std::string firstLine(const std::string &text) {
    std::vector<std::string> lines = lineTexts(text);
    return lines.empty() ? "" : lines[0];
}

// A change to be put back: where it begins in the scene now.
struct Placed {
    size_t section = 0;
    size_t change = 0;
    size_t line = 0;
};

class Planner {
public:
    Planner(const SceneFile &scene, const Sidecar &sidecar, const RestoreChoice &choice)
        : scene_(scene), sidecar_(sidecar), record_(*sidecar.record), choice_(choice) {}
    RestorePlan run();

private:
    const RecordedSection &section(size_t k) const { return record_.sections[k]; }
    bool found(size_t k) const { return matches_[k].kind == SectionMatch::Kind::Found; }
    std::string nameNow(size_t k) const {
        return unedited_ || !found(k) ? section(k).name : scene_.items[matches_[k].item].name;
    }
    void refuse(size_t k, const std::string &why) { plan_.refusals.push_back(section(k).name + ": " + why); }
    void locate();
    void placeObjectsByName(const std::vector<size_t> &objectPlace);
    void locateChanges(size_t k);
    void choose();
    bool isChosen(size_t k) const;
    std::vector<Placed> changesToApply();
    void build(const std::vector<Placed> &applied);
    void leftSidecar(const std::vector<Placed> &applied);
    nlohmann::json leftObjectNames() const;

    const SceneFile &scene_;
    const Sidecar &sidecar_;
    const RestoreRecord &record_;
    const RestoreChoice &choice_;
    bool unedited_ = false;
    std::vector<SectionMatch> matches_;
    std::vector<size_t> first_, end_;             // per section: its lines in the scene now
    std::vector<std::vector<size_t>> changeAt_;   // per section and change: its line now, or notFound
    std::vector<std::vector<std::string>> whyNot_;  // and why it was not found
    std::set<std::string> restoring_;             // IDs of the converted objects put back
    PlaceMap places_;
    std::vector<size_t> outLine_;  // per line of the scene (and its end): its line in the restored scene
    RestorePlan plan_;
};

void Planner::locate() {
    const size_t count = record_.sections.size();
    first_.assign(count, 0);
    end_.assign(count, 0);
    changeAt_.assign(count, {});
    whyNot_.assign(count, {});
    if (unedited_) {
        matches_.assign(count, {SectionMatch::Kind::Found, -1, ""});
        for (size_t k = 0; k < count; ++k) {
            first_[k] = section(k).line;
            end_[k] = section(k).line + section(k).lines;
            for (const RecordedChange &change : section(k).changes) {
                bool fits = end_[k] <= scene_.lineCount() && change.line + change.replaces <= end_[k];
                changeAt_[k].push_back(fits ? change.line : notFound);
                whyNot_[k].push_back(fits ? "" : "the record does not fit the scene it names");
            }
        }
        return;
    }
    matches_ = matchSections(scene_, record_);
    const std::vector<size_t> starts = sectionStarts(scene_);
    std::vector<size_t> objectPlace(scene_.items.size(), notFound);
    for (size_t i = 0, place = 0; i < scene_.items.size(); ++i) {
        FileItemKind kind = scene_.items[i].kind;
        if (kind == FileItemKind::LoadedObject || kind == FileItemKind::NullObject) objectPlace[i] = place++;
    }
    for (size_t k = 0; k < count; ++k) {
        if (!found(k)) continue;
        first_[k] = scene_.items[matches_[k].item].declarationLine;
        auto next = std::upper_bound(starts.begin(), starts.end(), first_[k]);
        end_[k] = next == starts.end() ? scene_.lineCount() : *next;
        if (section(k).kind == "object") places_[static_cast<uint32_t>(section(k).place)] =
            static_cast<uint32_t>(objectPlace[matches_[k].item]);
    }
    placeObjectsByName(objectPlace);
    for (size_t k = 0; k < count; ++k) {
        if (found(k)) locateChanges(k);
    }
}

// Objects that no section records keep their implicit IDs only where they
// stand; one whose name is once in the record and once in the scene is
// found by it, so that lines put back that name it are renumbered too.
void Planner::placeObjectsByName(const std::vector<size_t> &objectPlace) {
    std::unordered_map<std::string, size_t> recorded, now;  // a name's place; notFound: several
    auto note = [](std::unordered_map<std::string, size_t> &places, const std::string &name, size_t place) {
        auto [at, fresh] = places.emplace(name, place);
        if (!fresh) at->second = notFound;
    };
    for (size_t place = 0; place < record_.objects.size(); ++place) note(recorded, record_.objects[place], place);
    for (size_t i = 0; i < scene_.items.size(); ++i) {
        if (objectPlace[i] != notFound) note(now, scene_.items[i].name, objectPlace[i]);
    }
    for (const auto &[name, place] : recorded) {
        auto at = now.find(name);
        if (place == notFound || at == now.end() || at->second == notFound) continue;
        places_.emplace(static_cast<uint32_t>(place), static_cast<uint32_t>(at->second));
    }
}

// The pattern of a change, its IDs as the scene numbers them now; without
// the line before or the line after when those are left out.
LinePattern changePattern(const std::vector<std::string> &texts, bool withBefore, bool withAfter,
                          const RecordedChange &change) {
    LinePattern pattern;
    pattern.atStart = !change.before;
    pattern.atEnd = !change.after && withAfter;
    size_t from = change.before && !withBefore ? 1 : 0;
    size_t to = change.after && !withAfter ? texts.size() - 1 : texts.size();
    for (size_t k = from; k < to; ++k) pattern.lines.push_back(texts[k]);
    return pattern;
}

// Each change by its context, which must occur as often as it did. Where a
// line was added beside it since, the context on one side alone will do
// when it occurs once in the section; with neither, the change is refused.
void Planner::locateChanges(size_t k) {
    std::vector<std::string_view> lines;
    for (LineCursor line(scene_, first_[k]); line.index() < end_[k]; line.next()) lines.push_back(line.text());
    for (const RecordedChange &change : section(k).changes) {
        std::vector<std::string> texts;
        if (change.before) texts.push_back(renumbered(*change.before, record_.sceneVersion, places_));
        for (std::string &line : lineTexts(renumbered(change.converted, record_.sceneVersion, places_))) {
            texts.push_back(std::move(line));
        }
        if (change.after) texts.push_back(renumbered(*change.after, record_.sceneVersion, places_));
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
            changeAt_[k].push_back(notFound);
            std::string where = change.before ? "after the line \"" + *change.before + "\"" : "at its declaration";
            whyNot_[k].push_back("the place of \"" + firstLine(change.original) + "\" (" + where + ") was edited: " +
                                 (seen == 0 ? "it is not in the scene any more"
                                            : "its context is there " + std::to_string(seen) + " times, not " +
                                                  std::to_string(change.of)));
            continue;
        }
        changeAt_[k].push_back(first_[k] + place + (change.before ? 1 : 0));
        whyNot_[k].push_back("");
    }
}

bool Planner::isChosen(size_t k) const {
    if (choice_.names.empty() && choice_.patterns.empty()) return true;
    const RecordedSection &s = section(k);
    std::string now = nameNow(k);
    for (const std::string &name : choice_.names) {
        if (name == s.name || name == s.originalName || name == now) return true;
    }
    for (const std::string &pattern : choice_.patterns) {
        if (matchesNamePattern(pattern, s.name) || matchesNamePattern(pattern, s.originalName) ||
            matchesNamePattern(pattern, now)) {
            return true;
        }
    }
    return false;
}

void Planner::choose() {
    for (const std::string &name : choice_.names) {
        bool known = false;
        for (const RecordedSection &s : record_.sections) {
            known = known || (s.converted && (s.name == name || s.originalName == name));
        }
        if (!known) plan_.refusals.push_back(name + ": no converted object of that name is recorded");
    }
    for (size_t k = 0; k < record_.sections.size(); ++k) {
        const RecordedSection &s = section(k);
        if (!s.converted) continue;
        if (!isChosen(k)) {
            ++plan_.objectsLeft;
            continue;
        }
        if (matches_[k].kind == SectionMatch::Kind::Refused) {
            refuse(k, "cannot be found without doubt: " + matches_[k].reason);
        } else if (!found(k)) {
            plan_.notes.push_back(s.name + ": deleted since the conversion; skipped");
        } else {
            restoring_.insert(s.id);
            if (nameNow(k) != s.name) {
                plan_.notes.push_back(s.name + ": renamed " + nameNow(k) + " since the conversion; it takes back " +
                                      (s.loadedObject ? "its file's name, " : "its name, ") + s.originalName);
            }
        }
    }
}

std::vector<Placed> Planner::changesToApply() {
    std::vector<Placed> applied;
    for (size_t k = 0; k < record_.sections.size(); ++k) {
        for (size_t c = 0; c < section(k).changes.size(); ++c) {
            const RecordedChange &change = section(k).changes[c];
            if (!restoring_.count(change.forId)) continue;
            if (matches_[k].kind == SectionMatch::Kind::Refused) {
                refuse(k, "a line of " + change.forId + " stands in it, and it cannot be found without doubt: " +
                              matches_[k].reason);
            } else if (found(k) && changeAt_[k][c] == notFound) {
                refuse(k, whyNot_[k][c]);
            } else if (found(k)) {
                applied.push_back({k, c, changeAt_[k][c]});
            }
        }
    }
    // What ends a section goes in before the next section's declaration.
    std::stable_sort(applied.begin(), applied.end(), [&](const Placed &a, const Placed &b) {
        size_t ra = section(a.section).changes[a.change].replaces, rb = section(b.section).changes[b.change].replaces;
        return a.line != b.line ? a.line < b.line : (ra == 0) > (rb == 0);
    });
    for (size_t i = 1; i < applied.size(); ++i) {
        const RecordedChange &previous = section(applied[i - 1].section).changes[applied[i - 1].change];
        if (applied[i].line < applied[i - 1].line + previous.replaces) {
            refuse(applied[i].section, "two of its recorded changes would fall on one line of the scene");
        }
    }
    return applied;
}

size_t lineCount(const std::string &text) {
    size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    return count + (!text.empty() && text.back() != '\n');
}

void Planner::build(const std::vector<Placed> &applied) {
    const size_t lines = scene_.lineCount();
    outLine_.assign(lines + 1, 0);
    size_t out = 0, next = 0, skip = 0;
    LineCursor cursor(scene_);
    for (size_t line = 0; line <= lines; ++line, cursor.next()) {
        while (next < applied.size() && applied[next].line == line) {
            const RecordedChange &change = section(applied[next].section).changes[applied[next].change];
            std::string original = renumbered(change.original, record_.sceneVersion, places_);
            plan_.scene += original;
            out += lineCount(original);
            skip = change.replaces;
            ++next;
        }
        outLine_[line] = out;
        if (line == lines) break;
        if (skip) {
            --skip;
            continue;
        }
        plan_.scene.append(cursor.whole());
        ++out;
    }
}

// Every object's name in the restored scene, a restored one's its own again.
nlohmann::json Planner::leftObjectNames() const {
    std::vector<std::string> names;
    std::vector<size_t> placeOf(scene_.items.size(), notFound);
    if (unedited_) {
        names = record_.objects;
    } else {
        for (size_t i = 0; i < scene_.items.size(); ++i) {
            FileItemKind kind = scene_.items[i].kind;
            if (kind != FileItemKind::LoadedObject && kind != FileItemKind::NullObject) continue;
            placeOf[i] = names.size();
            names.push_back(scene_.items[i].name);
        }
    }
    for (size_t k = 0; k < record_.sections.size(); ++k) {
        if (!found(k) || !restoring_.count(section(k).id)) continue;
        size_t place = unedited_ ? section(k).place : placeOf[matches_[k].item];
        if (place < names.size()) names[place] = section(k).originalName;
    }
    nlohmann::json values = nlohmann::json::array();
    for (const std::string &name : names) values.push_back(recordTextValue(name));
    return values;
}

// The record of what is not restored, its lines where they stand now.
void Planner::leftSidecar(const std::vector<Placed> &applied) {
    std::set<std::pair<size_t, size_t>> done;
    for (const Placed &p : applied) done.insert({p.section, p.change});
    std::set<std::string> left;
    for (size_t k = 0; k < record_.sections.size(); ++k) {
        if (section(k).converted && found(k) && !restoring_.count(section(k).id)) left.insert(section(k).id);
    }
    // Every field as it was but the two long lists, which are made anew
    // from what is left: a whole restore copies neither.
    const nlohmann::json &was = sidecar_.document;
    nlohmann::json document = nlohmann::json::object();
    for (auto field = was.begin(); field != was.end(); ++field) {
        if (field.key() != "items" && field.key() != "restore") document[field.key()] = field.value();
    }
    nlohmann::json &block = document["restore"];
    for (auto field = was.at("restore").begin(); field != was.at("restore").end(); ++field) {
        if (field.key() != "sections") block[field.key()] = field.value();
    }
    nlohmann::json sections = nlohmann::json::array();
    for (size_t k = 0; k < record_.sections.size(); ++k) {
        if (!found(k) || left.empty()) continue;
        nlohmann::json entry = was.at("restore").at("sections")[k];
        nlohmann::json changes = nlohmann::json::array();
        for (size_t c = 0; c < section(k).changes.size(); ++c) {
            if (done.count({k, c}) || !left.count(section(k).changes[c].forId) || changeAt_[k][c] == notFound) continue;
            nlohmann::json change = entry["changes"][c];
            change["line"] = outLine_[changeAt_[k][c]];
            change["place"] = outLine_[changeAt_[k][c]] - outLine_[first_[k]];
            changes.push_back(change);
        }
        if (changes.empty()) continue;
        entry["line"] = outLine_[first_[k]];
        entry["lines"] = outLine_[end_[k]] - outLine_[first_[k]];
        entry["changes"] = changes;
        sections.push_back(entry);
    }
    block["sections"] = sections;
    if (record_.sceneVersion <= 3) block["objects"] = leftObjectNames();
    block["convertedSize"] = plan_.scene.size();
    block["convertedSha256"] = sha256Of(plan_.scene);
    nlohmann::json items = nlohmann::json::array();
    if (!left.empty() && was.contains("items")) {
        for (const nlohmann::json &item : was.at("items")) {
            if (item.contains("id") && left.count(item["id"].get<std::string>())) items.push_back(item);
        }
    }
    document["items"] = items;
    plan_.sidecar = document.dump(2) + "\n";
}

RestorePlan Planner::run() {
    unedited_ = scene_.text.size() == record_.convertedSize && sha256Of(scene_.text) == record_.convertedSha256;
    locate();
    choose();
    std::vector<Placed> applied = changesToApply();
    if (!plan_.refusals.empty()) return plan_;
    build(applied);
    leftSidecar(applied);
    plan_.objectsRestored = restoring_.size();
    return plan_;
}

}  // namespace

RestorePlan planRestore(const SceneFile &scene, const Sidecar &sidecar, const RestoreChoice &choice) {
    if (!sidecar.record) {
        RestorePlan plan;
        size_t objects = sidecar.document.value("items", nlohmann::json::array()).size();
        plan.refusals.push_back(
            "the sidecar was written by a vacuize that kept no record of what a conversion removes: it names " +
            std::to_string(objects) + " converted objects and their files, but not their layers, the lines that went "
                                      "(geometry settings, bones, plug-in blocks) or the shadow options as they were, "
                                      "so none can be put back; convert the original scene again");
        return plan;
    }
    return Planner(scene, sidecar, choice).run();
}
