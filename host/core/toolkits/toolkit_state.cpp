// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
#include "toolkits/toolkit_state.h"

#include "toolkits/form_toolkit.h"
#include "toolkits/handle_registry.h"
#include "toolkits/panel_classic.h"

ToolkitTables::ToolkitTables() : panelTable(), drawTable(), formTable(), metrics() {}

ToolkitHandles::~ToolkitHandles() {
    for (const auto &panel : panels) forgetHandle(panel.get());
    for (const auto &control : controls) forgetHandle(&control->api);
    for (const auto &form : forms) forgetHandle(form.get());
}

ToolkitState::ToolkitState(CallRecord &owner, GlobalLookup lookup) : record(owner) {
    installPanelTables(tables, lookup);
    installFormTable(tables);
}

void ToolkitState::writePixelLines() {
    pixelsPending = false;
    for (auto &panel : handles.panels) {
        if (panel->pendingPixels == 0) continue;
        line(LineKind::Draw, [&] {
            return "pixels " + std::to_string(panel->token) + " " + std::to_string(panel->pendingPixels);
        });
        panel->pendingPixels = 0;
    }
}

PanelFont &ToolkitState::textFont() {
    if (!font || font->pixelHeight() != user.script.textHeight) font.reset(new PanelFont(user.script.textHeight));
    return *font;
}
