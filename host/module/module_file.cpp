// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
#include "module/module_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "module/platform_library.h"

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

// A PE file names its machine in the COFF header, found through the DOS
// header's pointer at 0x3c; an ELF file gives its class in byte 4.
ModuleBuild readBuild(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char head[64] = {};
    file.read(reinterpret_cast<char *>(head), sizeof head);
    ModuleBuild build;
    if (file.gcount() == sizeof head && std::memcmp(head, "\x7f" "ELF", 4) == 0) {
        build.format = Format::Elf;
        build.bits = head[4] == 1 ? 32 : head[4] == 2 ? 64 : 0;
    } else if (file.gcount() == sizeof head && head[0] == 'M' && head[1] == 'Z') {
        unsigned char coff[6] = {};
        file.seekg(littleEndian(head + 0x3c, 4));
        file.read(reinterpret_cast<char *>(coff), sizeof coff);
        if (file.gcount() == sizeof coff && std::memcmp(coff, "PE\0\0", 4) == 0) {
            uint32_t machine = littleEndian(coff + 4, 2);
            build.format = Format::Windows;
            build.bits = machine == 0x14c ? 32 : machine == 0x8664 ? 64 : 0;
        }
    }
    return build;
}

#ifdef _WIN32
const Format hostFormat = Format::Windows;
#else
const Format hostFormat = Format::Elf;
#endif
const int hostBits = static_cast<int>(sizeof(void *) * 8);

std::string baseName(const std::string &path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string moduleFileProblem(const std::string &path) {
    switch (fileKind(path)) {
        case FileKind::Missing: return "module file not found: " + path;
        case FileKind::Folder: return "module path is a folder, not a file: " + path;
        case FileKind::Special: return "module path is not a regular file (a fifo, a device or a socket): " + path;
        case FileKind::Regular: break;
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
