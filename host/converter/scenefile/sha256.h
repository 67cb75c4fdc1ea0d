// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// SHA-256 of a stream of bytes, so that a written file can be told from
// any other later: the output pair's journal records its files' digests.
#ifndef STANDIN_SCENEFILE_SHA256_H
#define STANDIN_SCENEFILE_SHA256_H

#include <cstddef>
#include <cstdint>
#include <string>

// Blocks go through the processor's SHA instructions where it has them (on
// x86, checked once), else through the portable rounds; both give the same
// digest. portableOnly takes the portable rounds always, so that they are
// tested on any machine.
class Sha256 {
public:
    explicit Sha256(bool portableOnly = false);
    void add(const char *data, size_t size);
    // The digest as 64 lower-case hex digits; ends the stream.
    std::string hexDigest();

private:
    void blocks(const unsigned char *data, size_t count);
    bool accelerated_;
    uint32_t state_[8];
    unsigned char pending_[64];
    size_t pendingSize_ = 0;
    uint64_t total_ = 0;
};

// The digest of a whole file; empty, with why in *error, when it cannot be read.
std::string fileSha256(const std::string &path, uint64_t *size, std::string *error);

#endif
