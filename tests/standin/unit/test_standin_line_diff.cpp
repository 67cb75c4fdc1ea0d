// The edit script behind the scenario diffs: it keeps every line of both
// sides in order and as many common lines as any script can.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "scenario/line_diff.h"

namespace {

using Lines = std::vector<std::string>;

// Classic table for the longest common subsequence: each cell holds the best count for the first i
// lines of a and the first j of b. The extra row and column of zeros stand for empty prefixes, so
// i - 1 and j - 1 stay in range and an empty side gives 0.
size_t longestCommon(const Lines &a, const Lines &b) {
    std::vector<std::vector<size_t>> table(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j)
            table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1 : std::max(table[i - 1][j], table[i][j - 1]);
    return table[a.size()][b.size()];
}

// Checks that the script rebuilds both sides; returns its common lines.
size_t checkScript(const Lines &a, const Lines &b) {
    Lines first, second;
    size_t common = 0;
    for (const DiffLine &line : diffLines(a, b)) {
        // A line marked ' ' passes both tests and lands on both sides, '-' goes to the first only
        // and '+' to the second only.
        if (line.mark != '+') first.push_back(*line.text);
        if (line.mark != '-') second.push_back(*line.text);
        common += line.mark == ' ' ? 1 : 0;
    }
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    return common;
}

Lines randomLines(std::mt19937 &random, size_t most, int alphabet) {
    Lines lines(random() % (most + 1));
    for (std::string &line : lines) line = std::string(1, char('a' + random() % alphabet));
    return lines;
}

TEST(StandinLineDiff, RandomPairsGetAShortestScript) {
    // The fixed seed gives the same pairs on every run, so a failing round can be repeated.
    std::mt19937 random(20261222);
    for (int round = 0; round < 3000; ++round) {
        Lines a = randomLines(random, 14, round % 2 ? 2 : 4);
        Lines b = randomLines(random, 14, round % 2 ? 2 : 4);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(checkScript(a, b), longestCommon(a, b));
        // Also true when the rebuild checks inside checkScript failed, so the output stops at the
        // first bad round.
        if (HasFailure()) return;
    }
}

TEST(StandinLineDiff, EdgeCases) {
    const struct {
        Lines a, b;
        size_t common;
    } cases[] = {
        {{}, {}, 0},
        {{"a"}, {}, 0},
        {{}, {"a", "b"}, 0},
        {{"a", "b", "c"}, {"a", "b", "c"}, 3},
        {{"a", "b", "c"}, {"x", "y", "z"}, 0},
        {{"a", "b", "c"}, {"c", "b", "a"}, 1},
        {{"a", "a", "a"}, {"a"}, 1},
        {{"x", "a", "b", "y"}, {"z", "a", "b", "w"}, 2},
    };
    for (const auto &c : cases) EXPECT_EQ(checkScript(c.a, c.b), c.common);
}

TEST(StandinLineDiff, TenThousandLinesWithAChangeInEveryTen) {
    Lines a, b;
    for (int i = 0; i < 10000; ++i) {
        a.push_back("line " + std::to_string(i));
        // One line in ten differs, 1000 of 10000, which leaves 9000 common; the line inserted
        // below has no partner in a.
        b.push_back(i % 10 == 3 ? "changed " + std::to_string(i) : a.back());
    }
    b.insert(b.begin() + 5000, "inserted");
    EXPECT_EQ(checkScript(a, b), 9000u);
}

}  // namespace
