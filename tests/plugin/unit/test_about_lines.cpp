#include <gtest/gtest.h>

#include <string.h>

#include <regex>
#include <string>

#include "panels/about_lines.h"

namespace {

TEST(AboutLinesTest, ListHoldsTheShippedLinesInOrder) {
    const char *const fixed[][2] = {
        {"0", "<YELLOW>"}, {"1", "Vacuize"}, {"2", "<VTAB>"}, {"3", "<BLACK>"},
        {"4", "Null Object Replacement Tool for Lightwave 3D"}, {"5", "<HDIV>"}, {"8", "<HDIV>"},
    };
    for (const auto &entry : fixed) EXPECT_STREQ(AboutLines[atoi(entry[0])], entry[1]);
    // ASSERT stops at a null entry before the strlen calls below can read one.
    for (int index = 0; index < ABOUT_LINE_COUNT; ++index) ASSERT_NE(AboutLines[index], nullptr);
    EXPECT_EQ(AboutLines[ABOUT_LINE_COUNT], nullptr);
    EXPECT_GT(strlen(AboutLines[9]), 0u);
    EXPECT_GT(strlen(AboutLines[10]), 0u);
}

TEST(AboutLinesTest, BuildDateHasNoPaddedDay) {
    const std::string date = AboutLines[6];
    EXPECT_TRUE(std::regex_match(
        date, std::regex("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [1-9][0-9]? [0-9]{4}")))
        << date;
}

TEST(AboutLinesTest, PaddedCompilerDayLosesItsBlank) {
    // The compiler's __DATE__ pads a one-digit day with a blank, which would leave two blanks
    // after the month; a two-digit day passes unchanged.
    EXPECT_STREQ(normaliseBuildDate("Dec  2 2026").text, "Dec 2 2026");
    EXPECT_STREQ(normaliseBuildDate("May 26 2002").text, "May 26 2002");
}

TEST(AboutLinesTest, CopyrightLineNamesTheMaker) {
    const std::string line = AboutLines[7];
    EXPECT_EQ(line.rfind("Copyright \xA9 ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 5), " KX-R") << line;
}

}  // namespace
