// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/conversion_job.h"

#include <memory>
#include <new>

#include "module/host_activation.h"
#include "module/module_loader.h"
#include "pictures/picture_folder.h"
#include "patterns/glob_pattern.h"
#include "scenefile/selection_hints.h"

namespace {

// Makes the session the active one for the job; takes the job's watch off
// its commands and its pictures off its panels again however the run ends.
class ActiveJob {
public:
    explicit ActiveJob(HostSession &session) : session_(session), previous_(activeSession()) {
        setActiveSession(&session);
    }
    ~ActiveJob() {
        session_.afterNulls = nullptr;
        session_.panels.attachPictures(nullptr);
        setActiveSession(previous_);
    }
    ActiveJob(const ActiveJob &) = delete;
    ActiveJob &operator=(const ActiveJob &) = delete;

private:
    HostSession &session_;
    HostSession *previous_;
};

bool isConverted(const Scene &scene, const LoadedScene &loaded, size_t item) {
    const SceneItem *now = scene.find(loaded.itemIds[item]);
    return loaded.loadedObject[item] && now && now->isNull;
}

// Counts the objects as they become nulls: the plug-in selects each object
// before it replaces it, so after a ReplaceWithNull the head of the
// selection is the one to look at.
class ProgressWatch {
public:
    ProgressWatch(const Scene &scene, const LoadedScene &loaded, const JobSetup &setup)
        : scene_(scene), loaded_(loaded), setup_(setup), counted_(loaded.itemIds.size(), false) {}

    // The head was just made a null with the rest of the selection: only
    // whether it loaded an object, and was not counted yet, is left to ask.
    void operator()() {
        const ItemId *selected = scene_.selectedItems();
        int item = selected && selected[0] ? loaded_.fileItem(selected[0]) : -1;
        if (item < 0 || counted_[item] || !loaded_.loadedObject[item]) return;
        counted_[item] = true;
        setup_.progress(++converted_);
    }

private:
    const Scene &scene_;
    const LoadedScene &loaded_;
    const JobSetup &setup_;
    std::vector<bool> counted_;
    size_t converted_ = 0;
};

// The slots removed from a list of servers that is now `after`: the host
// only removes, so what is left is a subsequence of what was loaded. Of
// servers of the same name the first ones are taken as gone, as the plug-in
// removes the first LW_MorphMixer. Each slot counts in the list as it was
// after the removals before it.
std::vector<int> slotsRemoved(const std::vector<std::string_view> &before, const std::vector<std::string> &after) {
    std::vector<bool> kept(before.size(), false);
    size_t left = after.size();
    for (size_t i = before.size(); i-- > 0 && left > 0;) {
        if (before[i] == after[left - 1]) {
            kept[i] = true;
            --left;
        }
    }
    std::vector<int> slots;
    for (size_t i = 0; i < before.size(); ++i) {
        if (!kept[i]) slots.push_back(static_cast<int>(i - slots.size()) + 1);
    }
    return slots;
}

void readRemovedServers(const Scene &scene, const LoadedScene &loaded, JobOutcome &outcome) {
    const SceneFile &file = *loaded.file;
    std::vector<std::string_view> before;
    for (int item : loaded.itemsWithServers) {
        const SceneItem *now = scene.find(loaded.itemIds[item]);
        if (!now) continue;  // gone with its servers
        before.clear();
        for (const PluginBlock &block : file.handlersOf(file.items[item])) before.push_back(file.serverOf(block));
        outcome.removedSlots.add(static_cast<size_t>(item),
                                 slotsRemoved(before, scene.servers(*now, "DisplacementHandler")));
    }
}

// Chooses the items whose name (or, for byFile, loaded objects whose file)
// matches; false when none does.
template <typename Choose>
bool chooseMatching(const SceneFile &file, const GlobPattern &pattern, bool byFile, Choose choose) {
    bool found = false;
    std::string text;
    for (size_t i = 0; i < file.items.size(); ++i) {
        const FileItem &item = file.items[i];
        if (byFile) {
            if (item.kind != FileItemKind::LoadedObject) continue;
            text.assign(file.pathOf(item));
            for (char &character : text) {
                if (character == '\\') character = '/';
            }
        }
        if (!byFile) text.assign(file.nameOf(item));
        if (!pattern.matches(text)) continue;
        choose(i);
        found = true;
    }
    return found;
}

}  // namespace

std::vector<ItemId> startingSelection(const SceneFile &file, const LoadedScene &loaded, const ConvertOptions &options) {
    std::vector<ItemId> selection;
    std::vector<bool> chosen(file.items.size(), false);
    auto choose = [&](size_t item) {
        if (chosen[item]) return;
        chosen[item] = true;
        selection.push_back(loaded.itemIds[item]);
    };
    if (options.selectAll) {
        for (size_t i = 0; i < file.items.size(); ++i) {
            if (file.items[i].kind == FileItemKind::LoadedObject) choose(i);
        }
    }
    for (const std::string &name : options.select) {
        bool found = false;
        for (size_t i = 0; i < file.items.size(); ++i) {
            if (file.nameOf(file.items[i]) != name) continue;
            choose(i);
            found = true;
        }
        if (!found) throw SceneFileError(0, unknownNameProblem(file, name));
    }
    for (const std::string &pattern : options.selectPatterns) {
        if (!chooseMatching(file, GlobPattern(pattern), false, choose)) {
            throw SceneFileError(0, "--select-pattern " + pattern + ": no item's name matches");
        }
    }
    for (const std::string &pattern : options.selectFiles) {
        if (!chooseMatching(file, GlobPattern(pattern), true, choose)) {
            throw SceneFileError(0, "--select-file " + pattern + ": no loaded object's file matches");
        }
    }
    bool named = options.selectAll || !options.select.empty() || !options.selectPatterns.empty() ||
                 !options.selectFiles.empty();
    if (named) return selection;
    if (file.currentObjectStale) {
        throw SceneFileError(file.staleCurrentObjectLine + 1, file.lineText(file.staleCurrentObjectLine) +
                                                                  " names no object; select with --select NAME or --select-all");
    }
    if (file.currentObject >= 0) choose(file.currentObject);
    return selection;
}

PanelScript formScript(const ConvertOptions &options) {
    // Set in the order of their labels, as the form has always been set here.
    PanelScript script;
    script.hasFormActions = true;
    script.formActions = {
        FormAction::setNumber("Disable Shadow Options", options.disableShadows),
        FormAction::setText("Prefix With", options.prefix),
        FormAction::setNumber("Remove Bones", options.removeBones),
        FormAction::setNumber("Remove Morph Mixer", options.removeMorphMixer),
        FormAction::setNumber("Store Original Names", options.storeOriginalNames),
        FormAction::setText("Suffix With", options.suffix),
        FormAction::setNumber("Vacuize Decendants", options.descendants),
        FormAction::accept(),
    };
    return script;
}

JobOutcome runConversionJob(HostSession &session, const LoadedScene &loaded, const ConvertOptions &options,
                            const JobSetup &setup) {
    JobOutcome outcome;
    size_t messagesBefore = session.messages.size(), violationsBefore = session.violations.size();
    ActiveJob active(session);
    PictureFolder pictures(setup.picturesFolder);
    if (!setup.picturesFolder.empty()) session.panels.attachPictures(&pictures);
    session.panels.configure(formScript(options));
    if (setup.progress) session.afterNulls = ProgressWatch(session.scene, loaded, setup);
    {
        std::unique_ptr<LoadedModule> module;
        if (!setup.inProcess) module.reset(new LoadedModule(session, setup.modulePath));
        outcome.result = module ? module->activate(2) : activateInProcess(session, setup.inProcess, 2);
    }
    // A service that ran out of memory answered as refused: the scene it
    // left is not the job's, and is taken as the run's running out.
    if (session.serviceOutOfMemory) throw std::bad_alloc();
    outcome.messages.assign(session.messages.begin() + messagesBefore, session.messages.end());
    outcome.violations.assign(session.violations.begin() + violationsBefore, session.violations.end());
    for (size_t i = 0; i < loaded.itemIds.size(); ++i) outcome.converted += isConverted(session.scene, loaded, i);
    readRemovedServers(session.scene, loaded, outcome);
    session.panels.writePictures("convert");
    return outcome;
}
