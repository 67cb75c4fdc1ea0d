// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
#include "toolkits/panel_host.h"

#include "toolkits/panel_pictures.h"
#include "toolkits/toolkit_state.h"

PanelHost::PanelHost(CallRecord &record, GlobalLookup lookup) : state_(new ToolkitState(record, lookup)) {}

PanelHost::~PanelHost() = default;

void PanelHost::configure(const PanelScript &script) {
    ToolkitState &state = *state_;
    state.user.begin(script);
    ++state.activation;
    state.handles.panelTokens = 0;
    state.handles.formTokens = 0;
    state.tables.metrics = DisplayMetrics();
    state.tables.metrics.screenWidth = state.user.script.screenWidth;
    state.tables.metrics.screenHeight = state.user.script.screenHeight;
    state.tables.metrics.pixelWidth = 1;
    state.tables.metrics.pixelHeight = 1;
    state.tables.metrics.colours = 1 << 24;
    state.tables.metrics.depth = 24;
    state.tables.metrics.textHeight = state.user.script.textHeight;
    state.tables.metrics.textAscent = state.user.script.textHeight * 3 / 4;
}

const std::vector<std::string> &PanelHost::scenarioErrors() const { return state_->user.scenarioErrors; }

void *PanelHost::service(const std::string &name) {
    if (name == PanelServices::serviceName) return &state_->tables.panelTable;
    if (name == FormServices::serviceName) return &state_->tables.formTable;
    return nullptr;
}

void PanelHost::endActivation() {
    ToolkitState &state = *state_;
    state.flushPixels();
    for (auto &panel : state.handles.panels) {
        if (panel->activation != state.activation || !panel->alive) continue;
        state.violation("panel " + std::to_string(panel->token) + " " + quoteText(panel->title.c_str()) +
                        " still alive at the end of the activation");
        panel->alive = false;
    }
    for (auto &form : state.handles.forms) {
        if (form->activation != state.activation || !form->alive) continue;
        state.violation("form " + std::to_string(form->token) + " still alive at the end of the activation");
        form->alive = false;
    }
}

void PanelHost::attachPictures(PictureObserver *observer) { state_->pictures.observer = observer; }

void PanelHost::writePictures(const std::string &prefix) { writeToolkitPictures(*state_, prefix); }

const Picture *PanelHost::panelPicture(int token) const {
    for (const auto &panel : state_->handles.panels) {
        if (panel->activation == state_->activation && panel->token == token && panel->drawn) return &panel->picture;
    }
    return nullptr;
}
