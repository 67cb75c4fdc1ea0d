// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/closest_words.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Ranks candidate words by their edit distance to a given word: closestWords measures each
// distinct candidate with editDistance, drops those too far away and sorts the rest. Only ASCII
// letters are folded, so the bytes of UTF-8 characters are compared as they are.
char lowered(char character) { return character >= 'A' && character <= 'Z' ? static_cast<char>(character + 32) : character; }

}  // namespace

size_t editDistance(const std::string &from, const std::string &to) {
    std::vector<size_t> row(to.size() + 1);
    for (size_t j = 0; j <= to.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= from.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= to.size(); ++j) {
            size_t above = row[j];
            size_t change = diagonal + (lowered(from[i - 1]) == lowered(to[j - 1]) ? 0 : 1);
            // One row is enough: row[j] still holds the previous row's value, row[j - 1] already
            // this row's, and diagonal the one that row[j - 1] had before it was overwritten.
            row[j] = std::min({change, above + 1, row[j - 1] + 1});
            diagonal = above;
        }
    }
    return row[to.size()];
}

std::vector<std::string> closestWords(const std::string &word, const std::vector<std::string> &candidates,
                                      size_t count, size_t maxDistance) {
    std::vector<std::pair<size_t, size_t>> ranked;  // distance, candidate
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // Only exact repeats are skipped: "Cube" and "cube" both stay, with equal distances.
        if (!seen.insert(candidates[i]).second) continue;
        size_t distance = editDistance(word, candidates[i]);
        if (distance <= maxDistance) ranked.emplace_back(distance, i);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<std::string> words;
    for (size_t k = 0; k < ranked.size() && k < count; ++k) words.push_back(candidates[ranked[k].second]);
    return words;
}
