// Part of the stand-in host's scene/: the in-memory scene and the texts its services hand out.
// The scene's texts (names, files, tags, servers), each kept once: a big
// scene repeats its files and the names and tags made from them, so that an
// item holds 32-bit references and most of its texts cost it nothing.
// Texts are never freed; a rename keeps the old text in the store.
#ifndef STANDIN_TEXT_STORE_H
#define STANDIN_TEXT_STORE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// A text's place in its store; noText is no text at all, which reads as "".
using TextRef = uint32_t;
constexpr TextRef noText = 0;

class TextStore {
public:
    TextStore();
    TextStore(const TextStore &) = delete;
    TextStore &operator=(const TextStore &) = delete;

    // The reference of that text, stored the first time it is asked for.
    // Throws std::length_error when the store's 32-bit places run out.
    TextRef keep(std::string_view text);

    std::string_view text(TextRef ref) const {
        const unsigned char *at = place(ref);
        size_t size = 0;
        for (unsigned shift = 0;; shift += 7) {
            size |= size_t(*at & 0x7f) << shift;
            if (!(*at++ & 0x80)) break;
        }
        return std::string_view(reinterpret_cast<const char *>(at), size);
    }
    // The text with a terminator after it (an inner zero byte stays).
    const char *terminated(TextRef ref) const { return text(ref).data(); }

private:
    // Texts live in chunks that never move; a text longer than a chunk gets
    // a run of consecutive chunk places of its own, so that a reference is
    // its chunk place and offset.
    static constexpr unsigned chunkBits = 16;
    static constexpr size_t chunkSize = size_t(1) << chunkBits;

    const unsigned char *place(TextRef ref) const { return chunks_[ref >> chunkBits] + (ref & (chunkSize - 1)); }
    TextRef append(std::string_view text);
    unsigned char *room(size_t size, TextRef *ref);
    void grow();

    std::vector<unsigned char *> chunks_;  // a long text's later places point into its first one
    std::vector<std::unique_ptr<unsigned char[]>> owned_;
    size_t used_ = chunkSize;  // in the last chunk
    // Open addressing, at most three quarters full. A slot keeps the text's
    // hash beside its reference, so that a probe and a growth read no text
    // but those of equal hash.
    struct Slot {
        TextRef ref;
        uint32_t hash;
    };
    static constexpr TextRef emptySlot = UINT32_MAX;
    std::vector<Slot> slots_;
    size_t kept_ = 0;
};

#endif
