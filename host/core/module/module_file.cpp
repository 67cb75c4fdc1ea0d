// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
#include "module/module_file.h"

#include <cstdint>
#include <cstring>

#include "platform/files.h"
#include "platform/library.h"
#include "platform/program.h"
#include "platform/regular_file.h"

namespace {

enum class Format { Unknown, Windows, Elf };

struct ModuleBuild {
    Format format = Format::Unknown;
    int bits = 0;
};

// Little-endian, as both formats store their headers on every Windows
// machine and on the machines this host builds for.
uint32_t littleEndian(const unsigned char *bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// Reads exactly count bytes at offset; false when the file holds fewer.
bool readAt(RegularFile &file, uint64_t offset, unsigned char *bytes, size_t count) {
    if (!file.seek(offset)) return false;
    while (count > 0) {
        long long got = file.read(bytes, count);
        if (got <= 0) return false;
        bytes += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

// A PE file names its machine in the COFF header, found through the DOS
// header's pointer at 0x3c; an ELF file gives its class in byte 4.
ModuleBuild readBuild(const std::string &path) {
    RegularFile file;
    std::string unreadable;
    unsigned char head[64] = {};
    ModuleBuild build;
    if (!file.open(path, &unreadable) || !readAt(file, 0, head, sizeof head)) return build;
    if (std::memcmp(head, "\x7f" "ELF", 4) == 0) {
        build.format = Format::Elf;
        build.bits = head[4] == 1 ? 32 : head[4] == 2 ? 64 : 0;
    } else if (head[0] == 'M' && head[1] == 'Z') {
        unsigned char coff[6] = {};
        if (readAt(file, littleEndian(head + 0x3c, 4), coff, sizeof coff) && std::memcmp(coff, "PE\0\0", 4) == 0) {
            uint32_t machine = littleEndian(coff + 4, 2);
            build.format = Format::Windows;
            build.bits = machine == 0x14c ? 32 : machine == 0x8664 ? 64 : 0;
        }
    }
    return build;
}

const Format hostFormat = modulesAreWindowsFiles() ? Format::Windows : Format::Elf;
const int hostBits = static_cast<int>(sizeof(void *) * 8);

std::string baseName(const std::string &path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string moduleFileProblem(const std::string &path) {
    switch (entryKind(path, Links::Followed)) {
        case EntryKind::Missing: return "module file not found: " + path;
        case EntryKind::Folder: return "module path is a folder, not a file: " + path;
        case EntryKind::Link:
        case EntryKind::Other: return "module path is not a regular file (a fifo, a device or a socket): " + path;
        // What the system would not describe is read next, and loaded, which say why they fail.
        case EntryKind::Unknown:
        case EntryKind::File: break;
    }
    ModuleBuild build = readBuild(path);
    // A file of neither format is left to the system, which says why.
    if (build.format == Format::Unknown) return "";
    if (build.format != hostFormat) {
        return baseName(path) + " is a " + (build.format == Format::Windows ? "Windows" : "ELF") + " module; this " +
               programFileName() + " loads " + moduleFileExtension() + " modules";
    }
    if (build.bits != 0 && build.bits != hostBits) {
        return baseName(path) + " is a " + std::to_string(build.bits) + "-bit module; this " + programFileName() +
               " is " + std::to_string(hostBits) + "-bit";
    }
    return "";
}
