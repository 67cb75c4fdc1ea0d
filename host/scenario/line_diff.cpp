// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
#include <algorithm>

#include "scenario/scenario.h"

namespace {

const size_t contextLines = 3;

struct DiffLine {
    char mark;  // ' ', '-' or '+'
    const std::string *text;
};

// Longest common subsequence, walked from the front.
std::vector<DiffLine> diffLines(const std::vector<std::string> &a, const std::vector<std::string> &b) {
    size_t n = a.size(), m = b.size();
    std::vector<std::vector<unsigned>> common(n + 1, std::vector<unsigned>(m + 1, 0));
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::vector<DiffLine> lines;
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            lines.push_back({' ', &a[i++]});
            ++j;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            lines.push_back({'-', &a[i++]});
        } else {
            lines.push_back({'+', &b[j++]});
        }
    }
    return lines;
}

}  // namespace

std::vector<std::string> lineDiff(const std::vector<std::string> &expected,
                                  const std::vector<std::string> &actual) {
    std::vector<DiffLine> lines = diffLines(expected, actual);
    std::vector<bool> shown(lines.size(), false);
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].mark == ' ') continue;
        size_t from = k > contextLines ? k - contextLines : 0;
        size_t to = std::min(lines.size(), k + contextLines + 1);
        for (size_t s = from; s < to; ++s) shown[s] = true;
    }
    std::vector<std::string> result;
    bool skipping = false;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (!shown[k]) {
            if (!skipping) result.push_back("  ...");
            skipping = true;
            continue;
        }
        skipping = false;
        result.push_back(std::string(1, lines[k].mark) + " " + *lines[k].text);
    }
    return result;
}
