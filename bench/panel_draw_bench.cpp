// The two drawings the host asks for again and again: the About panel's
// redraw (logo and lines) and the progress bar at each step. Both run
// inside an activation of the stand-in; the argument picks the host as in
// the activation benchmarks (1: watched, records and paints everything; 0:
// nobody watches, so it records and paints nothing).
#include <benchmark/benchmark.h>

#include "common/text_pieces.h"
#include "module/host_activation.h"
#include "panels/about_lines.h"
#include "panels/about_panel.h"
#include "panels/progress_panel.h"
#include "session/session.h"
#include "watched_host.h"

namespace {

benchmark::State *running = nullptr;

int aboutRedraws(int32_t, GlobalLookup lookup, void *, void *) {
    PanelServices *services = lookupService<PanelServices>(lookup);
    AboutPanel about(services, "Vacuize", AboutLines, nullptr, false);
    if (!about.panel) running->SkipWithError("no About panel");
    for (auto _ : *running) AboutPanel::drawContent(about.panel, &about, DRAW_RENDER);
    return 0;
}

int progressBarDraws(int32_t, GlobalLookup lookup, void *, void *) {
    ProgressPanel progress(lookup, 1000);
    joinPiecesCut(progress.status, sizeof progress.status, {piece("Vacuizing \"Object500\"...")});
    if (progress.openPanel("Vacuize") == PROGRESS_OPEN_FAILED) running->SkipWithError("no progress panel");
    for (auto _ : *running) {
        progress.current = (progress.current + 1) % 1000;
        ProgressPanel::drawBar(progress.canvas, &progress, DRAW_REFRESH);
    }
    return 0;
}

void runInActivation(benchmark::State &state, ActivateFunction body) {
    WatchedHost watching;
    HostSession session;
    watching.watch(session, state.range(0) != 0);
    running = &state;
    activateInProcess(session, body, 2);
    running = nullptr;
    if (!session.violations.empty()) state.SkipWithError("contract violations");
}

void aboutRedraw(benchmark::State &state) { runInActivation(state, aboutRedraws); }
void progressBarDraw(benchmark::State &state) { runInActivation(state, progressBarDraws); }

}  // namespace

BENCHMARK(aboutRedraw)->ArgName("watched")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(progressBarDraw)->ArgName("watched")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
