// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
// Loading the plug-in module: its descriptor, start-up, server and tags, and
// shut-down and unloading at the end.
#ifndef STANDIN_MODULE_LOADER_H
#define STANDIN_MODULE_LOADER_H

#include <stdexcept>
#include <string>

#include "abi/host_api.h"

class HostSession;

// A module file the host cannot use.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server the host looks for, from the plug-in's identity.
extern const char *const serverHostClass;
extern const char *const serverName;

// The memory a loaded module (or program) occupies. Everything its
// descriptor points at must lie inside, so that a malformed module is
// refused with a reason instead of followed into garbage.
class ModuleImage {
public:
    // The image that holds the address; throws LoadError when none does.
    static ModuleImage containing(const void *address);

    bool holds(const void *start, size_t size) const;
    // A text that starts inside and ends inside, within a sane length.
    bool holdsText(const char *text) const;

private:
    uintptr_t begin_ = 0;
    uintptr_t end_ = 0;
};

// Throws LoadError unless the sync word, interface version and machine code
// are the ones this host knows and its pointers lie inside the image.
void checkDescriptor(const ModuleDescriptor &descriptor, const ModuleImage &image);

// The server record of that class and name, case ignored; null when the
// table has none. Throws LoadError for a list that leaves the image or has
// no end within a bound.
const ServerRecord *findServer(const ModuleDescriptor &descriptor, const ModuleImage &image,
                               const char *hostClass, const char *name);

// Throws LoadError for a tag list that leaves the image or has no end.
void checkTags(const ServerRecord &server, const ModuleImage &image);

// The file name without folder and extension, the same on every platform.
std::string moduleBaseName(const std::string &path);

class LoadedModule {
public:
    // Loads the file, checks it and starts it up; throws LoadError.
    LoadedModule(HostSession &session, const std::string &path);
    // Shuts the module down and unloads it.
    ~LoadedModule();
    LoadedModule(const LoadedModule &) = delete;
    LoadedModule &operator=(const LoadedModule &) = delete;

    int activate(int version);

private:
    void start(const std::string &path);
    void release();

    HostSession &session_;
    void *library_ = nullptr;
    const ModuleDescriptor *descriptor_ = nullptr;
    const ServerRecord *server_ = nullptr;
    void *serverData_ = nullptr;
    bool started_ = false;
};

#endif
