// What stands at a path, with the path's last part kept when it is a link
// (the output files, which replace the entry) or followed (the inputs and
// the module, which are read): one answer for each kind, and a fifo asked
// about never waits for a writer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "test_scenefile_support.h"

namespace {

TEST(PlatformEntryKind, EachKindWithLinksKeptOrFollowed) {
    const std::string folder = emptyTestFolder("entry-kinds");
    std::ofstream(folder + "/file") << "x";
    std::filesystem::create_directory(folder + "/folder");
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder + "/file", folder + "/link-to-file");
    std::filesystem::create_symlink(folder + "/folder", folder + "/link-to-folder");
    std::filesystem::create_symlink(folder + "/absent", folder + "/dangling-link");
    struct Case {
        std::string path;
        EntryKind kept;
        EntryKind followed;
    };
    const Case cases[] = {
        {folder + "/absent", EntryKind::Missing, EntryKind::Missing},
        {folder + "/file/below", EntryKind::Missing, EntryKind::Missing},
        {folder + "/file", EntryKind::File, EntryKind::File},
        {folder + "/folder", EntryKind::Folder, EntryKind::Folder},
        {folder + "/fifo", EntryKind::Other, EntryKind::Other},
        {"/dev/null", EntryKind::Other, EntryKind::Other},
        {folder + "/link-to-file", EntryKind::Link, EntryKind::File},
        {folder + "/link-to-folder", EntryKind::Link, EntryKind::Folder},
        {folder + "/dangling-link", EntryKind::Link, EntryKind::Missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(entryKind(c.path), c.kept);
        EXPECT_EQ(entryKind(c.path, Links::Followed), c.followed);
    }
}

}  // namespace
