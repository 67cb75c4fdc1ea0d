// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// --shard K/N: the K-th of N stable shares of a batch's inputs, so that N
// machines given the same list convert each scene exactly once. A scene's
// share follows from its path as given, not from its place in the list.
#ifndef VACUIZE_SCENEFILE_SCENE_SHARD_H
#define VACUIZE_SCENEFILE_SCENE_SHARD_H

#include <string>
#include <vector>

struct Shard {
    unsigned index = 1;  // K, from 1
    unsigned count = 1;  // N
};

// Reads "K/N" with 1 <= K <= N <= 100000; false with *problem set otherwise.
bool parseShard(const std::string &text, Shard *shard, std::string *problem);

bool inShard(const std::string &scenePath, const Shard &shard);

// Keeps only the scenes of the share "K/N" (none given: all); says what is
// wrong with the text, or "".
std::string keepShard(const std::string &text, std::vector<std::string> *scenes);

#endif
