// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_batch.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "platform/interrupts.h"
#include "platform/processes.h"
#include "scenefile/message_prefix.h"
#include "scenefile/output_files.h"
#include "scenefile/sidecar_writer.h"

namespace {

// Workers and batch must agree on these words: WorkerProgress writes the progress one and readLine
// compares against them.
const char summaryWord[] = "summary";
const char progressWord[] = "progress";
const char warningWord[] = "warning";
// 1 MiB. The same limit bounds an output line whose line break has not come yet.
const size_t keptErrorBytes = 1 << 20;  // of a worker's error stream

// One scene's worker and what it has told so far.
struct SceneRun {
    // Null before the start, after a failed start and once the worker has ended; pollWorker takes
    // null as ended.
    std::unique_ptr<WorkerProcess> worker;
    std::string output;  // not yet read into lines
    size_t objects = 0;
    WorkerEnd end;
    std::string errors;
    std::chrono::steady_clock::time_point started;
};

// Splits at the first blank, so "warning no bones" files "no bones" under "warning". A progress
// line without a number leaves the count alone, and a later summary replaces an earlier one.
void readLine(const std::string &line, SceneRun &run) {
    size_t blank = line.find(' ');
    std::string key = line.substr(0, blank), rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (key == progressWord) {
        std::istringstream words(rest);
        size_t objects = 0;
        if (words >> objects) run.objects = objects;
    } else if (key == summaryWord) {
        std::istringstream words(rest);
        run.end.summary.clear();
        for (std::string word; words >> word;) run.end.summary.push_back(word);
        run.end.hasSummary = true;
    } else if (!key.empty()) {
        run.end.lists[key].push_back(rest);
    }
}

void startWorker(const BatchScene &scene, SceneRun &run) {
    run.started = std::chrono::steady_clock::now();
    run.worker.reset(new WorkerProcess);
    std::string error;
    if (!run.worker->start(scene.workerArguments, &error)) {
        // With the worker gone, the next poll reports this scene as ended, so a failed start takes
        // the same path as any other failure.
        run.worker.reset();
        run.end.code = CONVERT_BAD_INPUT;
        run.errors = messagePrefix() + scene.scenePath + ": cannot start a worker: " + error + "\n";
    }
}

// A worker that died on the way leaves what a killed write leaves: its
// output's journal says what to remove or complete, checked as any write
// checks it.
void cleanUpAfter(const BatchScene &scene, SceneRun &run) {
    // A dry run has no output path and so nothing to recover.
    if (scene.outputPath.empty()) return;
    try {
        std::string done = recoverOutputPair(scene.outputPath, sidecarPath(scene.outputPath));
        if (!done.empty()) run.errors += messagePrefix() + "note: " + done + "\n";
    } catch (const OutputError &error) {
        // The failure becomes part of the scene's messages, so that one bad cleanup does not end
        // the batch.
        run.errors += messagePrefix() + error.what() + "\n";
    }
}

// Takes in what the worker wrote; true once it has ended.
bool pollWorker(const BatchKind &kind, const BatchScene &scene, SceneRun &run) {
    if (!run.worker) return true;
    // Both streams are drained on each poll; a worker could otherwise block on a full pipe and
    // never end.
    bool outputOpen = run.worker->readAvailable(1, &run.output);
    bool errorsOpen = run.worker->readAvailable(2, &run.errors);
    if (run.errors.size() > keptErrorBytes) run.errors.resize(keptErrorBytes);
    // Takes whole lines only. After "progress 5\nprog" the tail "prog" waits for the next poll to
    // complete it.
    for (size_t end; (end = run.output.find('\n')) != std::string::npos; run.output.erase(0, end + 1)) {
        readLine(run.output.substr(0, end), run);
    }
    if (run.output.size() > keptErrorBytes) run.output.clear();
    // The worker counts as ended once both streams have closed; only then is its exit code
    // collected, so nothing it said is lost.
    if (outputOpen || errorsOpen) return false;
    WorkerEnd &end = run.end;
    end.code = run.worker->wait();
    if (!run.worker->failure().empty()) {
        end.code = CONVERT_BAD_INPUT;
        end.outcomeUnknown = true;
        run.errors += messagePrefix() + scene.scenePath + ": cannot follow its worker: " + run.worker->failure() + "\n";
    }
    run.worker.reset();
    end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.started).count();
    // Exit code 0 is not enough: with summaryWords 4, a worker that gave three words or no summary
    // is taken as crashed.
    bool whole = end.hasSummary && end.summary.size() == kind.summaryWords;
    if (end.code == CONVERT_DONE && !whole) end.code = CONVERT_CRASHED;
    // Skips the generic message when the worker's own errors already speak of a crash.
    if (end.code == CONVERT_CRASHED && run.errors.find("crash") == std::string::npos) {
        run.errors += messagePrefix() + scene.scenePath + ": the worker crashed\n";
    }
    if (end.code == CONVERT_CRASHED) cleanUpAfter(scene, run);
    return true;
}

std::string failure(const BatchKind &kind, int code) {
    switch (code) {
    case CONVERT_REFUSED: return kind.refusal;
    case CONVERT_BAD_INPUT: return "bad input";
    default: return "crashed";
    }
}

class ProgressDisplay {
public:
    ProgressDisplay(bool shown, const std::string &verb, std::ostream &errors)
        : shown_(shown), verb_(verb), errors_(errors) {}
    void show(size_t scenesDone, size_t scenes, size_t objects) {
        if (!shown_) return;
        std::string line = verb_ + ": " + std::to_string(scenesDone) + " of " + std::to_string(scenes) +
                           " scenes done, " + std::to_string(objects) + " objects done";
        // Goes back to the line's start and pads with blanks, so a shorter text covers a longer
        // one: 35 characters after 40 get 5 blanks.
        errors_ << "\r" << line << std::string(width_ > line.size() ? width_ - line.size() : 0, ' ') << std::flush;
        width_ = line.size();
    }
    void clear() {
        if (!shown_ || width_ == 0) return;
        errors_ << "\r" << std::string(width_, ' ') << "\r" << std::flush;
        width_ = 0;
    }

private:
    bool shown_;
    std::string verb_;
    std::ostream &errors_;
    size_t width_ = 0;
};

// One scene's line for people: its warnings, then how it ended.
void reportHuman(const BatchKind &kind, const BatchScene &scene, const WorkerEnd &end, std::ostream &human) {
    for (const std::string &warning : end.list(warningWord)) {
        human << messagePrefix() << scene.scenePath << ": warning: " << warning << "\n";
    }
    human << scene.scenePath << ": ";
    if (end.code != CONVERT_DONE) {
        human << "failed (exit " << end.code << ", " << failure(kind, end.code) << "); "
              << (end.outcomeUnknown ? "whether it wrote its output is not known" : "nothing written");
    } else {
        human << kind.doneText(scene, end);
    }
    human << "\n" << std::flush;
}

// Stops the running workers at once and clears what each left: a pair
// already renamed stays whole, and no temporary or journal stays.
void stopWorkers(const std::vector<BatchScene> &scenes, std::vector<SceneRun> &runs, const std::vector<size_t> &running,
                 std::ostream &errors) {
    // All are killed before any is waited for, so they end side by side and not one after another.
    for (size_t i : running) {
        if (runs[i].worker) runs[i].worker->kill();
    }
    for (size_t i : running) {
        // A worker that could not start has nothing to stop or clean up.
        if (!runs[i].worker) continue;
        // The worker must be gone before its files are recovered, or it could still be writing
        // them. Its own messages are dropped, leaving just what the cleanup has to say.
        runs[i].worker->wait();
        runs[i].worker.reset();
        runs[i].errors.clear();
        cleanUpAfter(scenes[i], runs[i]);
        errors << runs[i].errors;
    }
}

}  // namespace

const std::vector<std::string> &WorkerEnd::list(const std::string &key) const {
    // One shared empty list lets a missing key return a reference that stays valid, without adding
    // the key to the map.
    static const std::vector<std::string> none;
    auto found = lists.find(key);
    return found == lists.end() ? none : found->second;
}

std::string workerLine(const std::string &key, const std::string &text) {
    std::string line = key + " " + text;
    // readLine gets one line at a time, so a line break inside the text would split it into two
    // messages.
    for (char &character : line) character = character == '\n' || character == '\r' ? ' ' : character;
    return line + "\n";
}

void WorkerProgress::operator()(size_t converted) {
    if (!progressClockDue(converted)) return;
    auto now = std::chrono::steady_clock::now();
    // At least 50 ms between lines gives the limit of 20 a second; a call that comes too soon is
    // dropped, not delayed.
    if (now - last_ < std::chrono::milliseconds(50)) return;
    last_ = now;
    *out_ << progressWord << " " << converted << "\n" << std::flush;
}

int runSceneBatch(const std::vector<BatchScene> &scenes, const BatchKind &kind, unsigned jobs, bool progressLine,
                  std::ostream &out, std::ostream &errors, const BatchOutput &output, size_t upToDate) {
    // Interrupts are only noted: the loop stops the workers and cleans up.
    deferInterrupts(true);
    // At least one job must remain, as the loop below ends only when all scenes have finished.
    jobs = std::min(jobs, workerLimit());
    // Sized once and not resized afterwards, because doneEnds keeps pointers into it until the
    // total is printed.
    std::vector<SceneRun> runs(scenes.size());
    std::vector<size_t> running;
    std::vector<const WorkerEnd *> doneEnds;
    // `done` starts with the scenes left alone, while `finished` counts those of this run, whether
    // they succeeded or failed.
    size_t next = 0, finished = 0, done = upToDate;
    ProgressDisplay progress(progressLine && !output.quiet, kind.progressVerb, errors);
    int worst = CONVERT_DONE;
    std::ostream &human = output.json ? errors : out;
    auto report = [&](size_t i) {
        SceneRun &run = runs[i];
        progress.clear();
        errors << run.errors << std::flush;
        if (!output.quiet) reportHuman(kind, scenes[i], run.end, human);
        if (output.json) out << kind.resultJson(scenes[i], run.end) << std::flush;
        if (run.end.code == CONVERT_DONE) {
            doneEnds.push_back(&run.end);
            // The final count from the summary replaces the last progress line's, which may lag
            // behind.
            run.objects = kind.objectsDone(run.end);
            ++done;
        }
        worst = std::max(worst, run.end.code);
        ++finished;
    };
    // Shown before the first worker starts: starting the others can take
    // longer than a small scene's conversion.
    progress.show(0, scenes.size(), 0);
    auto lastShown = std::chrono::steady_clock::now();
    while (finished < scenes.size()) {
        if (interrupted()) {
            progress.clear();
            stopWorkers(scenes, runs, running, errors);
            errors << messagePrefix() << "interrupted: " << done << " of " << scenes.size() + upToDate << " scenes done"
                   << std::endl;
            return interruptExitCode();
        }
        // Fills the free places in scene order; results are printed in the order the workers end.
        while (running.size() < jobs && next < scenes.size()) {
            startWorker(scenes[next], runs[next]);
            running.push_back(next++);
        }
        for (size_t k = 0; k < running.size();) {
            size_t i = running[k];
            if (!pollWorker(kind, scenes[i], runs[i])) {
                ++k;
                continue;
            }
            report(i);
            // k stays put, since erasing moves the next running scene into this position.
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
        }
        auto now = std::chrono::steady_clock::now();
        if (now - lastShown >= std::chrono::milliseconds(100)) {
            size_t objects = 0;
            for (const SceneRun &run : runs) objects += run.objects;
            progress.show(finished, scenes.size(), objects);
            lastShown = now;
        }
        if (finished < scenes.size()) pauseBriefly();
    }
    progress.clear();
    // With 3 scenes of which one failed, and 2 up to date, this prints 5 scenes, 4 done, 1 failed.
    size_t all = scenes.size() + upToDate;
    if (!output.quiet) {
        human << "total: " << all << " scenes, " << done << " done (" << upToDate << " up to date), " << all - done
              << " failed; " << kind.totalText(doneEnds) << "\n";
    }
    return worst;
}
