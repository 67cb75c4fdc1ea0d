// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// Line diffs with Myers' O(ND) algorithm in its linear-space form: the
// middle snake of each part splits it in two, so memory grows with the
// number of lines, never with their product.
#include <algorithm>
#include <unordered_map>

#include "scenario/line_diff.h"

namespace {

const size_t contextLines = 3;

// A stretch of equal lines from (x, y) to (u, v), on the shortest edit path.
struct Snake {
    long x, y, u, v;
};

class Differ {
public:
    Differ(const std::vector<std::string> &a, const std::vector<std::string> &b) : a_(a), b_(b) {
        // Lines as numbers, so that each comparison is one integer's.
        std::unordered_map<std::string, long> numbers;
        for (const std::string &line : a) aCodes_.push_back(numbers.emplace(line, long(numbers.size())).first->second);
        for (const std::string &line : b) bCodes_.push_back(numbers.emplace(line, long(numbers.size())).first->second);
        size_t diagonals = 2 * (a.size() + b.size()) + 3;
        forward_.assign(diagonals, 0);
        backward_.assign(diagonals, 0);
    }

    std::vector<DiffLine> run() {
        compare(0, long(a_.size()), 0, long(b_.size()));
        return lines_;
    }

private:
    void same(long i) { lines_.push_back({' ', &a_[size_t(i)]}); }
    void removed(long i) { lines_.push_back({'-', &a_[size_t(i)]}); }
    void added(long j) { lines_.push_back({'+', &b_[size_t(j)]}); }
    bool equal(long i, long j) const { return aCodes_[size_t(i)] == bCodes_[size_t(j)]; }

    void compare(long aLow, long aHigh, long bLow, long bHigh);
    Snake middleSnake(long aLow, long aHigh, long bLow, long bHigh);

    const std::vector<std::string> &a_, &b_;
    std::vector<long> aCodes_, bCodes_;
    std::vector<long> forward_, backward_;  // furthest x on each diagonal, shared by every part
    std::vector<DiffLine> lines_;
};

void Differ::compare(long aLow, long aHigh, long bLow, long bHigh) {
    long start = aLow;
    while (aLow < aHigh && bLow < bHigh && equal(aLow, bLow)) ++aLow, ++bLow;
    for (long i = start; i < aLow; ++i) same(i);
    long suffix = 0;
    while (aLow < aHigh - suffix && bLow < bHigh - suffix && equal(aHigh - 1 - suffix, bHigh - 1 - suffix)) ++suffix;
    aHigh -= suffix;
    bHigh -= suffix;
    if (aLow == aHigh) {
        for (long j = bLow; j < bHigh; ++j) added(j);
    } else if (bLow == bHigh) {
        for (long i = aLow; i < aHigh; ++i) removed(i);
    } else {
        // Both ends differ here, so the path has at least two edits and
        // each half is a smaller problem.
        Snake snake = middleSnake(aLow, aHigh, bLow, bHigh);
        compare(aLow, snake.x, bLow, snake.y);
        for (long i = snake.x; i < snake.u; ++i) same(i);
        compare(snake.u, aHigh, snake.v, bHigh);
    }
    for (long i = aHigh; i < aHigh + suffix; ++i) same(i);
}

// Runs the shortest paths from both corners at once, diagonal k holding
// x - y = k (the backward one in reversed coordinates), until they overlap.
Snake Differ::middleSnake(long aLow, long aHigh, long bLow, long bHigh) {
    const long n = aHigh - aLow, m = bHigh - bLow, delta = n - m;
    const bool odd = (delta & 1) != 0;
    const long offset = n + m + 1;
    long *forward = forward_.data() + offset;
    long *backward = backward_.data() + offset;
    forward[1] = 0;
    backward[1] = 0;
    for (long d = 0; d <= (n + m + 1) / 2; ++d) {
        for (long k = -d; k <= d; k += 2) {
            long x = k == -d || (k != d && forward[k - 1] < forward[k + 1]) ? forward[k + 1] : forward[k - 1] + 1;
            long y = x - k, startX = x, startY = y;
            while (x < n && y < m && equal(aLow + x, bLow + y)) ++x, ++y;
            forward[k] = x;
            long mirrored = delta - k;
            if (odd && mirrored >= -(d - 1) && mirrored <= d - 1 && x + backward[mirrored] >= n)
                return {aLow + startX, bLow + startY, aLow + x, bLow + y};
        }
        for (long k = -d; k <= d; k += 2) {
            long x = k == -d || (k != d && backward[k - 1] < backward[k + 1]) ? backward[k + 1] : backward[k - 1] + 1;
            long y = x - k, startX = x, startY = y;
            while (x < n && y < m && equal(aHigh - 1 - x, bHigh - 1 - y)) ++x, ++y;
            backward[k] = x;
            long mirrored = delta - k;
            if (!odd && mirrored >= -d && mirrored <= d && x + forward[mirrored] >= n)
                return {aHigh - x, bHigh - y, aHigh - startX, bHigh - startY};
        }
    }
    return {aLow, bLow, aLow, bLow};  // not reached: the paths always meet
}

}  // namespace

std::vector<DiffLine> diffLines(const std::vector<std::string> &first, const std::vector<std::string> &second) {
    return Differ(first, second).run();
}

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
