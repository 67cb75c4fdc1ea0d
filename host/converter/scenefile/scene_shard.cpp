// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/scene_shard.h"

#include "scenefile/sha256.h"

namespace {

const unsigned mostShards = 100000;

bool readNumber(const std::string &text, unsigned *number) {
    // Six digits are enough for mostShards and too few to overflow the sum. Leading zeros count
    // towards them: "007" reads as 7, "0000001" fails.
    if (text.empty() || text.size() > 6) return false;
    unsigned value = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') return false;
        value = value * 10 + static_cast<unsigned>(digit - '0');
    }
    *number = value;
    return true;
}

}  // namespace

bool parseShard(const std::string &text, Shard *shard, std::string *problem) {
    size_t slash = text.find('/');
    // Filled in first, so that *shard keeps its old value when the text is refused.
    Shard read;
    // The order matters: without a slash, the first test stops the chain before substr is given
    // npos. In "1/2/3" the count would be "2/3", which readNumber refuses.
    bool good = slash != std::string::npos && readNumber(text.substr(0, slash), &read.index) &&
                readNumber(text.substr(slash + 1), &read.count) && read.count >= 1 && read.count <= mostShards &&
                read.index >= 1 && read.index <= read.count;
    if (!good) {
        *problem = "--shard " + text + ": give K/N, with N from 1 to " + std::to_string(mostShards) +
                   " and K from 1 to N";
        return false;
    }
    *shard = read;
    return true;
}

bool inShard(const std::string &scenePath, const Shard &shard) {
    Sha256 digest;
    digest.add(scenePath.data(), scenePath.size());
    // Twelve hex digits are 48 bits, which stoull can always hold.
    unsigned long long head = std::stoull(digest.hexDigest().substr(0, 12), nullptr, 16);
    // Remainders start at 0 and shares at 1: with count 4, remainder 2 belongs to share 3. A count
    // of 0 would divide by zero; parseShard refuses it.
    return head % shard.count == shard.index - 1;
}

std::string keepShard(const std::string &text, std::vector<std::string> *scenes) {
    if (text.empty()) return "";
    Shard shard;
    std::string problem;
    if (!parseShard(text, &shard, &problem)) return problem;
    std::vector<std::string> kept;
    for (const std::string &scene : *scenes) {
        // Order is kept, and a path listed twice lands in the same share both times.
        if (inShard(scene, shard)) kept.push_back(scene);
    }
    *scenes = kept;
    return "";
}
