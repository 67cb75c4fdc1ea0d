// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
#include "toolkits/panel_pictures.h"

#include <algorithm>
#include <cctype>

#include "pictures/window_picture.h"
#include "toolkits/panel_drawing.h"

namespace {

// A file-name part from a title: lower-case letters and digits, other runs
// of characters as one dash.
std::string slug(const std::string &title) {
    std::string result;
    for (unsigned char character : title) {
        if (character < 0x80 && std::isalnum(character)) {
            result += static_cast<char>(std::tolower(character));
        } else if (!result.empty() && result.back() != '-') {
            result += '-';
        }
        if (result.size() >= 40) break;
    }
    while (!result.empty() && result.back() == '-') result.pop_back();
    return result.empty() ? "untitled" : result;
}

}  // namespace

Picture panelWindow(ToolkitState &state, PanelRecord &panel) {
    const Picture &content = panel.drawn ? panel.picture : panelSurface(panel);
    return windowPicture(panel.title, content, state.textFont());
}

void keepMoment(ToolkitState &state, PanelRecord &panel, const std::string &name) {
    if (panel.painted) state.pictures.moments.push_back({state.activation, name, panelWindow(state, panel)});
}

namespace {

// The activations whose pictures are still to be written, lowest and highest.
void pendingActivations(const ToolkitState &state, int *lowest, int *highest) {
    *lowest = state.activation;
    *highest = 0;
    auto note = [&](int activation) {
        *lowest = std::min(*lowest, activation);
        *highest = std::max(*highest, activation);
    };
    for (std::size_t at = state.pictures.panelsWritten; at < state.handles.panels.size(); ++at) note(state.handles.panels[at]->activation);
    for (std::size_t at = state.pictures.formsWritten; at < state.handles.forms.size(); ++at) note(state.handles.forms[at]->activation);
    for (std::size_t at = state.pictures.momentsWritten; at < state.pictures.moments.size(); ++at) note(state.pictures.moments[at].activation);
}

}  // namespace

void writeToolkitPictures(ToolkitState &state, const std::string &prefix) {
    if (!state.pictures.observer) return;
    // Pictures of several activations in one batch carry their activation's
    // number, so that none overwrites another.
    int lowest = 0, highest = 0;
    pendingActivations(state, &lowest, &highest);
    bool numbered = highest > lowest;
    auto save = [&](int activation, const std::string &name, const Picture &picture) {
        std::string file = prefix + (numbered ? "-a" + std::to_string(activation) : "") + "-" + name + ".png";
        state.pictures.observer->picture(file, picture);
        state.line(LineKind::Picture, [&] { return quoteText(file.c_str()); });
    };
    for (; state.pictures.panelsWritten < state.handles.panels.size(); ++state.pictures.panelsWritten) {
        PanelRecord &panel = *state.handles.panels[state.pictures.panelsWritten];
        if (panel.drawn)
            save(panel.activation, "panel" + std::to_string(panel.token) + "-" + slug(panel.title),
                 panelWindow(state, panel));
    }
    for (; state.pictures.formsWritten < state.handles.forms.size(); ++state.pictures.formsWritten) {
        const FormRecord &form = *state.handles.forms[state.pictures.formsWritten];
        // A form shown without paint has no picture.
        if (form.shown && form.picture.width() > 0)
            save(form.activation, "form" + std::to_string(form.token) + "-" + slug(form.hints.title), form.picture);
    }
    for (; state.pictures.momentsWritten < state.pictures.moments.size(); ++state.pictures.momentsWritten) {
        const PictureMoment &moment = state.pictures.moments[state.pictures.momentsWritten];
        save(moment.activation, moment.name, moment.picture);
    }
}

