/*
 * Checks path splitting, the owned-text helpers and comparison that ignores case. The path cases
 * run from a table, while the owned-text tests follow one field through setting, replacing and
 * clearing, and then through a refused allocation. Both field tests end with the field null, so no
 * text is left to release; copies taken straight from duplicateText go back through releaseBlock.
 */
#include <gtest/gtest.h>

#include "common/memory.h"
#include "common/owned_text.h"
#include "common/text_compare.h"
#include "failing_allocations.h"

struct PathCase {
    const char *path;
    bool endsWithSeparator;
    // An empty string differs from null here: the empty path yields a pointer to its own
    // terminator, while a path ending in a separator yields null.
    const char *fileNamePart;  // null for none
};

TEST(PathParts, SeparatorsAndFileNameParts) {
    static const PathCase cases[] = {
        {"", false, ""},
        {"/", true, nullptr},
        {":", true, nullptr},
        {"\\", true, nullptr},
        {"cube.lwo", false, "cube.lwo"},
        {"C:\\objects\\", true, nullptr},
        {"objects/cubes:", true, nullptr},
        {"D:\\objects\\cube.lwo", false, "cube.lwo"},
        {"D:\\objects\\mixed/cube.lwo", false, "cube.lwo"},
        {"D:/objects\\cube.lwo", false, "cube.lwo"},
        {"D:cube.lwo", false, "cube.lwo"},
        {"a/b.c.d", false, "b.c.d"},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(endsWithSeparator(c.path), c.endsWithSeparator);
        // For "D:\\objects\\cube.lwo", 19 characters with an 8-character name, the result must
        // point at offset 11.
        const char *part = fileNamePart(c.path);
        if (!c.fileNamePart) {
            EXPECT_EQ(part, nullptr);
        } else {
            ASSERT_NE(part, nullptr);
            EXPECT_STREQ(part, c.fileNamePart);
            // A position within the path, not a copy.
            EXPECT_EQ(part, c.path + strlen(c.path) - strlen(c.fileNamePart));
        }
    }
}

TEST(OwnedText, SettingReplacesAndEmptyOrNoneClears) {
    OwnedText field = nullptr;
    setOwnedText(field, "first");
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field, "first");
    char *firstCopy = field;
    EXPECT_EQ(&setOwnedText(field, "second"), &field);
    EXPECT_STREQ(field, "second");
    // The old address is only compared, not read, because replacing the text may have freed its
    // block.
    EXPECT_NE(field, firstCopy);
    setOwnedText(field, "");
    EXPECT_EQ(field, nullptr);
    setOwnedText(field, "third");
    setOwnedText(field, nullptr);
    EXPECT_EQ(field, nullptr);
}

TEST(OwnedText, ExhaustedHeapLeavesTheFieldNone) {
    OwnedText field = nullptr;
    setOwnedText(field, "kept");
    // The first copy has to be made before this object exists. The failed set then loses the old
    // text too, instead of keeping it.
    FailingAllocations failing;
    setOwnedText(field, "lost");
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(duplicateText("x"), nullptr);
}

TEST(OwnedText, DuplicateOfEmptyTextIsOneZeroByte) {
    // setOwnedText turns empty text into null, but duplicateText returns a real block that must be
    // released.
    char *copy = duplicateText("");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[0], '\0');
    releaseBlock(copy);
    const char *source = "abc";
    copy = duplicateText(source);
    EXPECT_STREQ(copy, "abc");
    EXPECT_NE(copy, source);
    releaseBlock(copy);
}

TEST(TextCompare, CaseIsIgnoredAndLengthsCount) {
    EXPECT_TRUE(equalsIgnoringCase("lw_morphmixer", "LW_MorphMixer"));
    EXPECT_FALSE(equalsIgnoringCase("LW_MorphMixer2", "LW_MorphMixer"));
    EXPECT_FALSE(equalsIgnoringCase("LW_MorphMixe", "LW_MorphMixer"));
    // 12 is the length of "OriginalItem". Text after those characters is ignored, so
    // "OriginalItemsX" matches, but the 11 characters of "OriginalIte" are too few.
    EXPECT_TRUE(startsWithIgnoringCase("originalitem 1 x", "OriginalItem", 12));
    EXPECT_TRUE(startsWithIgnoringCase("OriginalItemsX", "OriginalItem", 12));
    EXPECT_FALSE(startsWithIgnoringCase("OriginalIte", "OriginalItem", 12));
    EXPECT_FALSE(startsWithIgnoringCase("", "OriginalItem", 12));
}
