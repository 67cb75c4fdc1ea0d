// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/output_files.h"

#include <streambuf>
#include <vector>

#include "platform/file_facts.h"
#include "platform/file_ownership.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/lock_file.h"
#include "platform/path_parts.h"
#include "scenefile/output_journal.h"
#include "scenefile/output_names.h"
#include "scenefile/sha256.h"

namespace {

// What stands at a destination must be a file or a link, or nothing.
void checkReplaceable(const std::string &path) {
    EntryKind kind = entryKind(path);
    if (kind == EntryKind::Folder || kind == EntryKind::Other) {
        const char *what = kind == EntryKind::Folder ? "is a folder" : "is not a regular file";
        throw OutputError("cannot write " + path + ": it " + std::string(what) + "; nothing written");
    }
}

// Interrupts wait while a pair is written: the write stops by itself, and
// removes what it made.
class DeferredInterrupts {
public:
    DeferredInterrupts() { deferInterrupts(true); }
    ~DeferredInterrupts() { deferInterrupts(false); }
    DeferredInterrupts(const DeferredInterrupts &) = delete;
    DeferredInterrupts &operator=(const DeferredInterrupts &) = delete;
};

// Writes through to a system file, digesting what it writes; the first
// failure (or an interrupt) is kept and ends the writing.
class DigestingFileBuffer : public std::streambuf {
public:
    explicit DigestingFileBuffer(SystemFile &file) : file_(file), buffer_(1 << 16) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    bool finish(std::string *error) {
        flushBuffer();
        *error = error_;
        return error_.empty();
    }
    std::string digest() { return digest_.hexDigest(); }
    uint64_t size() const { return size_; }

protected:
    int_type overflow(int_type c) override {
        if (!flushBuffer()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return flushBuffer() ? 0 : -1; }

private:
    bool flushBuffer() {
        size_t pending = static_cast<size_t>(pptr() - pbase());
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        if (error_.empty() && interrupted()) error_ = "interrupted";
        if (!error_.empty()) return false;
        if (pending == 0) return true;
        digest_.add(buffer_.data(), pending);
        size_ += pending;
        return file_.write(buffer_.data(), pending, &error_);
    }
    SystemFile &file_;
    std::vector<char> buffer_;
    Sha256 digest_;
    uint64_t size_ = 0;
    std::string error_;
};

// One file of the pair: where it goes, its temporary and, once written,
// what the journal records of it.
struct PairFile {
    std::string destination;
    std::string temporary;  // its full path
    std::string identity;   // of the temporary this run made
    JournalFile record;
};

void nameTemporary(PairFile &file) {
    file.record.temporaryName = temporaryName(nameOf(file.destination), unpredictableName());
    file.temporary = besideOf(file.destination, file.record.temporaryName);
}

void writeContent(PairFile &file, SystemFile &temporary, const ContentWriter &content, const PairWriteSetup &setup) {
    std::string refused;
    if (!keepOwnership(file.destination, temporary, &refused) && !setup.modelPath.empty()) {
        limitPermissions(setup.modelPath, temporary, &refused);
    }
    if (!refused.empty()) {
        throw OutputError("cannot write " + file.destination + ": cannot set its permissions: " + refused +
                          "; nothing written");
    }
    DigestingFileBuffer buffer(temporary);
    std::ostream stream(&buffer);
    content(stream);
    std::string error;
    if (!buffer.finish(&error) || !temporary.flushToDisk(&error)) {
        throw OutputError("cannot write " + file.destination + ": " + error + "; nothing written");
    }
    file.record.size = buffer.size();
    file.record.digest = buffer.digest();
}

// The output's lock, held while it lives; its content is the journal.
class OutputLock {
public:
    OutputLock(const std::string &scenePath, bool create, const PairWriteSetup &setup)
        : path_(journalPath(scenePath)) {
        LockWait wait;
        wait.seconds = setup.waitSeconds;
        if (setup.note) wait.stillHeld = [&]() { setup.note("waiting for another run that writes " + scenePath); };
        std::string error;
        held_ = lockFile(path_, create, &file_, &fresh_, &error, wait);
        if (!held_ && !error.empty()) throw OutputError("cannot use " + path_ + ": " + error + "; nothing written");
    }
    // Where the journal found could only be read, a new one replaces it.
    void renew() {
        if (fresh_) return;
        std::string error;
        if (!renewLockFile(path_, &file_, &error)) {
            throw OutputError("cannot use " + path_ + ": " + error + "; nothing written");
        }
        fresh_ = true;
    }
    ~OutputLock() {
        if (held_) removeLockFile(path_, &file_, fresh_);
    }
    OutputLock(const OutputLock &) = delete;
    OutputLock &operator=(const OutputLock &) = delete;

    const std::string &path() const { return path_; }
    bool held() const { return held_; }
    std::string journal() {
        std::string content, error;
        if (!file_.readWhole(&content, &error)) {
            // Kept: the temporaries it names are known only to it.
            letGo();
            throw OutputError("cannot read " + path_ + ": " + error + "; the next write tries again");
        }
        return content;
    }
    // After a failure: nothing may hide the failure itself.
    void clearQuietly() {
        std::string ignored;
        file_.truncate(&ignored);
    }
    // Lets the lock go and leaves the journal where it is (or where it was
    // set aside) for the next run.
    void letGo() {
        held_ = false;
        file_.close();
    }
    void append(const std::string &content) {
        std::string error;
        if (!file_.write(content.data(), content.size(), &error) || !file_.flushToDisk(&error)) {
            throw OutputError("cannot write " + path_ + ": " + error + "; nothing written");
        }
    }
    void record(const std::string &content) {
        std::string error;
        if (!file_.truncate(&error) || !file_.write(content.data(), content.size(), &error) ||
            !file_.flushToDisk(&error)) {
            throw OutputError("cannot write " + path_ + ": " + error + "; nothing written");
        }
    }

private:
    std::string path_;
    SystemFile file_;
    bool held_ = false;
    bool fresh_ = true;
};

// Why a file the journal names may not be acted on; "" when it may (or is
// not there). Only a temporary this user made can pass.
// Unknown when the path could not be looked at or read (why in *error):
// what is there may still be the file, so nothing may be discarded.
enum class Holds { Yes, No, Unknown };

bool lookedAt(const FileFacts &facts) { return facts.kind != EntryKind::Unknown && facts.version != "unknown"; }

std::string distrust(const std::string &path) {
    std::string reason;
    FileFacts facts = fileFacts(path, Links::Kept, &reason);
    if (facts.kind == EntryKind::Missing) return "";
    // A file that cannot be looked at may still be this output's: the
    // journal and its temporaries stay for the next write.
    if (!lookedAt(facts)) throw OutputError("cannot look at " + path + ": " + reason + "; the next write tries again");
    if (facts.kind != EntryKind::File) return "it names " + path + ", which is not a regular file";
    if (facts.links != 1) return "it names " + path + ", which has another name too";
    if (!facts.ownedByRunner) return "it names " + path + ", which belongs to another user";
    return "";
}

Holds holds(const std::string &path, const JournalFile &record, std::string *error) {
    std::string reason;
    FileFacts facts = fileFacts(path, Links::Kept, &reason);
    if (!lookedAt(facts)) {
        *error = "cannot look at " + path + ": " + reason;
        return Holds::Unknown;
    }
    if (facts.kind != EntryKind::File) return Holds::No;
    uint64_t size = 0;
    std::string digest = fileSha256(path, &size, error);
    if (digest.empty()) return Holds::Unknown;
    return digest == record.digest && size == record.size ? Holds::Yes : Holds::No;
}

void removeTemporaries(const PairFile files[2]) {
    for (int i = 0; i < 2; ++i) {
        if (!files[i].temporary.empty()) removeEntry(files[i].temporary);
    }
}

// Moves the unusable journal out of the way, still locked: whoever waits on
// it sees that it is gone.
std::string setAside(OutputLock &lock, const std::string &problem) {
    std::string aside = besideOf(lock.path(), setAsideName(nameOf(lock.path()), unpredictableName()));
    std::string error;
    if (!replaceEntry(lock.path(), aside, &error)) {
        throw OutputError("cannot set aside " + lock.path() + " (" + problem + "): " + error + "; nothing written");
    }
    lock.letGo();
    return "set aside " + lock.path() + " as " + aside + ": " + problem;
}

// Rolls the committed file forward when its place still holds what stood
// there at the commit; Yes when the new file is in place.
Holds completeFile(const PairFile &file, std::string *error) {
    std::string reason;
    FileFacts place = fileFacts(file.destination, Links::Kept, &reason);
    if (!lookedAt(place)) {
        *error = "cannot look at " + file.destination + ": " + reason;
        return Holds::Unknown;
    }
    if (place.version == file.record.before) {
        Holds temporary = holds(file.temporary, file.record, error);
        if (temporary == Holds::Unknown) return temporary;
        if (temporary == Holds::Yes) {
            if (replaceEntry(file.temporary, file.destination, error)) return Holds::Yes;
            *error = "cannot replace " + file.destination + ": " + *error;
            return Holds::Unknown;
        }
    }
    return holds(file.destination, file.record, error);
}

// What the roll-forward did; a file it could not look at, read or move
// leaves the journal and its temporaries for the next write.
std::string rollForward(OutputLock &lock, PairFile files[2], const std::string &scenePath) {
    std::string error;
    Holds scene = completeFile(files[0], &error);
    Holds sidecar = scene == Holds::Yes ? completeFile(files[1], &error) : Holds::No;
    if (scene == Holds::Unknown || sidecar == Holds::Unknown) {
        lock.letGo();
        throw OutputError("cannot complete the write of " + scenePath + ": " + error + "; the next write tries again");
    }
    if (scene == Holds::No) {
        return scenePath + " was saved again after an unfinished write of it, or that write's files are gone; "
                           "what stands there stays, and the write is dropped";
    }
    return sidecar == Holds::Yes
               ? "the write of " + scenePath + " and its sidecar, cut short between its renames, was completed"
               : "the write of " + scenePath + " was completed; its sidecar was saved again since, and stays";
}

struct Recovery {
    std::string done;      // "" when there was nothing to do
    bool setAside = false;  // the lock is gone with the journal
};

Recovery recoverLocked(OutputLock &lock, const std::string &scenePath, const std::string &sidecarPath) {
    JournalRecords records = readJournalRecords(lock.journal(), nameOf(scenePath), nameOf(sidecarPath));
    if (records.state == JournalState::Empty) return {};
    if (records.state == JournalState::Unusable) return {setAside(lock, records.problem), true};
    PairFile files[2];
    files[0].destination = scenePath;
    files[1].destination = sidecarPath;
    for (int i = 0; i < 2; ++i) {
        files[i].record = records.files[i];
        files[i].temporary = besideOf(files[i].destination, records.files[i].temporaryName);
        std::string problem;
        try {
            problem = distrust(files[i].temporary);
        } catch (const OutputError &) {
            lock.letGo();
            throw;
        }
        if (!problem.empty()) return {setAside(lock, problem), true};
    }
    std::string done = records.state == JournalState::Committed
                           ? rollForward(lock, files, scenePath)
                           : "an unfinished write of " + scenePath + " was discarded; the pair before it stays";
    removeTemporaries(files);
    lock.clearQuietly();
    flushFolder(folderOfFile(scenePath));
    return {done, false};
}

// The journal names both temporaries before they exist, so that a kill at
// any moment leaves none that the next run does not remove.
void createTemporaries(OutputLock &lock, PairFile files[2], SystemFile *scene, SystemFile *sidecar) {
    SystemFile *opened[2] = {scene, sidecar};
    JournalFile records[2];
    for (int attempt = 0; attempt < 100; ++attempt) {
        nameTemporary(files[0]);
        nameTemporary(files[1]);
        records[0] = files[0].record;
        records[1] = files[1].record;
        lock.record(prepareRecord(records));
        int created = 0;
        for (; created < 2; ++created) {
            std::string error;
            CreateResult result = createNewFile(files[created].temporary, opened[created], &error);
            if (result == CreateResult::Failed) {
                scene->close();
                if (created == 1) removeEntry(files[0].temporary);
                files[0].temporary.clear();
                files[1].temporary.clear();
                throw OutputError("cannot write " + files[created].destination + ": " + error + "; nothing written");
            }
            if (result == CreateResult::Exists) break;
            files[created].identity = openFileIdentity(*opened[created]);
        }
        if (created == 2) return;
        // Someone else's file has the name: never touch it, pick others.
        scene->close();
        if (created == 1) removeEntry(files[0].temporary);
        files[0].temporary.clear();
        files[1].temporary.clear();
    }
    throw OutputError("cannot write " + files[0].destination + ": no new temporary name could be had");
}

// Renames the temporary this run made, and no file put in its place.
// With tries 2, a failure that passes (an interrupted call) is tried once
// more: for the sidecar, whose scene is new already.
void renameInPlace(const PairFile &file, const std::string &consequence, int tries = 1) {
    std::string error;
    for (int tried = 0; tried < tries; ++tried) {
        std::string reason;
        FileFacts facts = fileFacts(file.temporary, Links::Kept, &reason);
        if (facts.kind == EntryKind::Unknown) {
            error = "cannot look at " + file.temporary + ": " + reason;
        } else if (facts.kind != EntryKind::File || facts.identity != file.identity) {
            error = file.temporary + " is no longer the file this run wrote";
            break;
        } else if (replaceEntry(file.temporary, file.destination, &error)) {
            return;
        }
    }
    throw OutputError("cannot replace " + file.destination + ": " + error + "; " + consequence);
}

// What stands at a place of the pair now, as the journal records it.
std::string versionAt(const std::string &place) {
    std::string reason;
    FileFacts facts = fileFacts(place, Links::Kept, &reason);
    if (!lookedAt(facts)) throw OutputError("cannot look at " + place + ": " + reason + "; nothing written");
    return facts.version;
}

// A place saved by another program while this run wrote the pair is a
// newer save, as it would be after the commit: it stays, whole.
void checkUnchanged(const PairFile files[2], const std::string &scenePath) {
    for (int i = 0; i < 2; ++i) {
        if (versionAt(files[i].destination) != files[i].record.before) {
            throw OutputError("cannot write " + scenePath + ": " + files[i].destination +
                              " was saved by another program while this run wrote it; it stays; nothing written");
        }
    }
}

void writeLocked(OutputLock &lock, const std::string &scenePath, const std::string &sidecarPath,
                 const ContentWriter &scene, const ContentWriter &sidecar, const PairWriteSetup &setup) {
    lock.renew();
    PairFile files[2];
    files[0].destination = scenePath;
    files[1].destination = sidecarPath;
    try {
        std::string before[2] = {versionAt(scenePath), versionAt(sidecarPath)};
        SystemFile sceneFile, sidecarFile;
        createTemporaries(lock, files, &sceneFile, &sidecarFile);
        writeContent(files[0], sceneFile, scene, setup);
        if (setup.sceneWritten) setup.sceneWritten(files[0].record.size, files[0].record.digest);
        writeContent(files[1], sidecarFile, sidecar, setup);
        sceneFile.close();
        sidecarFile.close();
        if (interrupted()) throw OutputError("cannot write " + scenePath + ": interrupted; nothing written");
        for (int i = 0; i < 2; ++i) files[i].record.before = before[i];
        JournalFile records[2] = {files[0].record, files[1].record};
        lock.append(commitRecord(records));
        checkUnchanged(files, scenePath);
        renameInPlace(files[0], "nothing written");
    } catch (...) {
        removeTemporaries(files);
        lock.clearQuietly();
        throw;
    }
    try {
        renameInPlace(files[1], scenePath + " is new, and the next write of it completes its sidecar", 2);
    } catch (...) {
        // The journal stays: the next write completes the pair.
        lock.letGo();
        throw;
    }
    flushFolder(folderOfFile(scenePath));
    // The new pair is in place: a journal that cannot be cleared only costs
    // the next write a look, which finds a newer pair and drops it.
    lock.clearQuietly();
}

}  // namespace

std::string journalPath(const std::string &scenePath) { return besideOf(scenePath, journalName(nameOf(scenePath))); }

std::string recoverOutputPair(const std::string &scenePath, const std::string &sidecarPath,
                              const PairWriteSetup &setup) {
    DeferredInterrupts deferred;
    OutputLock lock(scenePath, false, setup);
    return lock.held() ? recoverLocked(lock, scenePath, sidecarPath).done : "";
}

void replaceOutputPair(const std::string &scenePath, const std::string &sidecarPath, const ContentWriter &scene,
                       const ContentWriter &sidecar, const PairWriteSetup &setup) {
    checkReplaceable(scenePath);
    checkReplaceable(sidecarPath);
    DeferredInterrupts deferred;
    // A journal set aside takes its lock along: the next one is a new file.
    for (int round = 0; round < 8; ++round) {
        OutputLock lock(scenePath, true, setup);
        Recovery recovery = recoverLocked(lock, scenePath, sidecarPath);
        if (!recovery.done.empty() && setup.note) setup.note(recovery.done);
        if (recovery.setAside) continue;
        writeLocked(lock, scenePath, sidecarPath, scene, sidecar, setup);
        return;
    }
    throw OutputError("cannot write " + scenePath + ": its journal is set aside again and again; nothing written");
}
