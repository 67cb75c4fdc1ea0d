// What the system makes of paths: folders made on the way, a path made
// absolute with its dots taken out, and two paths naming one file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/folders.h"
#include "test_scenefile_support.h"

namespace {

namespace fs = std::filesystem;

TEST(PlatformFolders, FoldersAreMadeOnTheWayUnlessAFileStandsThere) {
    const std::string folder = emptyTestFolder("platform-folders-made");
    std::ofstream(folder + "/file") << "x";
    struct Case {
        std::string path;
        bool made;
    };
    // The order matters: the second row finds a/b already there because the first made it on the
    // way to a/b/c.
    const Case cases[] = {
        {folder + "/a/b/c", true},
        {folder + "/a/b", true},  // already there
        {folder + "/file", false},
        {folder + "/file/below", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(makeFolders(c.path, &error), c.made);
        EXPECT_EQ(error.empty(), c.made) << error;
        // Also false for the path of the plain file, which exists but is no folder: a refused call
        // must not have put a folder in its place.
        EXPECT_EQ(fs::is_directory(c.path), c.made);
    }
}

TEST(PlatformFolders, AbsolutePathsAndOneFileUnderTwoNames) {
    const std::string folder = emptyTestFolder("platform-folders-same");
    std::ofstream(folder + "/scene.lws") << "x";
    std::ofstream(folder + "/other.lws") << "x";
    fs::create_symlink(folder + "/scene.lws", folder + "/link.lws");
    // The folder sub is never made, so the dots have to come out of the text without asking the
    // disk for it.
    EXPECT_EQ(absolutePath(folder + "/sub/../scene.lws"), folder + "/scene.lws");
    EXPECT_EQ(absolutePath("scene.lws"), (fs::current_path() / "scene.lws").string());
    struct Case {
        std::string first;
        std::string second;
        bool same;
    };
    // other.lws holds the same byte as scene.lws yet is another file, so equal content does not
    // count. The link is followed to its target. An absent path is not the same file even as
    // itself, since no file stands there to compare.
    const Case cases[] = {
        {folder + "/scene.lws", folder + "/./scene.lws", true},
        {folder + "/scene.lws", folder + "/link.lws", true},
        {folder + "/scene.lws", folder + "/other.lws", false},
        {folder + "/scene.lws", folder + "/absent.lws", false},
        {folder + "/absent.lws", folder + "/absent.lws", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first + " " + c.second);
        EXPECT_EQ(sameFile(c.first, c.second), c.same);
    }
}

}  // namespace
