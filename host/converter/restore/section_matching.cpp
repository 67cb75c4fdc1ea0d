// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/section_matching.h"

#include <algorithm>
#include <unordered_map>

#include "scenefile/restore_record.h"

namespace {

SectionMatch found(int item) { return {SectionMatch::Kind::Found, item, ""}; }
SectionMatch gone() { return {SectionMatch::Kind::Gone, -1, ""}; }
SectionMatch refused(const std::string &reason) { return {SectionMatch::Kind::Refused, -1, reason}; }

class Matcher {
public:
    Matcher(const SceneFile &scene, const RestoreRecord &record) : scene_(scene), record_(record) {
        for (size_t i = 0; i < scene.items.size(); ++i) {
            const FileItem &item = scene.items[i];
            if (item.kind == FileItemKind::LoadedObject || item.kind == FileItemKind::NullObject) {
                placesByName_[item.name].push_back(objects_.size());
                objects_.push_back(static_cast<int>(i));
            }
            if (item.kind != FileItemKind::Bone) byId_.emplace(item.id, static_cast<int>(i));
        }
    }
    SectionMatch match(const RecordedSection &section) const {
        return record_.sceneVersion >= 4 ? byId(section) : section.kind == "object" ? objectByName(section)
                                                                                     : byName(section);
    }

private:
    const std::string &objectName(size_t place) const { return scene_.items[objects_[place]].name; }
    bool hasObjectNamed(const std::string &name) const { return placesByName_.count(name) != 0; }
    bool besideRecorded(const RecordedSection &section, size_t place) const;
    SectionMatch byId(const RecordedSection &section) const;
    SectionMatch byName(const RecordedSection &section) const;
    SectionMatch objectByName(const RecordedSection &section) const;

    const SceneFile &scene_;
    const RestoreRecord &record_;
    std::vector<int> objects_;
    std::unordered_map<std::string, std::vector<size_t>> placesByName_;  // in order
    std::unordered_map<uint32_t, int> byId_;
};

SectionMatch Matcher::byId(const RecordedSection &section) const {
    auto at = byId_.find(section.idValue);
    if (at == byId_.end()) return gone();
    const FileItem &item = scene_.items[at->second];
    if (kindWord(item.kind) != section.kind) return gone();
    if (section.converted && item.kind != FileItemKind::NullObject) {
        return refused("its ID " + section.id + " now names an object loaded from a file, not its null");
    }
    return found(at->second);
}

SectionMatch Matcher::byName(const RecordedSection &section) const {
    std::vector<int> candidates;
    for (size_t i = 0; i < scene_.items.size(); ++i) {
        const FileItem &item = scene_.items[i];
        if (kindWord(item.kind) == section.kind && item.name == section.name) candidates.push_back(static_cast<int>(i));
    }
    if (candidates.empty()) return gone();
    if (candidates.size() > 1) return refused("the scene now has " + std::to_string(candidates.size()) + " " +
                                              section.kind + "s of that name");
    return found(candidates[0]);
}

// The objects recorded on each side stand there still, next to it.
bool Matcher::besideRecorded(const RecordedSection &section, size_t place) const {
    bool before = section.previousObjects.empty() ? place == 0
                                                  : place > 0 && objectName(place - 1) == section.previousObjects.back();
    bool after = section.nextObjects.empty() ? place + 1 == objects_.size()
                                             : place + 1 < objects_.size() && objectName(place + 1) == section.nextObjects.front();
    return before && after;
}

// By name, and where several nulls have it, the one between the recorded
// neighbours; a null renamed since is taken at its place when both
// neighbours stand beside it still. A null found whose recorded neighbours
// are all gone from the scene may be another of that name: refused.
SectionMatch Matcher::objectByName(const RecordedSection &section) const {
    auto byName = placesByName_.find(section.name);
    const std::vector<size_t> named = byName == placesByName_.end() ? std::vector<size_t>() : byName->second;
    auto isNull = [&](size_t place) { return scene_.items[objects_[place]].kind == FileItemKind::NullObject; };
    if (named.empty()) {
        size_t place = section.place;
        if (place < objects_.size() && isNull(place) && besideRecorded(section, place)) return found(objects_[place]);
        return gone();
    }
    size_t chosen = named[0];
    if (named.size() > 1) {
        std::vector<size_t> beside;
        for (size_t place : named) {
            if (besideRecorded(section, place)) beside.push_back(place);
        }
        if (beside.size() != 1) {
            return refused(std::to_string(named.size()) + " objects now have its name, and " +
                           (beside.empty() ? "none" : "more than one") + " of them stands between the objects it stood between");
        }
        chosen = beside[0];
    }
    std::vector<std::string> neighbours = section.previousObjects;
    neighbours.insert(neighbours.end(), section.nextObjects.begin(), section.nextObjects.end());
    if (!neighbours.empty() && std::none_of(neighbours.begin(), neighbours.end(),
                                            [&](const std::string &name) { return hasObjectNamed(name); })) {
        return refused("none of the objects that stood beside it (" + neighbours.front() +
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
    for (const RecordedSection &section : record.sections) {
        matches.push_back(matcher.match(section));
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
