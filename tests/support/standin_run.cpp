/*
 * Runs units of the plug-in against a scripted host session inside a test and turns the session's
 * transcript into lists the test can compare. A test fills the scene with add(), opens an
 * activation with begin() or runs a whole one with activate(), then reads what was recorded; the
 * command, text and box readers all build on linesFrom(). One activation scope is held at a time,
 * and begin() and activate() both end it before they configure the panels anew. Violations are
 * looked for when the object is destroyed.
 */
#include "standin_run.h"

#include <gtest/gtest.h>

#include "shell/activation.h"
#include "scenario/panel_script_reader.h"

namespace {

// The text between the first and the last quote of a line, unescaped.
std::string quotedPart(const std::string &line, size_t *after) {
    size_t open = line.find('"');
    // Without any quote close is npos and the sum below wraps to 0, so a caller that takes the
    // rest of the line gets all of it.
    size_t close = line.rfind('"');
    *after = close + 1;
    if (open == std::string::npos || close <= open) return "";
    std::string text;
    for (size_t at = open + 1; at < close; ++at) {
        // Stepping over the backslash leaves the bare quote to be added below, while \x41 becomes
        // the one character A.
        if (line.compare(at, 2, "\\\"") == 0) {
            ++at;
        } else if (line.compare(at, 2, "\\x") == 0 && at + 3 < close) {
            text += static_cast<char>(std::stoi(line.substr(at + 2, 2), nullptr, 16));
            at += 3;
            continue;
        }
        text += line[at];
    }
    return text;
}

std::string afterPrefix(const std::string &line, const std::string &prefix) {
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : "";
}

}  // namespace

StandinRun::StandinRun() {
    session.panels.attachPictures(&pictures_);
}

StandinRun::~StandinRun() {
    // Ended before the transcript is read, so that a violation recorded while the activation
    // closes still fails the test.
    scope_.reset();
    for (const std::string &line : session.transcript.texts({LineKind::Violation})) ADD_FAILURE() << line;
}

ItemId StandinRun::add(int32_t type, const std::string &name, ItemId parent) {
    SceneItem &item = session.scene.addItem(type, name);
    if (type == ITEM_OBJECT) {
        session.scene.setFile(item, "C:\\objects\\" + name + ".lwo");
        item.points = 8;
        item.polygons = 6;
    }
    if (parent) session.scene.setParent(item, parent);
    return item.id;
}

void StandinRun::begin(const nlohmann::json &part) {
    // The reset(new ...) below would by itself build the new scope before destroying the old one,
    // and the two would overlap.
    scope_.reset();
    session.panels.configure(readPanelScript(part));
    scope_.reset(new ActivationScope(session, 2));
}

void StandinRun::end() { scope_.reset(); }

int StandinRun::activate(int version, const nlohmann::json &part) {
    // Leaves scope_ empty, so channel() needs another begin() after this.
    scope_.reset();
    session.panels.configure(readPanelScript(part));
    return activateInProcess(session, ActivateGeneric, version);
}

Lines StandinRun::lines(std::initializer_list<LineKind> kinds) const { return linesFrom(0, kinds); }

Lines StandinRun::linesFrom(size_t first, std::initializer_list<LineKind> kinds) const {
    Lines result;
    const std::vector<TranscriptLine> &all = session.transcript.lines();
    for (size_t at = first; at < all.size(); ++at) {
        for (LineKind kind : kinds) {
            if (all[at].kind == kind) result.push_back(all[at].text);
        }
    }
    return result;
}

Lines StandinRun::commands(bool withTags) const {
    Lines result;
    for (const std::string &line : lines({LineKind::Command, LineKind::Tag})) {
        size_t after = 0;
        std::string text = quotedPart(line, &after);
        std::string tag = afterPrefix(line, "tag write ");
        // The line tag write 5 2 "abc" becomes tag 5 2 abc: the part before the quote keeps its
        // last blank.
        if (!tag.empty()) {
            if (withTags) result.push_back("tag " + tag.substr(0, tag.find('"')) + text);
            continue;
        }
        std::string outcome = line.substr(after);
        result.push_back(outcome == " ok" ? text : text + outcome);
    }
    return result;
}

Lines StandinRun::texts() const {
    Lines result;
    size_t after = 0;
    for (const std::string &line : lines({LineKind::Draw})) {
        if (line.rfind("draw text ", 0) == 0) result.push_back(quotedPart(line, &after));
    }
    return result;
}

Lines StandinRun::boxes() const {
    Lines result;
    for (const std::string &line : lines({LineKind::Draw})) {
        std::string rest = afterPrefix(line, "draw box ");
        if (!rest.empty()) result.push_back(rest.substr(rest.find(' ') + 1));
    }
    return result;
}

bool StandinRun::hasLine(const std::string &text) const {
    for (const std::string &line : session.transcript.texts())
        if (line == text) return true;
    return false;
}

std::string idText(ItemId id) { return shortIdText(id); }
