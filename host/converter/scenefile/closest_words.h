// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// The words nearest to a mistyped one, for "did you mean" answers: a
// mistyped option and an item name that the scene does not have.
#ifndef VACUIZE_SCENEFILE_CLOSEST_WORDS_H
#define VACUIZE_SCENEFILE_CLOSEST_WORDS_H

#include <cstddef>
#include <string>
#include <vector>

// Edits (a letter added, removed or changed, ASCII case ignored) from one
// word to the other.
size_t editDistance(const std::string &from, const std::string &to);

// At most `count` distinct candidates nearest to word, nearest first (ties
// in the candidates' order), each at most maxDistance edits away.
std::vector<std::string> closestWords(const std::string &word, const std::vector<std::string> &candidates,
                                      size_t count, size_t maxDistance);

#endif
