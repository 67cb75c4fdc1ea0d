// Part of the stand-in host's scene/: the in-memory scene and the texts its services hand out.
#include "scene/text_store.h"

#include <cstring>
#include <stdexcept>

namespace {

// Eight bytes a step, then a full mix, so that texts that differ in a few
// bytes anywhere (paths that share a folder) spread over the table.
uint32_t hashOf(std::string_view text) {
    // Seeding with the length keeps apart texts whose zero-padded tails are equal, such as "a" and
    // "a" followed by a zero byte.
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 29;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, text.data() + at, text.size() - at);
    hash ^= tail;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<uint32_t>(hash ^ (hash >> 33));
}

size_t lengthBytes(size_t size) {
    // Seven bits of the length go in a byte: 127 takes one byte, 128 takes two.
    size_t bytes = 1;
    while (size >>= 7) ++bytes;
    return bytes;
}

}  // namespace

// This has to be the first append: used_ starts at chunkSize, so room opens chunk 0 and gives out
// reference 0.
TextStore::TextStore() { append(std::string_view()); }  // noText reads as ""

TextRef TextStore::keep(std::string_view text) {
    if (text.empty()) return noText;
    // Growing before the probe leaves an empty slot to end the loop below; 16 slots hold 12 texts,
    // and the next call doubles them.
    if (4 * (kept_ + 1) > 3 * slots_.size()) grow();
    size_t mask = slots_.size() - 1;
    uint32_t hash = hashOf(text);
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot &slot = slots_[at];
        if (slot.ref == emptySlot) {
            // If append throws, the slot is still empty and the table unchanged.
            slot = {append(text), hash};
            ++kept_;
            return slot.ref;
        }
        if (slot.hash == hash && this->text(slot.ref) == text) return slot.ref;
    }
}

void TextStore::grow() {
    std::vector<Slot> previous = std::move(slots_);
    slots_.assign(previous.empty() ? 16 : 2 * previous.size(), Slot{emptySlot, 0});
    size_t mask = slots_.size() - 1;
    for (const Slot &slot : previous) {
        if (slot.ref == emptySlot) continue;
        // Kept texts are all different, so the stored hash alone places them again, with no
        // comparison.
        size_t at = slot.hash & mask;
        while (slots_[at].ref != emptySlot) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

TextRef TextStore::append(std::string_view text) {
    size_t size = text.size();
    TextRef ref = 0;
    unsigned char *at = room(lengthBytes(size) + size + 1, &ref);
    // Low bits go first, the top bit marking that more follow, as text() reads them: 300 becomes
    // 0xAC 0x02.
    for (; size >= 0x80; size >>= 7) *at++ = static_cast<unsigned char>(size | 0x80);
    *at++ = static_cast<unsigned char>(size);
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    at[text.size()] = 0;
    return ref;
}

unsigned char *TextStore::room(size_t size, TextRef *ref) {
    if (used_ + size <= chunkSize) {
        *ref = static_cast<TextRef>(((chunks_.size() - 1) << chunkBits) + used_);
        unsigned char *at = chunks_.back() + used_;
        used_ += size;
        return at;
    }
    size_t places = (size + chunkSize - 1) / chunkSize;
    if (chunks_.size() + places > (size_t(1) << (32 - chunkBits))) {
        throw std::length_error("the scene's texts exceed the 4 GiB it can hold");
    }
    owned_.emplace_back(new unsigned char[places * chunkSize]);
    *ref = static_cast<TextRef>(chunks_.size() << chunkBits);
    for (size_t k = 0; k < places; ++k) chunks_.push_back(owned_.back().get() + k * chunkSize);
    // Only the last place can have space left for later texts: 70000 bytes take two places and
    // leave used_ at 4464.
    used_ = size - (places - 1) * chunkSize;
    return owned_.back().get();
}
