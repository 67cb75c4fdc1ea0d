// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// The shortest edit script between two lists of lines, found in linear
// space, and lineDiff, which shows it with context.
#ifndef STANDIN_LINE_DIFF_H
#define STANDIN_LINE_DIFF_H

#include <string>
#include <vector>

struct DiffLine {
    char mark;                // ' ' in both, '-' only in the first, '+' only in the second
    const std::string *text;  // into the lists given
};

// Every line of both lists once, in order: the common lines are a longest
// common subsequence.
std::vector<DiffLine> diffLines(const std::vector<std::string> &first, const std::vector<std::string> &second);

// Expected against actual lines, unified-diff-like: "- " only expected,
// "+ " only actual, "  " both; long runs of equal lines are shortened.
std::vector<std::string> lineDiff(const std::vector<std::string> &expected,
                                  const std::vector<std::string> &actual);

#endif
