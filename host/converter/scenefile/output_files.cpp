// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/output_files.h"

#include <sstream>
#include <streambuf>
#include <vector>

#include "platform/files.h"
#include "platform/lock_file.h"
#include "platform/path_parts.h"
#include "scenefile/sha256.h"

namespace {

const char journalHeader[] = "vacuize output journal 1";
const char temporaryEnd[] = ".vacuize-tmp";

// What stands at a destination must be a file or a link, or nothing.
void checkReplaceable(const std::string &path) {
    EntryKind kind = entryKind(path);
    if (kind == EntryKind::Folder || kind == EntryKind::Other) {
        const char *what = kind == EntryKind::Folder ? "is a folder" : "is not a regular file";
        throw OutputError("cannot write " + path + ": it " + std::string(what) + "; nothing written");
    }
}

// Writes through to a system file, digesting what it writes; the first
// failure is kept and ends the writing.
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

struct WrittenFile {
    std::string destination;
    std::string temporary;  // its full path
    uint64_t size = 0;
    std::string digest;
};

// Picks a new name beside destination.
void nameTemporary(WrittenFile &file) { file.temporary = file.destination + "." + unpredictableName() + temporaryEnd; }

void writeContent(WrittenFile &file, SystemFile &temporary, const ContentWriter &content) {
    copyPermissions(file.destination, temporary);
    DigestingFileBuffer buffer(temporary);
    std::ostream stream(&buffer);
    content(stream);
    std::string error;
    if (!buffer.finish(&error) || !temporary.flushToDisk(&error)) {
        throw OutputError("cannot write " + file.destination + ": " + error + "; nothing written");
    }
    file.size = buffer.size();
    file.digest = buffer.digest();
}

// The output's lock, held while it lives; its content is the journal.
class OutputLock {
public:
    OutputLock(const std::string &scenePath, bool create) : path_(journalPath(scenePath)) {
        std::string error;
        held_ = lockFile(path_, create, &file_, &fresh_, &error);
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

    bool held() const { return held_; }
    std::string journal() {
        std::string content, error;
        if (!file_.readWhole(&content, &error)) {
            // Unread, it may still name temporaries to remove or a pair to complete.
            keepJournal();
            throw OutputError("cannot read " + path_ + ": " + error);
        }
        return content;
    }
    // After a failure: nothing may hide the failure itself.
    void clearQuietly() {
        std::string ignored;
        file_.truncate(&ignored);
    }
    // Lets the lock go and leaves the journal for the next run.
    void keepJournal() {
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

struct Journal {
    bool committed = false;
    WrittenFile files[2];
};

bool isTemporaryOf(const std::string &name, const std::string &destination) {
    std::string start = lastPathPart(destination) + ".";
    return name.size() > start.size() + sizeof temporaryEnd - 1 && name.compare(0, start.size(), start) == 0 &&
           name.compare(name.size() - (sizeof temporaryEnd - 1), std::string::npos, temporaryEnd) == 0 &&
           name.find_first_of("/\\") == std::string::npos;
}

// Only whole lines count: a record cut by a kill is as if never written.
// Renames begin only once the commit record is on the disk, so without one
// the pair in place is the one before, whole.
Journal readJournal(const std::string &content, const std::string &scenePath, const std::string &sidecarPath) {
    Journal journal;
    journal.files[0].destination = scenePath;
    journal.files[1].destination = sidecarPath;
    std::istringstream lines(content);
    std::string header, prepareLine, commitLine, word, sceneName, sidecarName;
    bool complete = std::getline(lines, header) && !lines.eof() && header == journalHeader &&
                    std::getline(lines, prepareLine) && !lines.eof();
    if (!complete) return journal;
    std::istringstream prepare(prepareLine);
    if (!(prepare >> word >> sceneName >> sidecarName) || word != "prepare" || !isTemporaryOf(sceneName, scenePath) ||
        !isTemporaryOf(sidecarName, sidecarPath)) {
        return journal;
    }
    journal.files[0].temporary = besidePath(scenePath, sceneName);
    journal.files[1].temporary = besidePath(sidecarPath, sidecarName);
    if (!std::getline(lines, commitLine) || lines.eof()) return journal;
    std::istringstream commit(commitLine);
    journal.committed = static_cast<bool>(commit >> word >> journal.files[0].size >> journal.files[0].digest >>
                                          journal.files[1].size >> journal.files[1].digest) &&
                        word == "commit";
    return journal;
}

std::string prepareRecord(const WrittenFile &scene, const WrittenFile &sidecar) {
    return std::string(journalHeader) + "\nprepare " + lastPathPart(scene.temporary) + " " + lastPathPart(sidecar.temporary) + "\n";
}

std::string commitRecord(const WrittenFile &scene, const WrittenFile &sidecar) {
    return "commit " + std::to_string(scene.size) + " " + scene.digest + " " + std::to_string(sidecar.size) + " " +
           sidecar.digest + "\n";
}

// Unknown when the path could not be looked at or read (why in *error):
// what is there may still be the file, so nothing may be discarded.
enum class Holds { Yes, No, Unknown };

Holds holds(const std::string &path, const WrittenFile &file, std::string *error) {
    std::string reason;
    EntryKind kind = entryKind(path, Links::Kept, &reason);
    if (kind == EntryKind::Unknown) {
        *error = "cannot look at " + path + ": " + reason;
        return Holds::Unknown;
    }
    if (kind != EntryKind::File) return Holds::No;
    uint64_t size = 0;
    std::string digest = fileSha256(path, &size, error);
    if (digest.empty()) return Holds::Unknown;
    return digest == file.digest && size == file.size ? Holds::Yes : Holds::No;
}

// A committed file is moved into place when its temporary is still there
// and whole; once moved, its place must hold it.
Holds completeFile(const WrittenFile &file, std::string *error) {
    Holds temporary = holds(file.temporary, file, error);
    if (temporary == Holds::Yes) {
        if (replaceEntry(file.temporary, file.destination, error)) return Holds::Yes;
        *error = "cannot replace " + file.destination + ": " + *error;
        return Holds::Unknown;
    }
    return temporary == Holds::Unknown ? temporary : holds(file.destination, file, error);
}

void removeTemporaries(const Journal &journal) {
    for (const WrittenFile &file : journal.files) {
        if (!file.temporary.empty()) removeEntry(file.temporary);
    }
}

std::string recoverLocked(OutputLock &lock, const std::string &scenePath, const std::string &sidecarPath) {
    std::string content = lock.journal();
    if (content.empty()) return "";
    Journal journal = readJournal(content, scenePath, sidecarPath);
    std::string done;
    if (!journal.committed) {
        done = "an unfinished write of " + scenePath + " was discarded; the pair before it stays";
    } else {
        std::string error;
        Holds scene = completeFile(journal.files[0], &error);
        Holds sidecar = scene == Holds::Yes ? completeFile(journal.files[1], &error) : Holds::No;
        if (scene == Holds::Unknown || sidecar == Holds::Unknown) {
            lock.keepJournal();
            throw OutputError("cannot complete the write of " + scenePath + ": " + error +
                              "; the next run tries again");
        }
        if (sidecar == Holds::Yes) {
            done = "the write of " + scenePath + " and its sidecar, cut short between its renames, was completed";
        } else if (scene == Holds::Yes) {
            done = "the write of " + scenePath + " was cut short and its sidecar could not be completed";
        } else {
            done = scenePath + " changed after an unfinished write; that write's sidecar was discarded";
        }
    }
    removeTemporaries(journal);
    lock.clearQuietly();
    flushFolder(folderOfFile(scenePath));
    return done;
}

// The journal names both temporaries before they exist, so that a kill at
// any moment leaves none that the next run does not remove.
void createTemporaries(OutputLock &lock, Journal &journal, SystemFile *scene, SystemFile *sidecar) {
    SystemFile *files[2] = {scene, sidecar};
    for (int attempt = 0; attempt < 100; ++attempt) {
        nameTemporary(journal.files[0]);
        nameTemporary(journal.files[1]);
        lock.record(prepareRecord(journal.files[0], journal.files[1]));
        int created = 0;
        for (; created < 2; ++created) {
            std::string error;
            CreateResult result = createNewFile(journal.files[created].temporary, files[created], &error);
            if (result == CreateResult::Failed) {
                scene->close();
                if (created == 1) removeEntry(journal.files[0].temporary);
                journal.files[0].temporary.clear();
                journal.files[1].temporary.clear();
                throw OutputError("cannot write " + journal.files[created].destination + ": " + error +
                                  "; nothing written");
            }
            if (result == CreateResult::Exists) break;
        }
        if (created == 2) return;
        // Someone else's file has the name: never touch it, pick others.
        scene->close();
        if (created == 1) removeEntry(journal.files[0].temporary);
        journal.files[0].temporary.clear();
        journal.files[1].temporary.clear();
    }
    throw OutputError("cannot write " + journal.files[0].destination + ": no new temporary name could be had");
}

}  // namespace

std::string journalPath(const std::string &scenePath) { return scenePath + ".vacuize-journal"; }

std::string recoverOutputPair(const std::string &scenePath, const std::string &sidecarPath) {
    OutputLock lock(scenePath, false);
    return lock.held() ? recoverLocked(lock, scenePath, sidecarPath) : "";
}

void replaceOutputPair(const std::string &scenePath, const std::string &sidecarPath, const ContentWriter &scene,
                       const ContentWriter &sidecar) {
    checkReplaceable(scenePath);
    checkReplaceable(sidecarPath);
    OutputLock lock(scenePath, true);
    recoverLocked(lock, scenePath, sidecarPath);
    lock.renew();
    Journal journal;
    journal.files[0].destination = scenePath;
    journal.files[1].destination = sidecarPath;
    try {
        SystemFile sceneFile, sidecarFile;
        createTemporaries(lock, journal, &sceneFile, &sidecarFile);
        writeContent(journal.files[0], sceneFile, scene);
        writeContent(journal.files[1], sidecarFile, sidecar);
        sceneFile.close();
        sidecarFile.close();
        lock.append(commitRecord(journal.files[0], journal.files[1]));
        std::string error;
        if (!replaceEntry(journal.files[0].temporary, scenePath, &error)) {
            throw OutputError("cannot replace " + scenePath + ": " + error + "; nothing written");
        }
    } catch (...) {
        removeTemporaries(journal);
        lock.clearQuietly();
        throw;
    }
    // The scene is new already: a failure that passes (an interrupted
    // call) is tried once more, so as not to leave the pair half new.
    std::string error;
    if (!replaceEntry(journal.files[1].temporary, sidecarPath, &error) &&
        !replaceEntry(journal.files[1].temporary, sidecarPath, &error)) {
        // The journal stays: the next run completes the pair.
        lock.keepJournal();
        throw OutputError("cannot replace " + sidecarPath + ": " + error + "; " + scenePath +
                          " is new, and the next run on it completes its sidecar");
    }
    flushFolder(folderOfFile(scenePath));
    // The new pair is in place: a journal that cannot be cleared costs
    // nothing, as the next run finds both files whole and only clears it.
    lock.clearQuietly();
}
