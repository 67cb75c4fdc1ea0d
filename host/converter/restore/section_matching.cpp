// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/section_matching.h"

#include <algorithm>
#include <unordered_map>

#include "scenefile/restore_record.h"

namespace {

SectionMatch found(int item) { return {SectionMatch::Kind::Found, item, ""}; }
SectionMatch gone() { return {SectionMatch::Kind::Gone, -1, ""}; }
SectionMatch refused(const std::string &reason) { return {SectionMatch::Kind::Refused, -1, reason}; }

// A key of several texts, each after its length, so that no two lists of
// texts make the same key.
class Key {
public:
    Key &add(std::string_view part) {
        size_t length = part.size();
        text_.append(reinterpret_cast<const char *>(&length), sizeof length);
        text_.append(part.data(), part.size());
        return *this;
    }
    // The end of the objects on that side, or the object standing there.
    Key &side(bool atEnd, std::string_view name) { return atEnd ? add("") : add("=").add(name); }
    const std::string &text() const { return text_; }

private:
    std::string text_;
};

// Found where it is looked up: how many there are, and the first.
struct Places {
    size_t count = 0;
    size_t first = 0;
};

class Matcher {
public:
    Matcher(const SceneFile &scene, const RestoreRecord &record) : scene_(scene), record_(record) {
        if (record.sceneVersion >= 4) {
            for (size_t i = 0; i < scene.items.size(); ++i) {
                if (scene.items[i].kind != FileItemKind::Bone) byId_.emplace(scene.items[i].id, static_cast<int>(i));
            }
            return;
        }
        for (size_t i = 0; i < scene.items.size(); ++i) {
            const FileItem &item = scene.items[i];
            if (item.kind == FileItemKind::LoadedObject || item.kind == FileItemKind::NullObject) {
                placesByName_[scene.nameOf(item)].push_back(objects_.size());
                objects_.push_back(static_cast<int>(i));
            } else {
                othersByName_[Key().add(kindWord(item.kind)).add(scene.nameOf(item)).text()].push_back(static_cast<int>(i));
            }
        }
        for (size_t place = 0; place < objects_.size(); ++place) {
            Places &places = besideIndex_[besideKey(objectName(place), place == 0, place == 0 ? "" : objectName(place - 1),
                                                    place + 1 == objects_.size(),
                                                    place + 1 == objects_.size() ? "" : objectName(place + 1))];
            if (places.count++ == 0) places.first = place;
        }
    }
    SectionMatch match(const RecordedSection &section) const {
        return record_.sceneVersion >= 4          ? byId(section)
               : text(section.kind) == "object" ? objectByName(section)
                                                  : byName(section);
    }

private:
    std::string_view text(RecordText t) const { return record_.text(t); }
    std::string_view objectName(size_t place) const { return scene_.nameOf(scene_.items[objects_[place]]); }
    bool hasObjectNamed(std::string_view name) const { return placesByName_.count(name) != 0; }
    static std::string besideKey(std::string_view name, bool first, std::string_view before, bool last,
                                 std::string_view after) {
        return Key().add(name).side(first, before).side(last, after).text();
    }
    Places besideRecorded(const RecordedSection &section) const;
    bool besideRecorded(const RecordedSection &section, size_t place) const;
    SectionMatch byId(const RecordedSection &section) const;
    SectionMatch byName(const RecordedSection &section) const;
    SectionMatch objectByName(const RecordedSection &section) const;

    const SceneFile &scene_;
    const RestoreRecord &record_;
    // Implicit IDs: the objects, and their places by name, in order.
    std::vector<int> objects_;
    std::unordered_map<std::string_view, std::vector<size_t>> placesByName_;
    // And the other items by kind and name, and the objects by their names
    // and the names beside them.
    std::unordered_map<std::string, std::vector<int>> othersByName_;
    std::unordered_map<std::string, Places> besideIndex_;
    std::unordered_map<uint32_t, int> byId_;
};

SectionMatch Matcher::byId(const RecordedSection &section) const {
    auto at = byId_.find(section.idValue);
    if (at == byId_.end()) return gone();
    const FileItem &item = scene_.items[at->second];
    if (kindWord(item.kind) != text(section.kind)) return gone();
    if (section.converted && item.kind != FileItemKind::NullObject) {
        return refused("its ID " + std::string(text(section.id)) + " now names an object loaded from a file, not its null");
    }
    return found(at->second);
}

SectionMatch Matcher::byName(const RecordedSection &section) const {
    auto at = othersByName_.find(Key().add(text(section.kind)).add(text(section.name)).text());
    if (at == othersByName_.end()) return gone();
    const std::vector<int> &candidates = at->second;
    if (candidates.size() > 1) return refused("the scene now has " + std::to_string(candidates.size()) + " " +
                                              std::string(text(section.kind)) + "s of that name");
    return found(candidates[0]);
}

// The objects recorded on each side stand there still, next to it.
bool Matcher::besideRecorded(const RecordedSection &section, size_t place) const {
    bool before = section.previousObjects == 0
                      ? place == 0
                      : place > 0 && objectName(place - 1) == record_.previousObject(section, section.previousObjects - 1);
    bool after = section.nextObjects == 0
                     ? place + 1 == objects_.size()
                     : place + 1 < objects_.size() && objectName(place + 1) == record_.nextObject(section, 0);
    return before && after;
}

// The objects of its name that stand between the objects it stood between.
Places Matcher::besideRecorded(const RecordedSection &section) const {
    bool first = section.previousObjects == 0, last = section.nextObjects == 0;
    auto at = besideIndex_.find(
        besideKey(text(section.name), first, first ? "" : record_.previousObject(section, section.previousObjects - 1),
                  last, last ? "" : record_.nextObject(section, 0)));
    return at == besideIndex_.end() ? Places() : at->second;
}

// By name, and where several nulls have it, the one between the recorded
// neighbours; a null renamed since is taken at its place when both
// neighbours stand beside it still. A null found whose recorded neighbours
// are all gone from the scene may be another of that name: refused.
SectionMatch Matcher::objectByName(const RecordedSection &section) const {
    auto byName = placesByName_.find(text(section.name));
    auto isNull = [&](size_t place) { return scene_.items[objects_[place]].kind == FileItemKind::NullObject; };
    if (byName == placesByName_.end()) {
        size_t place = section.place;
        if (place < objects_.size() && isNull(place) && besideRecorded(section, place)) return found(objects_[place]);
        return gone();
    }
    const std::vector<size_t> &named = byName->second;
    size_t chosen = named[0];
    if (named.size() > 1) {
        Places beside = besideRecorded(section);
        if (beside.count != 1) {
            return refused(std::to_string(named.size()) + " objects now have its name, and " +
                           (beside.count == 0 ? "none" : "more than one") + " of them stands between the objects it stood between");
        }
        chosen = beside.first;
    }
    std::vector<std::string_view> neighbours;
    for (size_t k = 0; k < size_t{section.previousObjects} + section.nextObjects; ++k) {
        neighbours.push_back(text(record_.neighbours[section.neighbours + k]));
    }
    if (!neighbours.empty() && std::none_of(neighbours.begin(), neighbours.end(),
                                            [&](std::string_view name) { return hasObjectNamed(name); })) {
        return refused("none of the objects that stood beside it (" + std::string(neighbours.front()) +
                       (neighbours.size() > 1 ? ", ..." : "") + ") is in the scene now, so the null of that name "
                                                               "may be another");
    }
    if (section.converted && !isNull(chosen)) return refused("the object of that name is no longer a null");
    return found(objects_[chosen]);
}

}  // namespace

std::vector<SectionMatch> matchSections(const SceneFile &scene, const RestoreRecord &record) {
    Matcher matcher(scene, record);
    std::vector<SectionMatch> matches;
    std::unordered_map<int, size_t> taken;  // item to the section that found it
    for (size_t k = 0; k < record.sections.size(); ++k) {
        matches.push_back(matcher.match(record.sections[k]));
        SectionMatch &match = matches.back();
        if (match.kind != SectionMatch::Kind::Found) continue;
        auto [at, fresh] = taken.emplace(match.item, matches.size() - 1);
        if (fresh) continue;
        std::string reason = "two recorded items are found as the same item of the scene";
        matches[at->second] = refused(reason);
        match = refused(reason);
    }
    return matches;
}
