// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/sha256.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/regular_file.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
// Computes SHA-256 over bytes that arrive in pieces of any size. Input is cut into 64-byte blocks,
// with a partial block held back until later bytes fill it, and each block is folded into eight
// state words by either the portable rounds or the x86 SHA instructions. Both keep the state in
// the same layout between calls, so the choice made at construction does not affect buffering or
// padding. Finishing sends the padding through the same path as data, and the file digest feeds a
// stream in chunks.
#define SHA256_WITH_INSTRUCTIONS 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define SHA256_WITH_INSTRUCTIONS 0
#endif

namespace {

const uint32_t roundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// bits must be from 1 to 31: with 0 the left shift would be by 32, which is undefined for a 32-bit
// value.
uint32_t rotated(uint32_t value, int bits) { return (value >> bits) | (value << (32 - bits)); }

void portableBlock(uint32_t *state, const unsigned char *data) {
    uint32_t w[64];
    // Words are read big-endian whatever the machine's order: bytes 61 62 63 80 give 0x61626380.
    for (int i = 0; i < 16; ++i) {
        w[i] = static_cast<uint32_t>(data[4 * i]) << 24 | static_cast<uint32_t>(data[4 * i + 1]) << 16 |
               static_cast<uint32_t>(data[4 * i + 2]) << 8 | data[4 * i + 3];
    }
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = rotated(w[i - 15], 7) ^ rotated(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotated(w[i - 2], 17) ^ rotated(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t t1 = h + (rotated(e, 6) ^ rotated(e, 11) ^ rotated(e, 25)) + ((e & f) ^ (~e & g)) + roundConstants[i] + w[i];
        uint32_t t2 = (rotated(a, 2) ^ rotated(a, 13) ^ rotated(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The variables move from the last to the first so that each takes its neighbour's old
        // value; e has to use d before d is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

#if SHA256_WITH_INSTRUCTIONS
// The SHA extensions need SSSE3 and SSE4.1 beside them.
bool processorHasSha() {
    // Leaf 1 reports SSSE3 and SSE4.1 in ecx; leaf 7, subleaf 0, reports the SHA extensions in bit
    // 29 of ebx.
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1)) return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 29));
}

// Two rounds per instruction on the state held as ABEF and CDGH; the message
// schedule four words at a time.
__attribute__((target("sha,ssse3,sse4.1"))) void instructionBlocks(uint32_t *state, const unsigned char *data,
                                                                 size_t count) {
    // Reverses the bytes within each 32-bit lane, which turns the big-endian message words into
    // native ones.
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // Vector names list their lanes from the highest to the lowest, so state[0], which is a, lies
    // in the lowest lane of dcba. The shuffles below regroup the words into the ABEF and CDGH
    // order the round instruction demands.
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i *>(state));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i *>(state + 4));
    __m128i cdab = _mm_shuffle_epi32(dcba, 0xb1);
    __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1b);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xf0);
    for (; count > 0; --count, data += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i w[16];
        for (int i = 0; i < 16; ++i) {
            if (i < 4) {
                w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 16 * i)), byteOrder);
            } else {
                // Makes four schedule words at once: msg1 joins the words 16 and 15 back, the
                // alignr picks those 7 back, and msg2 adds the terms from 2 back, including the
                // two that depend on words made in this same step.
                __m128i sum = _mm_add_epi32(_mm_sha256msg1_epu32(w[i - 4], w[i - 3]), _mm_alignr_epi8(w[i - 1], w[i - 2], 4));
                w[i] = _mm_sha256msg2_epu32(sum, w[i - 1]);
            }
            __m128i words = _mm_add_epi32(w[i], _mm_loadu_si128(reinterpret_cast<const __m128i *>(roundConstants + 4 * i)));
            // Each call does two rounds with the low two words and returns the new ABEF, while the
            // old ABEF serves as the new CDGH. The results therefore swap variables, and after the
            // second call, fed the high two words, both names are right again.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(words, 0x0e));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Undoes the regrouping, so state again holds a to h in order, as portableBlock and hexDigest
    // expect.
    __m128i feba = _mm_shuffle_epi32(abef, 0x1b);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xb1);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state), _mm_blend_epi16(feba, dchg, 0xf0));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}
#endif

bool useInstructions(bool portableOnly) {
#if SHA256_WITH_INSTRUCTIONS
    static const bool has = processorHasSha();
    return has && !portableOnly;
#else
    (void)portableOnly;
    return false;
#endif
}

}  // namespace

Sha256::Sha256(bool portableOnly)
    : accelerated_(useInstructions(portableOnly)),
      state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19},
      pending_{} {}

void Sha256::blocks(const unsigned char *data, size_t count) {
#if SHA256_WITH_INSTRUCTIONS
    if (accelerated_) {
        instructionBlocks(state_, data, count);
        return;
    }
#endif
    for (; count > 0; --count, data += 64) portableBlock(state_, data);
}

void Sha256::add(const char *data, size_t size) {
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(data);
    total_ += size;
    if (pendingSize_ > 0) {
        // With 60 bytes pending and 10 given, 4 complete the block, it is hashed, and the other 6
        // become the new pending bytes.
        size_t taken = std::min(size, 64 - pendingSize_);
        std::memcpy(pending_ + pendingSize_, bytes, taken);
        pendingSize_ += taken;
        bytes += taken;
        size -= taken;
        // Without this return the code below would set pendingSize_ to 0 and lose the bytes just
        // gathered.
        if (pendingSize_ < 64) return;
        blocks(pending_, 1);
        pendingSize_ = 0;
    }
    size_t whole = size / 64;
    if (whole > 0) blocks(bytes, whole);
    // Fewer than 64 bytes are left here, so pendingSize_ is always below 64 between calls.
    std::memcpy(pending_, bytes + 64 * whole, size - 64 * whole);
    pendingSize_ = size - 64 * whole;
}

std::string Sha256::hexDigest() {
    // Taken before the padding, because add counts padding bytes into total_ as well.
    uint64_t bits = total_ * 8;
    const char one = static_cast<char>(0x80), zero = 0;
    // Padding is 0x80, then zeros until 8 bytes of the block remain for the length. A 3-byte
    // message gets 52 zeros; with 60 bytes pending the zeros fill that block and run on into
    // another.
    add(&one, 1);
    while (pendingSize_ != 56) add(&zero, 1);
    char length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<char>(bits >> (56 - 8 * i));
    add(length, 8);
    char text[65];
    // Each call writes 8 digits and a terminator that the next call overwrites; the last one takes
    // the 65th byte.
    for (int i = 0; i < 8; ++i) std::snprintf(text + 8 * i, 9, "%08x", static_cast<unsigned>(state_[i]));
    return std::string(text, 64);
}

std::string fileSha256(const std::string &path, uint64_t *size, std::string *error) {
    RegularFile file;
    if (!file.open(path, error)) return "";
    Sha256 digest;
    std::vector<char> buffer(1 << 16);
    *size = 0;
    for (;;) {
        long long got = file.read(buffer.data(), buffer.size());
        if (got < 0) {
            *error = "cannot read " + path + ": " + file.lastError();
            return "";
        }
        // An empty file ends here at once with the digest of no bytes, so an empty string returned
        // always means failure.
        if (got == 0) return digest.hexDigest();
        digest.add(buffer.data(), static_cast<size_t>(got));
        *size += static_cast<uint64_t>(got);
    }
}
