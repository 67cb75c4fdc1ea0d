// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/conversion_job.h"

#include <cctype>
#include <memory>
#include <set>

#include "module/host_activation.h"
#include "module/module_loader.h"

namespace {

// Runs the plug-in once on a loaded scene with a scripted user at the form, and gathers what it
// did. runConversionJob makes the session the active one, sets the script, and hangs a
// CommandWatch on the transcript while the module runs; messages and violations are read from the
// transcript's lines afterwards. The watch has to act during the run, because the selection tells
// which item lost a server only at that moment. ActiveSession and ObserverGuard undo their changes
// also when the run throws. startingSelection only works out item ids and does not touch the
// session.
class ActiveSession {
public:
    // The session active until now is remembered before the new one is set, so nested uses unwind
    // in the right order.
    explicit ActiveSession(HostSession &session) : previous_(activeSession()) { setActiveSession(&session); }
    ~ActiveSession() { setActiveSession(previous_); }
    ActiveSession(const ActiveSession &) = delete;
    ActiveSession &operator=(const ActiveSession &) = delete;

private:
    HostSession *previous_;
};

// These match the transcript's wording exactly, with the blank before the argument and the quote
// that closes the command. If the transcript's format changes, the watch silently counts nothing.
const std::string replaceCommand = "command \"ReplaceWithNull ";
const std::string removeServerCommand = "command \"RemoveServer DisplacementHandler ";
const std::string acceptedEnd = "\" ok";

bool startsWith(const std::string &text, const std::string &start) { return text.compare(0, start.size(), start) == 0; }

bool endsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Watches the commands as the host carries them out: the server removals
// (on the item the selection starts with, as the host removes them) and the
// count of objects replaced.
class CommandWatch {
public:
    // Keeps references only, so the copy stored as the observer still writes to the caller's
    // outcome. All four objects must outlive the observer.
    CommandWatch(HostSession &session, const LoadedScene &loaded, const JobSetup &setup, JobOutcome &outcome)
        : session_(session), loaded_(loaded), setup_(setup), outcome_(outcome) {}

    void operator()(const TranscriptLine &line) {
        // A command that does not end as accepted changed nothing worth recording, so it is
        // neither counted nor listed.
        if (line.kind != LineKind::Command || !endsWith(line.text, acceptedEnd)) return;
        if (startsWith(line.text, replaceCommand)) {
            ++outcome_.converted;
            if (setup_.progress) setup_.progress(outcome_.converted);
        } else if (startsWith(line.text, removeServerCommand)) {
            // What follows the command's start is the slot and the accepted end: from 2" ok the
            // last four characters are cut and 2 is left.
            std::string slot = line.text.substr(removeServerCommand.size());
            slot.resize(slot.size() - acceptedEnd.size());
            std::vector<ItemId> selection = session_.scene.selection();
            // With nothing selected, or an item that did not come from the file, there is no entry
            // to add the slot to and the removal is not recorded. The order of the entries
            // matters: 1 followed by 1 means the first two servers of the original list.
            int item = selection.empty() ? -1 : loaded_.fileItem(selection.front());
            if (item >= 0) outcome_.removedSlots[item].push_back(std::stoi(slot));
        }
    }

private:
    HostSession &session_;
    const LoadedScene &loaded_;
    const JobSetup &setup_;
    JobOutcome &outcome_;
};

// Takes the observer off however the run ends: it refers to this call's locals.
class ObserverGuard {
public:
    explicit ObserverGuard(Transcript &transcript) : transcript_(transcript) {}
    // Clears the observer and does not bring back an earlier one.
    ~ObserverGuard() { transcript_.observer = nullptr; }
    ObserverGuard(const ObserverGuard &) = delete;
    ObserverGuard &operator=(const ObserverGuard &) = delete;

private:
    Transcript &transcript_;
};

std::string afterWord(const std::string &text) {
    size_t blank = text.find(' ');
    return blank == std::string::npos ? "" : text.substr(blank + 1);
}

// The host text quoted from *at on (as the transcript quotes it), or none.
std::optional<std::string> unquotedText(const std::string &text, size_t *at) {
    if (text.compare(*at, 4, "none") == 0) {
        *at += 4;
        return std::nullopt;
    }
    std::string result;
    // *at stands on the opening quote, so reading starts one further. On return it stands just
    // after the closing quote, or past the end of the text if no quote closes it.
    size_t i = *at + 1;
    for (; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            result += text[++i];
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            // Two hex digits become one byte, so \x41 gives A. The jump of 3 and the loop's own
            // step pass over all four characters. A backslash that starts neither escape is kept
            // as it is.
            result += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            result += text[i];
        }
    }
    *at = i + 1;
    return result;
}

// From a message line: message error "LINE1" "LINE2".
ShownMessage shownMessage(const std::string &text) {
    const std::string start = "message error ";
    // Any other kind of message is kept whole as the first line, with no second.
    if (text.compare(0, start.size(), start) != 0) return {text, std::nullopt};
    size_t at = start.size();
    ShownMessage message{unquotedText(text, &at).value_or(""), std::nullopt};
    if (at < text.size()) {
        // Steps over the blank between the two texts. In message error "A" "B" the first text
        // starts at 14 and leaves at on 17, the blank, so the second is read from 18. The word
        // none as the second text leaves it unset.
        ++at;
        message.second = unquotedText(text, &at);
    }
    return message;
}

}  // namespace

std::vector<ItemId> startingSelection(const SceneFile &file, const LoadedScene &loaded, const ConvertOptions &options) {
    std::vector<ItemId> selection;
    std::set<ItemId> chosen;
    // The set drops repeats while the vector keeps the order of first choice, so an item matched
    // by two --select names is selected once. The ids are looked up by file index, so loaded must
    // come from this same file.
    auto choose = [&](size_t item) {
        if (chosen.insert(loaded.itemIds[item]).second) selection.push_back(loaded.itemIds[item]);
    };
    if (options.selectAll) {
        for (size_t i = 0; i < file.items.size(); ++i) {
            if (file.items[i].kind == FileItemKind::LoadedObject) choose(i);
        }
    }
    for (const std::string &name : options.select) {
        bool found = false;
        for (size_t i = 0; i < file.items.size(); ++i) {
            // Names match items of any kind, and the search goes on after a hit because several
            // items can share a name. --select-all above takes loaded objects only.
            if (file.items[i].name != name) continue;
            choose(i);
            found = true;
        }
        if (!found) throw SceneFileError(0, "--select " + name + ": no item of the scene has that name");
    }
    // The scene's current object counts only when no choice was given. If there is none either,
    // the selection stays empty.
    if (!options.selectAll && options.select.empty() && file.currentObject >= 0) choose(file.currentObject);
    return selection;
}

nlohmann::json formScript(const ConvertOptions &options) {
    // All seven form options are given, also those at their defaults, so the result does not
    // depend on what the form starts with. The selection options are left out, as
    // startingSelection deals with them.
    nlohmann::json settings = {{"Prefix With", options.prefix},
                               {"Suffix With", options.suffix},
                               {"Vacuize Decendants", options.descendants},
                               {"Remove Bones", options.removeBones},
                               {"Disable Shadow Options", options.disableShadows},
                               {"Store Original Names", options.storeOriginalNames},
                               {"Remove Morph Mixer", options.removeMorphMixer}};
    nlohmann::json activation = nlohmann::json::object();
    // The steps are a list because their order counts: the values are set first, then the form is
    // accepted.
    activation["user"]["form"] = nlohmann::json::array({{{"set", settings}}, "accept"});
    return activation;
}

JobOutcome runConversionJob(HostSession &session, const LoadedScene &loaded, const ConvertOptions &options,
                            const JobSetup &setup) {
    JobOutcome outcome;
    // Sized before the run, one list per file item, because CommandWatch indexes it straight away.
    outcome.removedSlots.resize(loaded.itemIds.size());
    ActiveSession active(session);
    session.panels.configure(formScript(options));
    {
        // The guard is declared before the module, so the module is released first and the
        // observer taken off after it, both before outcome is returned.
        ObserverGuard guard(session.transcript);
        session.transcript.observer = CommandWatch(session, loaded, setup, outcome);
        std::unique_ptr<LoadedModule> module;
        // A function given as inProcess replaces the module file, and module then stays null,
        // which picks the call below.
        if (!setup.inProcess) module.reset(new LoadedModule(session, setup.modulePath));
        outcome.result = module ? module->activate(2) : activateInProcess(session, setup.inProcess, 2);
    }
    for (const TranscriptLine &line : session.transcript.lines()) {
        if (line.kind == LineKind::Message) outcome.messages.push_back(shownMessage(line.text));
        if (line.kind == LineKind::Violation) outcome.violations.push_back(afterWord(line.text));
    }
    if (!setup.picturesFolder.empty()) session.panels.writePictures(setup.picturesFolder, "convert");
    return outcome;
}
