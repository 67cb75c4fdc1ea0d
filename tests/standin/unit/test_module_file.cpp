// The module file check: a module built for another system or width, or a
// path that is no regular file, is refused by name before the system loads
// anything; every other file is left to the system.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "module/module_file.h"

namespace {

// The first bytes of a library: a PE file's DOS header pointing at its COFF
// header at 0x40, or an ELF file's identification of its class.
std::string peHead(uint16_t machine) {
    std::string bytes(0x46, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3c] = 0x40;
    bytes.replace(0x40, 4, std::string("PE\0\0", 4));
    bytes[0x44] = static_cast<char>(machine & 0xff);
    bytes[0x45] = static_cast<char>(machine >> 8);
    return bytes + std::string(64, '\0');
}

std::string elfHead(char elfClass) { return std::string("\x7f" "ELF", 4) + elfClass + std::string(59, '\0'); }

std::string writeFile(const std::string &name, const std::string &bytes) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(StandinModuleFile, ModulesOfAnotherSystemOrWidthAndPathsThatAreNoFileAreRefusedByName) {
    std::string folder = ::testing::TempDir() + "standin_module_folder.so";
    mkdir(folder.c_str(), 0700);
    std::string fifo = ::testing::TempDir() + "standin_module_fifo.so";
    remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string problem;
    };
    const Case cases[] = {
        {writeFile("standin_elf64.so", elfHead(2)), ""},
        {writeFile("standin_text.so", "just text\n"), ""},
        {writeFile("standin_elf32.so", elfHead(1)), "standin_elf32.so is a 32-bit module; this vacuize_tests is 64-bit"},
        {writeFile("standin_pe32.p", peHead(0x14c)),
         "standin_pe32.p is a Windows module; this vacuize_tests loads .so modules"},
        {writeFile("standin_pe64.p", peHead(0x8664)),
         "standin_pe64.p is a Windows module; this vacuize_tests loads .so modules"},
        {::testing::TempDir() + "standin_no_module.so", "module file not found: " + ::testing::TempDir() +
                                                            "standin_no_module.so"},
        {folder, "module path is a folder, not a file: " + folder},
        {fifo, "module path is not a regular file (a fifo, a device or a socket): " + fifo},
        {"/dev/zero", "module path is not a regular file (a fifo, a device or a socket): /dev/zero"},
    };
    for (const Case &c : cases) EXPECT_EQ(moduleFileProblem(c.path), c.problem) << c.path;
    remove(fifo.c_str());
}

}  // namespace
