/*
 * Keeps the panels and forms of a session in one ToolkitState, reports wrong calls as violations
 * and saves the pictures as PNG files. configure begins an activation by reading its script and
 * restarting the counters. While it runs, enterPanelCall and enterPixelCall find the running
 * session's state, and findPanel and findForm turn handles into records. endActivation then
 * reports what is still alive. Records outlive their activation, so writePictures can save those
 * of several activations at once and goes on where its last call stopped.
 */
#include "panel_host.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "panel_state.h"
#include "png_writer.h"

namespace {

// The C tables carry no context: each call finds its PanelHost through the
// running session and its state here.
std::map<const PanelHost *, ToolkitState *> &registry() {
    // The states are borrowed, not owned: PanelHost's constructor enters its own and its
    // destructor takes it out.
    static std::map<const PanelHost *, ToolkitState *> states;
    return states;
}

ToolkitState *stateOfRunningSession() {
    HostSession *session = activeSession();
    if (!session) return nullptr;
    // The key is the address of the session's panels member, the same address that its constructor
    // registered as this.
    auto found = registry().find(&session->panels);
    return found == registry().end() ? nullptr : found->second;
}

// A file-name part from a title: lower-case letters and digits, other runs
// of characters as one dash.
std::string slug(const std::string &title) {
    // "Vacuum -- Results (2)" becomes "vacuum-results-2": the run " -- " gives one dash, and the
    // dash made by the closing bracket is trimmed at the end.
    std::string result;
    for (unsigned char character : title) {
        // Bytes from 0x80 up are never letters here, whatever the locale says, so names stay plain
        // ASCII and a UTF-8 letter turns into a dash.
        if (character < 0x80 && std::isalnum(character)) {
            result += static_cast<char>(std::tolower(character));
        } else if (!result.empty() && result.back() != '-') {
            result += '-';
        }
        // The cut comes before the trimming, so a name cut right after a dash does not end in one.
        if (result.size() >= 40) break;
    }
    while (!result.empty() && result.back() == '-') result.pop_back();
    return result.empty() ? "untitled" : result;
}

}  // namespace

// The toolkits' state under the name the public header gives it.
struct PanelHost::State : ToolkitState {
    using ToolkitState::ToolkitState;
};

ToolkitState::ToolkitState(HostSession &owner) : session(owner), panelTable(), drawTable(), formTable(), metrics() {
    installPanelTables(*this);
    installFormTable(*this);
}

// Writes one line for each panel with counted pixels instead of one per pixel: 500 pending pixels
// on panel 3 give "pixels 3 500". Resetting the count keeps them from being reported twice.
void ToolkitState::flushPixels() {
    for (auto &panel : panels) {
        if (panel->pendingPixels == 0) continue;
        line(LineKind::Draw, "pixels " + std::to_string(panel->token) + " " + std::to_string(panel->pendingPixels));
        panel->pendingPixels = 0;
    }
}

PanelFont &ToolkitState::textFont() {
    // The font is kept between calls and rebuilt when the script asks for another height. A
    // rebuild ends the life of the old font, so references from earlier calls must not be held
    // across it.
    if (!font || font->pixelHeight() != script.textHeight) font.reset(new PanelFont(script.textHeight));
    return *font;
}

// Unlike enterPanelCall, this does not flush, so that pixels drawn in a row add up to a single
// line.
ToolkitState *enterPixelCall() {
    ToolkitState *state = stateOfRunningSession();
    if (!state) return nullptr;
    if (!state->session.activationRunning) {
        state->violation("draw pixel outside an activation");
        return nullptr;
    }
    return state;
}

ToolkitState *enterPanelCall(const char *what) {
    ToolkitState *state = stateOfRunningSession();
    if (!state) return nullptr;
    // Flushed before anything else, so that the pixel line stands ahead of whatever this call
    // writes, a violation included.
    state->flushPixels();
    if (!state->session.activationRunning) {
        state->violation(std::string(what) + " outside an activation");
        return nullptr;
    }
    return state;
}

// Reports the first rule the handle breaks and returns null, so callers must test the result.
// Destroyed panels stay in the map, which is how a used-up handle is told from one never given
// out.
PanelRecord *findPanel(ToolkitState &state, PanelId panel, const char *what) {
    auto found = state.panelByHandle.find(panel);
    if (found == state.panelByHandle.end()) {
        state.violation(std::string(what) + (panel ? " of a panel never given out" : " of panel none"));
        return nullptr;
    }
    PanelRecord *record = found->second;
    std::string token = std::to_string(record->token);
    // Tested before alive, because endActivation clears alive on panels left over. The other order
    // would report such a panel as destroyed, which it never was.
    if (record->activation != state.activation) {
        state.violation(std::string(what) + " of panel " + token + " from an earlier activation");
        return nullptr;
    }
    if (!record->alive) {
        state.violation(std::string(what) + " of panel " + token + " after its destroy");
        return nullptr;
    }
    return record;
}

// The same checks in the same order as findPanel, for forms.
FormRecord *findForm(ToolkitState &state, FormId form, const char *what) {
    auto found = state.formByHandle.find(form);
    if (found == state.formByHandle.end()) {
        state.violation(std::string(what) + (form ? " of a form never given out" : " of form none"));
        return nullptr;
    }
    FormRecord *record = found->second;
    std::string token = std::to_string(record->token);
    if (record->activation != state.activation) {
        state.violation(std::string(what) + " of form " + token + " from an earlier activation");
        return nullptr;
    }
    if (!record->alive) {
        state.violation(std::string(what) + " of form " + token + " after its destroy");
        return nullptr;
    }
    return record;
}

PanelHost::PanelHost(HostSession &session) : state_(new State(session)) { registry()[this] = state_.get(); }


PanelHost::~PanelHost() { registry().erase(this); }

void PanelHost::configure(const nlohmann::json &activation) {
    // Read before the counters change, so a script that cannot be read leaves the activation
    // number as it was.
    state_->script = readPanelScript(activation);
    ToolkitState &state = *state_;
    ++state.activation;
    // Tokens start again with each activation, so a token names a panel or form only together with
    // its activation number. The older records themselves are kept.
    state.panelTokens = 0;
    state.formTokens = 0;
    state.panelCreates = 0;
    state.polls = 0;
    state.nextFormAction = 0;
    state.aboutKeys.clear();
    state.metrics = DisplayMetrics();
    state.metrics.screenWidth = state.script.screenWidth;
    state.metrics.screenHeight = state.script.screenHeight;
    state.metrics.pixelWidth = 1;
    state.metrics.pixelHeight = 1;
    state.metrics.colours = 1 << 24;
    state.metrics.depth = 24;
    state.metrics.textHeight = state.script.textHeight;
    // Three quarters of the height in whole numbers, rounded down: 16 gives 12 and 15 gives 11.
    state.metrics.textAscent = state.script.textHeight * 3 / 4;
}

// The tables are part of the state, so the pointer is good only as long as this PanelHost. An
// unknown name gives null.
void *PanelHost::service(const std::string &name) {
    if (name == PanelServices::serviceName) return &state_->panelTable;
    if (name == FormServices::serviceName) return &state_->formTable;
    return nullptr;
}

void PanelHost::endActivation() {
    ToolkitState &state = *state_;
    // Pixels still counted are written first, ahead of the violations below.
    state.flushPixels();
    for (auto &panel : state.panels) {
        if (panel->activation != state.activation || !panel->alive) continue;
        state.violation("panel " + std::to_string(panel->token) + " " + quoteText(panel->title.c_str()) +
                        " still alive at the end of the activation");
        // Cleared once reported, so a second call does not report the same panel again.
        panel->alive = false;
    }
    for (auto &form : state.forms) {
        if (form->activation != state.activation || !form->alive) continue;
        state.violation("form " + std::to_string(form->token) + " still alive at the end of the activation");
        form->alive = false;
    }
}

// The activations whose pictures are still to be written, lowest and highest.
static void pendingActivations(const ToolkitState &state, int *lowest, int *highest) {
    *lowest = state.activation;
    *highest = 0;
    auto note = [&](int activation) {
        *lowest = std::min(*lowest, activation);
        *highest = std::max(*highest, activation);
    };
    // Each list has its own count of records already dealt with, and only those after it are
    // looked at. When there are none, highest stays 0.
    for (std::size_t at = state.panelsWritten; at < state.panels.size(); ++at) note(state.panels[at]->activation);
    for (std::size_t at = state.formsWritten; at < state.forms.size(); ++at) note(state.forms[at]->activation);
    for (std::size_t at = state.momentsWritten; at < state.moments.size(); ++at) note(state.moments[at].activation);
}

void PanelHost::writePictures(const std::string &folder, const std::string &prefix) {
    ToolkitState &state = *state_;
    // Pictures of several activations in one batch carry their activation's
    // number, so that none overwrites another.
    int lowest = 0, highest = 0;
    pendingActivations(state, &lowest, &highest);
    // Pending pictures from activations 2 and 3 are numbered, since 3 > 2. When all belong to
    // activation 2, both ends are 2 and the names stay short.
    bool numbered = highest > lowest;
    auto save = [&](int activation, const std::string &name, const Picture &picture) {
        // With the prefix "run", panel 1 titled "Results" in activation 2 becomes
        // "run-a2-panel1-results.png" when numbered, else "run-panel1-results.png".
        std::string file = prefix + (numbered ? "-a" + std::to_string(activation) : "") + "-" + name + ".png";
        std::string path = folder.empty() ? file : folder + "/" + file;
        // The throw leaves the loop before its counter moves on, so the failed picture is still
        // pending at the next call.
        if (!writePng(path, picture)) throw ScenarioError("cannot write the picture " + path);
        state.line(LineKind::Picture, quoteText(file.c_str()));
    };
    // The counter also passes panels that were never drawn, so drawing on one after this point
    // would not get it a picture.
    for (; state.panelsWritten < state.panels.size(); ++state.panelsWritten) {
        const PanelRecord &panel = *state.panels[state.panelsWritten];
        if (panel.drawn)
            save(panel.activation, "panel" + std::to_string(panel.token) + "-" + slug(panel.title), panel.picture);
    }
    for (; state.formsWritten < state.forms.size(); ++state.formsWritten) {
        const FormRecord &form = *state.forms[state.formsWritten];
        // A form shown without paint has no picture.
        if (form.shown && form.picture.width() > 0)
            save(form.activation, "form" + std::to_string(form.token) + "-" + slug(form.hints.title), form.picture);
    }
    for (; state.momentsWritten < state.moments.size(); ++state.momentsWritten) {
        const PictureMoment &moment = state.moments[state.momentsWritten];
        save(moment.activation, moment.name, moment.picture);
    }
}

std::string hexId(std::uint32_t id) {
    char buffer[16];
    // No leading zeros: 255 gives "0xff". The longest result, "0x" with eight digits and the
    // terminator, takes 11 of the 16 bytes.
    std::snprintf(buffer, sizeof buffer, "0x%x", static_cast<unsigned>(id));
    return buffer;
}
