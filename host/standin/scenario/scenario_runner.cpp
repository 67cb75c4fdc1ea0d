// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
#include <map>
#include <memory>

#include "module/host_activation.h"
#include "module/module_loader.h"
#include "patterns/glob_pattern.h"
#include "pictures/picture_folder.h"
#include "scenario/line_diff.h"
#include "scenario/scenario.h"
#include "scenario/scripted_hooks.h"
#include "session/session.h"

namespace {

// Keeps the session active while the scenario runs, module loading included.
class ActiveSessionScope {
public:
    // Remembers which session was active before, so that the destructor can put that one back
    // instead of clearing it.
    explicit ActiveSessionScope(HostSession &session) : previous_(activeSession()) {
        setActiveSession(&session);
    }
    ~ActiveSessionScope() { setActiveSession(previous_); }
    // A copy would restore the previous session a second time, at the end of its own lifetime.
    ActiveSessionScope(const ActiveSessionScope &) = delete;
    ActiveSessionScope &operator=(const ActiveSessionScope &) = delete;

private:
    HostSession *previous_;
};


// The kinds of line some comparison needs; every kind when one activation
// compares all of its lines. Violations are always kept: they fail the run.
std::vector<LineKind> keptKinds(const Scenario &scenario) {
    std::vector<LineKind> kinds = {LineKind::Violation};
    for (const ScenarioActivation &activation : scenario.activations) {
        // The empty list stands for every kind, so it drops what earlier activations added. If the
        // first names two kinds and the second names none, nothing is filtered.
        if (!activation.expect.hasKinds) return {};
        kinds.insert(kinds.end(), activation.expect.kinds.begin(), activation.expect.kinds.end());
    }
    return kinds;
}

// The activation's lines as its expectation compares them: of its kinds
// only, when it names kinds, and without the lines its patterns match.
std::vector<std::string> comparedLines(const ScenarioExpectation &expect, const std::vector<TranscriptLine> &lines,
                                       size_t first, size_t end) {
    // Looks at the lines from first up to but not including end, and keeps their order.
    std::vector<std::string> kept;
    std::vector<GlobPattern> ignored(expect.ignore.begin(), expect.ignore.end());
    for (size_t i = first; i < end; ++i) {
        // Without named kinds every line starts out wanted. With hasKinds set and an empty list of
        // kinds, no line is kept.
        bool wanted = !expect.hasKinds;
        for (LineKind kind : expect.kinds) wanted = wanted || lines[i].kind == kind;
        // An ignore pattern can only take a line out, so it wins over a matching kind.
        for (const GlobPattern &pattern : ignored) wanted = wanted && !pattern.matches(lines[i].text);
        if (wanted) kept.push_back(lines[i].text);
    }
    return kept;
}

void appendLines(std::vector<std::string> &report, const std::string &title,
                 const std::vector<std::string> &lines) {
    // The title goes in even when there are no lines to put below it.
    report.push_back(title);
    for (const std::string &line : lines) report.push_back("  " + line);
}

// One run of one scenario. The order of the members matters: they are built from top to bottom and
// destroyed in reverse, so the module goes first, then the previous session becomes active again,
// and only then do the session and the things it points to go away.
class ScenarioRun {
public:
    ScenarioRun(const Scenario &scenario, const std::string &name, const RunOptions &options)
        : scenario_(scenario), name_(name), options_(options), pictures_(options.picturesFolder), scope_(session_) {
        session_.lines = &transcript_;
        session_.hooks = &hooks_;
        if (!options.picturesFolder.empty()) session_.panels.attachPictures(&pictures_);
    }

    ScenarioOutcome run();

private:
    void loadModule();
    void runActivation(size_t index);
    void check(size_t index, size_t firstLine, int result);
    void selectItems(const ScenarioActivation &activation);
    void printTranscript();
    ItemId idOf(const std::string &name) const;
    void streamScene(const char *heading);

    // Held by reference, as the options are, so the caller's objects must outlive the run.
    const Scenario &scenario_;
    std::string name_;
    const RunOptions &options_;
    // Before the session, which records lines until its module is gone.
    Transcript transcript_;
    ScriptedHooks hooks_;
    PictureFolder pictures_;
    HostSession session_;
    ActiveSessionScope scope_;
    std::unique_ptr<LoadedModule> module_;
    // The scenario's own items come first, at the same positions as in scenario_.items, followed
    // by the generated objects. Ids stay here even when an item has left the scene.
    std::vector<ItemId> ids_;  // in creation order
    ScenarioOutcome outcome_;
    // Each activation's first line and the line after its last, so that
    // --print shows the module's own lines apart.
    std::vector<std::pair<size_t, size_t>> activationLines_;
};

// Builds the scene, loads the module, runs the activations in order and unloads the module. An
// exception skips the remaining activations but not the reporting: violations, the printed
// transcript and the final scene are still gathered.
ScenarioOutcome ScenarioRun::run() {
    outcome_.passed = true;
    if (scenario_.idBase) session_.scene.setIdBase(scenario_.idBase);
    ids_ = buildScenarioScene(session_.scene, scenario_);
    // Set before the module is loaded, so its loading lines are filtered too. Printing needs all
    // lines, so nothing is filtered then.
    if (!options_.print) transcript_.keepOnly(keptKinds(scenario_));
    if (options_.transcriptOut) {
        transcript_.streamTo(options_.transcriptOut);
        transcript_.writeHeading("scenario " + name_);
        transcript_.headingForNextLine("module:");
    }
    try {
        loadModule();
        for (size_t i = 0; i < scenario_.activations.size(); ++i) runActivation(i);
        // Unloaded before the violations are looked at, so that one recorded during unloading
        // still fails the run.
        module_.reset();
    } catch (const std::exception &error) {
        module_.reset();
        outcome_.passed = false;
        outcome_.report.push_back(std::string("error: ") + error.what());
    }
    // A scenario without a result, transcript or scene to compare would pass whatever the module
    // did, so it fails unless the run only observes.
    if (!options_.observeOnly && !comparesSomething(scenario_)) {
        outcome_.passed = false;
        outcome_.report.push_back("error: nothing to compare: no activation expects a result, a transcript or a scene");
    }
    if (!session_.violations.empty()) {
        outcome_.passed = false;
        std::vector<std::string> violations = transcript_.texts({LineKind::Violation});
        appendLines(outcome_.report, "violations:", violations);
    }
    if (options_.print) {
        printTranscript();
        appendLines(outcome_.report, "scene after:", session_.scene.dump());
    }
    streamScene("scene after:");
    // Ends the streaming before afterRun gets the session, so lines recorded from here on do not
    // reach the caller's stream.
    transcript_.streamTo(nullptr);
    if (options_.afterRun) options_.afterRun(session_, transcript_);
    return outcome_;
}

void ScenarioRun::printTranscript() {
    std::vector<std::string> texts = transcript_.texts();
    auto module = [&](size_t from, size_t to) {
        if (from < to) appendLines(outcome_.report, "module:", {texts.begin() + from, texts.begin() + to});
    };
    size_t at = 0;
    for (size_t index = 0; index < activationLines_.size(); ++index) {
        auto range = activationLines_[index];
        module(at, range.first);
        appendLines(outcome_.report, "activation " + std::to_string(index + 1) + ":",
                    {texts.begin() + range.first, texts.begin() + range.second});
        at = range.second;
    }
    module(at, texts.size());
}

ItemId ScenarioRun::idOf(const std::string &name) const {
    size_t index = 0;
    if (!findScenarioItem(scenario_, name, &index)) throw ScenarioError("no item \"" + name + "\"");
    // Works because buildScenarioScene adds the scenario's items in their listed order, before any
    // generated object.
    return ids_[index];
}

void ScenarioRun::streamScene(const char *heading) {
    if (!options_.transcriptOut) return;
    transcript_.writeHeading(heading);
    session_.scene.writeDump(*options_.transcriptOut, "  ");
    // What is recorded next comes from outside an activation until runActivation writes its own
    // heading.
    transcript_.headingForNextLine("module:");
}

void ScenarioRun::loadModule() {
    // With an in-process activation module_ stays null, which is how runActivation knows which way
    // to activate.
    if (!options_.inProcess) module_.reset(new LoadedModule(session_, options_.modulePath));
}

void ScenarioRun::selectItems(const ScenarioActivation &activation) {
    // Leaves the selection as the previous activation left it. A selection given as an empty list
    // is different: it is set, and nothing is selected.
    if (!activation.hasSelection) return;
    std::vector<ItemId> selection;
    for (const std::string &name : activation.selection) {
        ItemId id = idOf(name);
        // The name is known to the scenario, but an earlier activation may have removed the item
        // from the scene.
        if (!session_.scene.find(id)) throw ScenarioError("selection names \"" + name + "\", which is gone");
        selection.push_back(id);
    }
    session_.scene.setSelection(selection);
}

void ScenarioRun::runActivation(size_t index) {
    const ScenarioActivation &activation = scenario_.activations[index];
    if (activation.reload && module_) {
        // Released first because the reset in loadModule creates the new module before it destroys
        // the old one, and the two would overlap.
        module_.reset();
        loadModule();
    }
    selectItems(activation);
    if (options_.print && index == 0) appendLines(outcome_.report, "scene before:", session_.scene.dump());
    if (index == 0) streamScene("scene before:");
    // The hooks are overwritten for each activation, so answers left over from the previous one
    // are not used up by this one.
    hooks_.withheldServices = activation.withhold;
    hooks_.answers = activation.answers;
    hooks_.channel = activation.channel;
    hooks_.reactions.clear();
    for (const ScenarioReaction &reaction : activation.reactions) {
        CommandReaction given{reaction.after, {}};
        // Names become ids before the module runs, so an unknown name stops the run even if the
        // command it waits for never comes.
        for (const std::string &name : reaction.selection) given.selection.push_back(idOf(name));
        hooks_.reactions.push_back(given);
    }
    session_.panels.configure(activation.user);
    if (options_.beforeActivation) options_.beforeActivation(session_);
    // Counted after beforeActivation, so lines recorded by that callback are not compared as the
    // activation's own.
    size_t firstLine = transcript_.lines().size();
    transcript_.writeHeading("activation " + std::to_string(index + 1) + ":");
    int result = module_ ? module_->activate(activation.version)
                         : activateInProcess(session_, options_.inProcess, activation.version);
    activationLines_.push_back({firstLine, transcript_.lines().size()});
    transcript_.headingForNextLine("module:");
    for (const std::string &error : session_.panels.scenarioErrors()) {
        outcome_.passed = false;
        outcome_.report.push_back("error: activation " + std::to_string(index + 1) + ": " + error);
    }
    // Takes all lines from firstLine to the end of the transcript, so it has to run before
    // anything later records more.
    check(index, firstLine, result);
    if (!options_.picturesFolder.empty()) {
        try {
            // Numbered from 1 as in the report: the second activation of a scenario named "move"
            // writes under "move-2".
            session_.panels.writePictures(name_ + "-" + std::to_string(index + 1));
        } catch (const PictureWriteError &error) {
            throw ScenarioError(error.what());
        }
    }
}

// Stores what the activation showed, then compares each expected part on its own, so one
// activation can report a wrong result, transcript and scene together.
void ScenarioRun::check(size_t index, size_t firstLine, int result) {
    const ScenarioExpectation &expect = scenario_.activations[index].expect;
    const std::vector<TranscriptLine> &lines = transcript_.lines();
    ObservedActivation observed;
    observed.result = result;
    observed.transcript = comparedLines(expect, lines, firstLine, lines.size());
    // A big scene's dump is made only when something reads it.
    if (expect.hasScene || (options_.observeOnly && !comparesSomething(scenario_))) observed.scene = session_.scene.dump();
    // Added before any comparison and in observing runs too: updateScenarioFile requires one entry
    // per activation before it writes.
    outcome_.observed.push_back(observed);
    if (options_.observeOnly) return;
    std::string where = "activation " + std::to_string(index + 1);
    if (expect.hasResult && expect.result != result) {
        outcome_.passed = false;
        outcome_.report.push_back(where + ": result " + std::to_string(result) + ", expected " +
                                  std::to_string(expect.result));
    }
    if (expect.hasTranscript && observed.transcript != expect.transcript) {
        outcome_.passed = false;
        appendLines(outcome_.report, where + " transcript (- expected, + actual):",
                    lineDiff(expect.transcript, observed.transcript));
    }
    if (expect.hasScene && observed.scene != expect.scene) {
        outcome_.passed = false;
        appendLines(outcome_.report, where + " scene (- expected, + actual):", lineDiff(expect.scene, observed.scene));
    }
}

}  // namespace

std::vector<ItemId> buildScenarioScene(Scene &scene, const Scenario &scenario) {
    std::vector<ItemId> ids;
    for (const ScenarioItem &source : scenario.items) {
        SceneItem &item = scene.addItem(source.type, source.name);
        if (source.hasFile) scene.setFile(item, source.file);
        item.points = source.points;
        item.polygons = source.polygons;
        item.shadows = source.shadows;
        for (const std::string &tag : source.tags) scene.appendTag(item, tag);
        for (const auto &entry : source.servers) {
            for (const std::string &name : entry.second) scene.appendServer(item, entry.first, name);
        }
        item.nameless = source.nameless;
        ids.push_back(item.id);
    }
    const GeneratedObjects &generated = scenario.generated;
    for (size_t k = 1; k <= generated.count; ++k) {
        SceneItem &item = scene.addItem(ITEM_OBJECT, "Object" + std::to_string(k));
        scene.setFile(item, "C:\\objects\\object" + std::to_string(k) + ".lwo");
        item.points = 8;
        item.polygons = 6;
        ids.push_back(item.id);
        if (k == 1 || generated.shape == GeneratedObjects::Flat) continue;
        // Below the object before it, or below the first generated one.
        size_t parent = generated.shape == GeneratedObjects::Chain ? ids.size() - 2 : scenario.items.size();
        // With 2 scenario items and k at 3, ids holds 5 entries. A chain takes index 3, which is
        // Object2; the other shape takes index 2, which is Object1.
        scene.setParent(item, ids[parent]);
    }
    // A second pass, since an item may name a parent listed after it, whose id does not exist
    // during the first. A name that is not found leaves the item without this parent.
    for (size_t i = 0; i < scenario.items.size(); ++i) {
        size_t parent = 0;
        const std::string &name = scenario.items[i].parent;
        if (!name.empty() && findScenarioItem(scenario, name, &parent))
            scene.setParent(*scene.find(ids[i]), ids[parent]);
    }
    return ids;
}


// Kinds and ignore patterns alone do not count, as they only filter. The answer also decides
// whether updateScenarioFile fills in whole expectations or just the values already present.
bool comparesSomething(const Scenario &scenario) {
    for (const ScenarioActivation &activation : scenario.activations) {
        const ScenarioExpectation &expect = activation.expect;
        if (expect.hasResult || expect.hasTranscript || expect.hasScene) return true;
    }
    return false;
}

ScenarioOutcome runScenario(const Scenario &scenario, const std::string &name,
                            const RunOptions &options) {
    ScenarioRun run(scenario, name, options);
    return run.run();
}

// A scenario that cannot be read gives an outcome with one error line instead of an exception.
ScenarioOutcome runScenarioFile(const std::string &path, const RunOptions &options) {
    try {
        return runScenario(readScenarioFile(path), scenarioName(path), options);
    } catch (const ScenarioError &error) {
        ScenarioOutcome outcome;
        outcome.report.push_back(std::string("error: ") + error.what());
        return outcome;
    }
}
