// The system-call seam: each call of platform/ meets the fault a hook gives
// it and reports it as the system's own error, or, where the system would
// retry an interrupted call, retries it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/call_faults.h"
#include "platform/file_ownership.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/library.h"
#include "platform/lock_file.h"
#include "platform/processes.h"
#include "platform/program.h"
#include "platform/regular_file.h"
#include "test_scenefile_support.h"

namespace {

// What failOnce is to fail, shared by the tests below: a test sets these before it attaches the
// hook, and reads faultsLeft afterwards to learn whether the call ever came.
SystemCall faultedKind = SystemCall::Open;
CallError faultedError = CallError::IoError;
int faultsLeft = 0;

// Returning true makes the call fail with *error; false lets it through with *error untouched.
// Calls of another kind pass without using up the fault. With faultsLeft at 1 the first matching
// call fails and the second passes, so an action that retries an interrupted call can still
// succeed.
bool failOnce(SystemCall call, CallError *error) {
    if (call != faultedKind || faultsLeft == 0) return false;
    --faultsLeft;
    *error = faultedError;
    return true;
}

// An action on a fresh file of the folder: true when it succeeded, the
// error it reports in *error.
using Action = std::function<bool(const std::string &file, std::string *error)>;

// One action and the kind of call to fail in it. The name becomes part of a file name, so it must
// hold no slash and differ from the other rows' names.
struct Case {
    const char *name;
    SystemCall kind;
    // Looked at for CallError::Interrupted alone; with the other three errors each row has to
    // fail.
    bool retriedWhenInterrupted;
    Action action;
};

// Runs use on a new file beside the given one. The hook is detached while the file is created, so
// the fault is kept for use and not spent on the preparation. failOnce stays attached on return;
// with faultsLeft at 0 it fails nothing.
bool onOpenFile(const std::string &file, const std::function<bool(SystemFile &, std::string *)> &use,
                std::string *error) {
    SystemFile opened;
    std::string path = file + ".new";
    attachCallFaults(nullptr);
    createNewFile(path, &opened, error);
    attachCallFaults(failOnce);
    return use(opened, error);
}

// Several rows share one action and differ in the kind alone, because one action makes several
// kinds of call: starting a worker meets Pipe, FileControl and Spawn, each failed by a row of its
// own.
const Case cases[] = {
    {"create", SystemCall::Open, false,
     [](const std::string &file, std::string *error) {
         SystemFile opened;
         return createNewFile(file + ".new", &opened, error) == CreateResult::Created;
     }},
    {"write", SystemCall::Write, true,
     [](const std::string &file, std::string *error) {
         return onOpenFile(file, [](SystemFile &f, std::string *e) { return f.write("abc", 3, e); }, error);
     }},
    {"flush to disk", SystemCall::FlushToDisk, false,
     [](const std::string &file, std::string *error) {
         return onOpenFile(file, [](SystemFile &f, std::string *e) { return f.flushToDisk(e); }, error);
     }},
    {"read whole", SystemCall::Read, true,
     [](const std::string &file, std::string *error) {
         std::string content;
         return onOpenFile(file, [&](SystemFile &f, std::string *e) { return f.readWhole(&content, e); }, error);
     }},
    {"truncate", SystemCall::Truncate, false,
     [](const std::string &file, std::string *error) {
         return onOpenFile(file, [](SystemFile &f, std::string *e) { return f.truncate(e); }, error);
     }},
    {"rename", SystemCall::Rename, false,
     [](const std::string &file, std::string *error) { return replaceEntry(file, file + ".moved", error); }},
    {"remove", SystemCall::Remove, false,
     [](const std::string &file, std::string *error) {
         bool removed = removeEntry(file);
         // removeEntry returns no message, so errno is read at once, before another call can
         // change it.
         if (!removed) *error = std::strerror(errno);
         return removed;
     }},
    {"read a regular file", SystemCall::Read, true,
     [](const std::string &file, std::string *error) {
         std::string content;
         bool read = readRegularFile(file, &content, error);
         // The message carries more than the system's reason, while the test compares the reason
         // alone. What follows the last ": " is kept: "x: Permission denied" becomes "Permission
         // denied".
         if (!read) *error = error->substr(error->rfind(": ") + 2);
         return read;
     }},
    {"open a regular file", SystemCall::Open, false,
     [](const std::string &file, std::string *error) {
         std::string content;
         bool read = readRegularFile(file, &content, error);
         if (!read) *error = error->substr(error->rfind(": ") + 2);
         return read;
     }},
    {"lock", SystemCall::Lock, true,
     [](const std::string &file, std::string *error) {
         SystemFile lock;
         bool fresh = false;
         return lockFile(file + ".lock", true, &lock, &fresh, error);
     }},
    {"make folders", SystemCall::MakeFolder, false,
     [](const std::string &file, std::string *error) { return makeFolders(file + ".d/below", error); }},
    {"pipe", SystemCall::Pipe, false,
     [](const std::string &, std::string *error) {
         WorkerProcess worker;
         return worker.start({"/bin/true"}, error);
     }},
    {"spawn", SystemCall::Spawn, false,
     [](const std::string &, std::string *error) {
         WorkerProcess worker;
         return worker.start({"/bin/true"}, error);
     }},
    {"seek to read whole", SystemCall::Seek, false,
     [](const std::string &file, std::string *error) {
         std::string content;
         return onOpenFile(file, [&](SystemFile &f, std::string *e) { return f.readWhole(&content, e); }, error);
     }},
    {"seek after truncating", SystemCall::Seek, false,
     [](const std::string &file, std::string *error) {
         return onOpenFile(file, [](SystemFile &f, std::string *e) { return f.truncate(e); }, error);
     }},
    {"seek in a regular file", SystemCall::Seek, false,
     [](const std::string &file, std::string *error) {
         RegularFile opened;
         if (!opened.open(file, error)) return false;
         // Offset 2 lies inside the 7 bytes of "content", so without a fault the seek has no
         // reason to fail.
         bool sought = opened.seek(2);
         if (!sought) *error = opened.lastError();
         return sought;
     }},
    {"keep a replaced file's mode", SystemCall::ChangeMode, false,
     [](const std::string &file, std::string *error) {
         // A message in *e counts as a failure even when keepOwnership returns true. This needs *e
         // to be empty at the start, which the tests see to with a new string for each run.
         return onOpenFile(file, [&](SystemFile &f, std::string *e) { return keepOwnership(file, f, e) && e->empty(); },
                           error);
     }},
    {"limit a new file's mode", SystemCall::ChangeMode, false,
     [](const std::string &file, std::string *error) {
         return onOpenFile(file, [&](SystemFile &f, std::string *e) { return limitPermissions(file, f, e); }, error);
     }},
    {"lock's blocking mode", SystemCall::FileControl, false,
     [](const std::string &file, std::string *error) {
         SystemFile lock;
         bool fresh = false;
         return lockFile(file + ".lock", true, &lock, &fresh, error);
     }},
    {"worker's pipes read without waiting", SystemCall::FileControl, false,
     [](const std::string &, std::string *error) {
         WorkerProcess worker;
         return worker.start({"/bin/true"}, error);
     }},
    {"load a library", SystemCall::OpenLibrary, false,
     [](const std::string &, std::string *error) {
         void *library = openLibrary(VACUIZE_MODULE_PATH, error);
         if (library) closeLibrary(library);
         return library != nullptr;
     }},
    {"wait", SystemCall::Wait, true,
     [](const std::string &, std::string *error) {
         WorkerProcess worker;
         // The worker has to start normally here, as the fault is meant for the wait that follows.
         if (!worker.start({"/bin/true"}, error)) return false;
         std::string ignored;
         while (worker.readAvailable(1, &ignored) || worker.readAvailable(2, &ignored)) pauseBriefly();
         // Reached once neither pipe gives true any more. The exit code and the failure text are
         // both checked, so a wait that fails cannot pass for a worker that ended with 0.
         int code = worker.wait();
         *error = worker.failure();
         return code == 0 && error->empty();
     }},
};

// Parallel to errorCodes: index e picks the error given to the hook and the errno whose text is
// expected, so index 1 pairs Denied with EACCES. A new error goes into both arrays at the same
// place, and the loop's bound of 4 grows with them.
const CallError errors[] = {CallError::NoSpace, CallError::Denied, CallError::IoError, CallError::Interrupted};
const int errorCodes[] = {ENOSPC, EACCES, EIO, EINTR};

TEST(PlatformCallFaults, EachCallReportsTheFaultAsTheSystemsErrorOrRetriesAnInterruption) {
    const std::string folder = emptyTestFolder("platform-call-faults");
    for (const Case &c : cases) {
        for (size_t e = 0; e < 4; ++e) {
            SCOPED_TRACE(std::string(c.name) + ", error " + std::strerror(errorCodes[e]));
            // A file for each run, such as "1-rename", so that the ".new", ".lock" or ".moved"
            // entries one run leaves cannot change the result of another.
            std::string file = folder + "/" + std::to_string(e) + "-" + c.name;
            std::ofstream(file) << "content";
            faultedKind = c.kind;
            faultedError = errors[e];
            faultsLeft = 1;
            attachCallFaults(failOnce);
            std::string error;
            bool done = c.action(file, &error);
            attachCallFaults(nullptr);
            // Without this check, a retried row whose action never made the call would succeed and
            // look like a retry.
            EXPECT_EQ(faultsLeft, 0) << "the call never came";
            if (errors[e] == CallError::Interrupted && c.retriedWhenInterrupted) {
                EXPECT_TRUE(done) << error;
            } else {
                EXPECT_FALSE(done);
                // The whole text must match, so an action has to strip any prefix before it
                // returns.
                EXPECT_EQ(error, std::strerror(errorCodes[e]));
            }
        }
    }
}

// Where the system does not say which file the program is, the path it
// was started by names it still (the module beside it is found by it).
TEST(PlatformCallFaults, TheProgramPathOutlastsAFailedLookUp) {
    // Taken with no hook attached, as the answer to compare with. faultedError is not set here, so
    // the result must not depend on which error the look-up meets.
    std::string clean = programPath();
    faultedKind = SystemCall::ProgramPath;
    faultsLeft = 1;
    attachCallFaults(failOnce);
    std::string found = programPath();
    attachCallFaults(nullptr);
    EXPECT_EQ(faultsLeft, 0) << "the call never came";
    // Compares the files and not the spelling, since the fallback may name the program by another
    // path.
    EXPECT_TRUE(std::filesystem::equivalent(found, clean)) << found << " is not " << clean;
}

// Shows that the actions succeed by themselves, so that the failures in the first test come from
// the fault. It needs faultsLeft at 0, because the rows using onOpenFile attach failOnce again.
TEST(PlatformCallFaults, WithoutAHookEveryCallRuns) {
    const std::string folder = emptyTestFolder("platform-call-faults-none");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = folder + "/" + c.name;
        std::ofstream(file) << "content";
        std::string error;
        EXPECT_TRUE(c.action(file, &error)) << error;
    }
}

}  // namespace
