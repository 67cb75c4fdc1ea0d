// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
#include "module/module_loader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "module/host_activation.h"
#include "module/module_file.h"
#include "platform/library.h"
#include "session/session.h"
#include "abi/plugin_identity.h"

// Loads a plug-in library, starts it up and finds the one server the host runs.
// LoadedModule::start checks the file, opens it, and tests the descriptor against the address
// range of the loaded image before any module code is called through it. After start-up it walks
// the server table and the tag list, testing each record before reading it. A failed check throws
// LoadError, and release then undoes as much as had been done. Each activation uses the server
// record and start-up data kept from loading.
const char *const serverHostClass = VACUIZE_SERVER_CLASS;
const char *const serverName = VACUIZE_SERVER_NAME;

namespace {

// Guards against a table that lacks its terminating record.
const int maxServers = 256;
const int maxTags = 256;
const size_t longestText = 4096;

bool equalIgnoringCase(const char *a, const char *b) {
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // True only when both texts ended together: "ab" against "abc" stops with a terminator against
    // 'c' and is unequal.
    return *a == *b;
}

void expectWord(const char *what, uint32_t value, uint32_t expected) {
    if (value != expected) {
        throw LoadError("module has " + std::string(what) + " 0x" + hexText(value) + ", expected 0x" +
                        hexText(expected));
    }
}

}  // namespace

ModuleImage ModuleImage::containing(const void *address) {
    ModuleImage image;
    if (!loadedImageRange(address, &image.begin_, &image.end_)) {
        throw LoadError("module's descriptor lies in no loaded image");
    }
    return image;
}

bool ModuleImage::holds(const void *start, size_t size) const {
    uintptr_t at = reinterpret_cast<uintptr_t>(start);
    // The size is compared with the room left, since adding it to the address could wrap around.
    // With an image from 0x1000 up to 0x2000, 0x10 bytes at 0x1ff0 just fit and 0x11 do not.
    return at >= begin_ && at < end_ && size <= end_ - at;
}

bool ModuleImage::holdsText(const char *text) const {
    if (!holds(text, 1)) return false;
    // The search for the terminator stops at the image's end or after 4096 bytes, whichever is
    // nearer, so the longest text accepted has 4095 characters.
    size_t room = std::min(static_cast<size_t>(end_ - reinterpret_cast<uintptr_t>(text)), longestText);
    return std::memchr(text, '\0', room) != nullptr;
}

namespace {

template <typename Function>
bool holdsCode(const ModuleImage &image, Function function) {
    // A function's length is unknown, so only its first byte is tested.
    return image.holds(reinterpret_cast<const void *>(function), 1);
}

}  // namespace

void checkDescriptor(const ModuleDescriptor &descriptor, const ModuleImage &image) {
    // The three words come before the pointers, so a descriptor of another layout is refused by
    // its words and its pointers are never examined.
    expectWord("sync word", descriptor.syncWord, MODULE_SYNC_WORD);
    expectWord("interface version", descriptor.interfaceVersion, MODULE_INTERFACE_VERSION);
    expectWord("machine code", descriptor.machineCode, MODULE_MACHINE_CODE);
    if (!descriptor.startupFunction) throw LoadError("module has no start-up function");
    if (!descriptor.serverTable) throw LoadError("module has no server table");
    if (!holdsCode(image, descriptor.startupFunction) ||
        (descriptor.shutdownFunction && !holdsCode(image, descriptor.shutdownFunction))) {
        throw LoadError("module's start-up or shut-down function lies outside the module");
    }
    // Covers the first record only; findServer tests each later one when it gets there.
    if (!image.holds(descriptor.serverTable, sizeof(ServerRecord))) {
        throw LoadError("module's server table lies outside the module");
    }
}

const ServerRecord *findServer(const ModuleDescriptor &descriptor, const ModuleImage &image,
                               const char *hostClass, const char *name) {
    const ServerRecord *record = descriptor.serverTable;
    for (int i = 0;; ++i) {
        std::string where = "module's server record " + std::to_string(i + 1);
        // The record without a host class must be among the first 256, which leaves room for 255
        // servers; the 257th is never read.
        if (i == maxServers) throw LoadError("module's server list has no end within " + std::to_string(maxServers) + " records");
        if (!image.holds(&record[i], sizeof record[i])) throw LoadError(where + " lies outside the module");
        if (!record[i].hostClass) return nullptr;
        // A record may lack a name or an activation function. One without a name is passed over
        // below, and one without a function is left for start to refuse.
        if (!image.holdsText(record[i].hostClass) || (record[i].serverName && !image.holdsText(record[i].serverName)) ||
            (record[i].activateFunction && !holdsCode(image, record[i].activateFunction))) {
            throw LoadError(where + " points outside the module");
        }
        if (record[i].serverName && equalIgnoringCase(record[i].hostClass, hostClass) &&
            equalIgnoringCase(record[i].serverName, name)) {
            return &record[i];
        }
    }
}

void checkTags(const ServerRecord &server, const ModuleImage &image) {
    const ServerTag *tags = server.tagList;
    // A server without a tag list passes, as the loop is not entered.
    for (int i = 0; tags; ++i) {
        std::string where = "module's server tag " + std::to_string(i + 1);
        if (i == maxTags) throw LoadError("module's tag list has no end within " + std::to_string(maxTags) + " tags");
        if (!image.holds(&tags[i], sizeof tags[i])) throw LoadError(where + " lies outside the module");
        if (!tags[i].tagText) return;
        if (!image.holdsText(tags[i].tagText)) throw LoadError(where + " points outside the module");
    }
}

std::string moduleBaseName(const std::string &path) {
    std::string name = pathFileName(path);
    size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.p" gives "a.b". A name whose only dot comes first, such
    // as ".p", is kept whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

LoadedModule::LoadedModule(HostSession &session, const std::string &path) : session_(session) {
    try {
        start(path);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the library has
        // to be released here.
        release();
        throw;
    }
}

LoadedModule::~LoadedModule() { release(); }

void LoadedModule::start(const std::string &path) {
    session_.line(LineKind::Module, [&] { return "load " + quoteText(moduleBaseName(path).c_str()); });
    std::string problem = moduleFileProblem(path);
    if (!problem.empty()) throw LoadError(problem);
    std::string reason;
    library_ = openLibrary(path, &reason);
    if (!library_) throw LoadError("not a loadable module: " + path + " (" + reason + ")");
    descriptor_ = static_cast<const ModuleDescriptor *>(findLibrarySymbol(library_, "_mod_descrip"));
    if (!descriptor_) throw LoadError("module exports no _mod_descrip: " + path);
    ModuleImage image = ModuleImage::containing(descriptor_);
    // The lookup above proves only that the descriptor's first byte is in the image; its whole
    // size must be there before checkDescriptor reads the fields.
    if (!image.holds(descriptor_, sizeof *descriptor_)) throw LoadError("module's descriptor runs past the module");
    checkDescriptor(*descriptor_, image);

    serverData_ = descriptor_->startupFunction();
    // Set before the result is looked at, so release also calls the shut-down function when
    // start-up returned null.
    started_ = true;
    session_.line(LineKind::Module, [&] { return std::string("startup -> ") + (serverData_ ? "nonnull" : "none"); });
    if (!serverData_) throw LoadError("module start-up failed");

    server_ = findServer(*descriptor_, image, serverHostClass, serverName);
    if (!server_ || !server_->activateFunction) {
        throw LoadError(std::string("module offers no ") + serverHostClass + " server " + serverName);
    }
    checkTags(*server_, image);
    session_.line(LineKind::Module, [&] {
        return "server " + quoteText(server_->hostClass) + " " + quoteText(server_->serverName);
    });
    // This loop has no bound of its own and relies on checkTags having found the end of the list.
    for (int i = 0; server_->tagList && server_->tagList[i].tagText; ++i) {
        session_.line(LineKind::Module, [&] {
            return "tag 0x" + hexText(server_->tagList[i].tagCode) + " " + quoteText(server_->tagList[i].tagText);
        });
    }
}

void LoadedModule::release() {
    // Shut-down comes before closing, because the function and the descriptor both lie in the
    // library's memory. When loading failed before start-up, started_ is false and the descriptor,
    // perhaps still null, is not touched.
    if (started_ && descriptor_->shutdownFunction) {
        descriptor_->shutdownFunction(serverData_);
        session_.line(LineKind::Module, [&] { return "shutdown"; });
    }
    started_ = false;
    if (library_) {
        closeLibrary(library_);
        session_.line(LineKind::Module, [&] { return "unload"; });
    }
    library_ = nullptr;
}

int LoadedModule::activate(int version) {
    // The constructor throws unless a server with an activation function was found, so neither
    // pointer is null here.
    return runActivation(session_, server_->activateFunction, version, serverData_);
}
