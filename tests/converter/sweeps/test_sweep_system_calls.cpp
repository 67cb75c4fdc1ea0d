// Every system call of a conversion, and of a batch, failed in turn with
// each error a call can give: after each, the output pair is the old one or
// the new one, whole; what the failure left is cleared by the next run; the
// message names the file and the error; the exit code is 2.
#include <gtest/gtest.h>

#include <iostream>
#include <iterator>
#include <sstream>

#include "call_fault_plan.h"
#include "pair_folder.h"
#include "platform/files.h"
#include "scenefile/output_files.h"
#include "scenefile/convert_batch.h"

namespace {

const CallError everyError[] = {CallError::NoSpace, CallError::Denied, CallError::IoError, CallError::Interrupted};

struct SweepFigures {
    size_t runs = 0, callsFailed = 0, pairsWhole = 0;
    std::vector<std::string> faults;  // what broke a promise, one line each
    std::string kinds;                // the clean run's calls of each kind

    void count(const std::vector<SystemCall> &calls) {
        std::string counts;
        for (int kind = 0; kind <= static_cast<int>(SystemCall::ProgramPath); ++kind) {
            size_t n = countOf(calls, static_cast<SystemCall>(kind));
            if (n == 0) continue;
            counts += (counts.empty() ? "" : ", ") + std::to_string(n) + " " + callName(static_cast<SystemCall>(kind));
        }
        kinds += counts;
    }

    void fault(const std::string &what) { faults.push_back(what); }
    void show(const std::string &sweep) const {
        std::cout << sweep << ": " << runs << " runs, " << callsFailed << " calls failed, " << std::size(everyError)
                  << " errors, " << pairsWhole << " pairs checked whole, " << faults.size() << " faults; a clean run: "
                  << kinds << "\n";
        for (size_t i = 0; i < faults.size() && i < 30; ++i) std::cout << "  " << faults[i] << "\n";
    }
};

bool mentions(const std::string &report, const std::vector<OutputPair> &pairs) {
    for (const OutputPair &pair : pairs) {
        for (const std::string &path : {pair.scene, pair.output, pair.sidecar(), journalPath(pair.output)}) {
            if (report.find(path) != std::string::npos) return true;
        }
    }
    return false;
}

// Whether a line of the report names the pair and says that nothing was written.
bool saysNothingWritten(const std::string &report, const OutputPair &pair) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        bool names = line.find(pair.scene) != std::string::npos || line.find(pair.output) != std::string::npos;
        if (names && line.find("nothing written") != std::string::npos) return true;
    }
    return false;
}

// A run that met a failed call ends with 0 (it retried, or the call's
// failure costs nothing, or a warning says it, with the error) or with 2
// and a message naming the file and the error.
void checkReport(const std::string &which, int code, const std::string &report, CallError error,
                 const std::vector<OutputPair> &pairs, SweepFigures &figures) {
    if (code == 0) {
        if (report.find("warning:") != std::string::npos && !namesReason(report, error)) {
            figures.fault(which + ": the warning names not \"" + reasonText(error) + "\": " + report);
        }
        return;
    }
    if (code != 2) figures.fault(which + ": exit " + std::to_string(code) + ", not 2");
    if (!namesReason(report, error) || !mentions(report, pairs)) {
        figures.fault(which + ": the message names not the file and \"" + reasonText(error) + "\": " + report);
    }
}

// The promises a run that met a failed call keeps, checked on each pair.
void checkAfterFault(const std::string &which, int code, const std::string &report, CallError error,
                     const std::vector<OutputPair> &pairs, const PairBytes &newBytes, SweepFigures &figures) {
    for (const OutputPair &pair : pairs) {
        PairBytes now = pairBytes(pair);
        if (now == oldPairBytes || now == newBytes) {
            ++figures.pairsWhole;
        } else {
            figures.fault(which + ": " + pair.output + " is neither the old pair nor the new one, whole");
        }
        if (!keepsOldPermissions(pair)) figures.fault(which + ": " + pair.output + " is more open than the old pair");
        if (saysNothingWritten(report, pair) && !(now == oldPairBytes)) {
            figures.fault(which + ": " + pair.output + " was written, yet the message says nothing was");
        }
    }
    checkReport(which, code, report, error, pairs, figures);
}

// The run after a failure, with no fault: it completes, and clears what
// the failure left.
void checkNextRun(const std::string &which, int code, const std::string &report, const std::vector<OutputPair> &pairs,
                  const PairBytes &newBytes, SweepFigures &figures) {
    if (code != 0) figures.fault(which + ": the next run ends with " + std::to_string(code) + ": " + report);
    for (const OutputPair &pair : pairs) {
        if (!(pairBytes(pair) == newBytes)) {
            figures.fault(which + ": the next run leaves no new pair at " + pair.output);
        }
        if (!keepsOldPermissions(pair)) figures.fault(which + ": the next run leaves " + pair.output + " more open");
        for (const std::string &name : leftovers(pair)) figures.fault(which + ": the next run leaves " + name);
    }
}

std::string caseName(size_t nth, SystemCall call, CallError error) {
    return "call " + std::to_string(nth) + " (" + callName(call) + ", " + errorName(error) + ")";
}

struct Conversion {
    std::vector<OutputPair> pairs = freshPairs("conversion", 1);
    int run(std::string *report) const { return convertInProcess(convertArguments(pairs[0]), report); }
};

TEST(SweepSystemCalls, EveryCallOfOneConversionFailedInTurn) {
    Conversion clean;
    std::string report;
    size_t calls = 0;
    SweepFigures figures;
    {
        CallFaultPlan counting({});
        ASSERT_EQ(clean.run(&report), 0) << report;
        calls = counting.calls().size();
        figures.count(counting.calls());
    }
    PairBytes newBytes = pairBytes(clean.pairs[0]);
    ASSERT_GT(calls, 10u);
    ASSERT_NE(newBytes.sidecar, oldPairBytes.sidecar);
    for (CallError error : everyError) {
        for (size_t nth = 1; nth <= calls; ++nth) {
            Conversion conversion;
            int code = 0;
            std::string which;
            {
                CallFaultPlan plan({nth, error});
                code = conversion.run(&report);
                ASSERT_EQ(plan.failures(), 1u) << "the run made fewer calls than the clean one";
                which = caseName(nth, plan.firstFailed(), error);
            }
            ++figures.runs;
            ++figures.callsFailed;
            checkAfterFault(which, code, report, error, conversion.pairs, newBytes, figures);
            checkNextRun(which, conversion.run(&report), report, conversion.pairs, newBytes, figures);
        }
    }
    figures.show("one conversion");
    EXPECT_TRUE(figures.faults.empty());
}

// The sidecar's rename failing for good after the scene's has succeeded:
// the journal stays and says so, and the next run completes the pair.
TEST(SweepSystemCalls, SidecarRenameFailingForGoodLeavesAPairTheNextRunCompletes) {
    Conversion clean;
    std::string report;
    ASSERT_EQ(clean.run(&report), 0) << report;
    PairBytes newBytes = pairBytes(clean.pairs[0]);
    for (CallError error : everyError) {
        SCOPED_TRACE(errorName(error));
        Conversion conversion;
        int code = 0;
        {
            CallFaultPlan plan({2, error, true, SystemCall::Rename, true});
            code = conversion.run(&report);
        }
        EXPECT_EQ(code, 2);
        EXPECT_NE(report.find("cannot replace " + conversion.pairs[0].sidecar() + ": " + reasonText(error)),
                  std::string::npos)
            << report;
        EXPECT_EQ(fileBytes(conversion.pairs[0].output), newBytes.scene);
        EXPECT_EQ(fileBytes(conversion.pairs[0].sidecar()), oldPairBytes.sidecar);
        EXPECT_EQ(leftovers(conversion.pairs[0]).size(), 2u);  // the journal and the sidecar's temporary
        SweepFigures figures;
        int next = conversion.run(&report);
        checkNextRun("after the sidecar's rename", next, report, conversion.pairs, newBytes, figures);
        EXPECT_TRUE(figures.faults.empty()) << (figures.faults.empty() ? "" : figures.faults[0]);
    }
}

// What that failure leaves is completed by the next write of the output (a
// read never acts on a journal). That write meets a failed call in turn;
// then a write with no fault must still find the pair to complete.

TEST(SweepSystemCalls, EveryCallOfTheCompletingRunFailedInTurn) {
    Conversion clean;
    std::string report;
    ASSERT_EQ(clean.run(&report), 0) << report;
    PairBytes newBytes = pairBytes(clean.pairs[0]);
    auto leftHalfDone = [&](Conversion &conversion) {
        CallFaultPlan plan({2, CallError::IoError, true, SystemCall::Rename, true});
        conversion.run(&report);
    };
    using Arguments = std::vector<std::string> (*)(const OutputPair &);
    const struct {
        const char *name;
        Arguments arguments;
    } completingRuns[] = {{"a conversion", convertArguments}};
    SweepFigures figures;
    for (const auto &completing : completingRuns) {
        size_t calls = 0;
        {
            Conversion counted;
            leftHalfDone(counted);
            CallFaultPlan counting({});
            ASSERT_EQ(convertInProcess(completing.arguments(counted.pairs[0]), &report), 0) << report;
            calls = counting.calls().size();
            figures.kinds += std::string(figures.kinds.empty() ? "" : "; ") + completing.name + ": ";
            figures.count(counting.calls());
            ASSERT_TRUE(pairBytes(counted.pairs[0]) == newBytes) << completing.name;
        }
        for (CallError error : everyError) {
            for (size_t nth = 1; nth <= calls; ++nth) {
                Conversion conversion;
                leftHalfDone(conversion);
                int code = 0;
                std::string which;
                {
                    CallFaultPlan plan({nth, error});
                    code = convertInProcess(completing.arguments(conversion.pairs[0]), &report);
                    if (plan.failures() == 0) continue;
                    which = std::string("completing by ") + completing.name + ", " +
                            caseName(nth, plan.firstFailed(), error);
                }
                ++figures.runs;
                ++figures.callsFailed;
                checkReport(which, code, report, error, conversion.pairs, figures);
                int next = convertInProcess(convertArguments(conversion.pairs[0]), &report);
                checkNextRun(which, next, report, conversion.pairs, newBytes, figures);
                if (pairBytes(conversion.pairs[0]) == newBytes) ++figures.pairsWhole;
            }
        }
    }
    figures.show("the completing runs");
    EXPECT_TRUE(figures.faults.empty());
}

struct Batch {
    std::vector<OutputPair> pairs = freshPairs("batch", 2);
    int run(std::string *report) const {
        std::vector<BatchScene> scenes;
        for (const OutputPair &pair : pairs) {
            std::vector<std::string> worker = convertArguments(pair);
            worker.insert(worker.begin(), VACUIZE_PROGRAM_PATH);
            worker.insert(worker.begin() + 2, "--worker");
            scenes.push_back({pair.scene, pair.output, worker});
        }
        std::ostringstream out, errors;
        int code = runSceneBatch(scenes, convertBatchKind(), 2, false, out, errors);
        *report = out.str() + errors.str();
        return code;
    }
};

// The batch process's own calls; each worker's are those of a conversion,
// swept above in this process.
TEST(SweepSystemCalls, EveryProcessCallOfABatchFailedInTurn) {
    Batch clean;
    std::string report;
    std::vector<SystemCall> calls;
    {
        CallFaultPlan counting({});
        ASSERT_EQ(clean.run(&report), 0) << report;
        calls = counting.calls();
    }
    PairBytes newBytes = pairBytes(clean.pairs[0]);
    ASSERT_TRUE(pairBytes(clean.pairs[1]) == newBytes);
    SweepFigures figures;
    figures.count(calls);
    // Reads of the pipes come as often as the batch looks: the first ones
    // stand for the rest.
    const size_t readsSwept = 6;
    for (SystemCall kind :
         {SystemCall::Pipe, SystemCall::FileControl, SystemCall::Spawn, SystemCall::Wait, SystemCall::Read}) {
        // Windows' pipes take no file-control call.
        if (kind == SystemCall::FileControl && pathsHaveDrives()) continue;
        size_t count = countOf(calls, kind);
        EXPECT_GT(count, 0u) << callName(kind);
        if (kind == SystemCall::Read && count > readsSwept) count = readsSwept;
        for (CallError error : everyError) {
            for (size_t nth = 1; nth <= count; ++nth) {
                Batch batch;
                int code = 0;
                {
                    CallFaultPlan plan({nth, error, true, kind});
                    code = batch.run(&report);
                    if (plan.failures() == 0) continue;
                }
                std::string which =
                    "batch, " + callName(kind) + " " + std::to_string(nth) + " (" + errorName(error) + ")";
                ++figures.runs;
                ++figures.callsFailed;
                checkAfterFault(which, code, report, error, batch.pairs, newBytes, figures);
                checkNextRun(which, batch.run(&report), report, batch.pairs, newBytes, figures);
            }
        }
    }
    figures.show("a batch of two");
    EXPECT_TRUE(figures.faults.empty());
}

}  // namespace
