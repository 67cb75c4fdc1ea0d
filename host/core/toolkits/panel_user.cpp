// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
#include "toolkits/panel_user.h"

#include "abi/panel_api.h"

namespace {

void userClosesPanel(ToolkitState &state, PanelRecord &panel) {
    state.line(LineKind::User, [&] { return "close panel " + std::to_string(panel.token); });
    panel.open = false;
}

}  // namespace

int userAtPoll(ToolkitState &state, PanelRecord &panel, int poll) {
    if (panel.open && state.user.script.progressCloseAt.count(poll)) userClosesPanel(state, panel);
    if (!panel.open) return PANEL_CLOSED;
    auto answer = state.user.script.pollAnswers.find(poll);
    return answer == state.user.script.pollAnswers.end() ? 0 : answer->second;
}

void userAtModalPanel(ToolkitState &state, PanelRecord &panel) {
    std::vector<int> keys = state.user.aboutKeys;
    for (int key : keys) {
        if (!panel.open || !panel.alive) break;
        state.line(LineKind::User, [&] { return "key " + std::to_string(key); });
        if (panel.key) panel.key(reinterpret_cast<PanelId>(&panel), panel.userData, static_cast<std::uint16_t>(key));
        state.flushPixels();
    }
    if (panel.open && panel.alive) userClosesPanel(state, panel);
}
