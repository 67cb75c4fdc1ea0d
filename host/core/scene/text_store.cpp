// Part of the stand-in host's scene/: the in-memory scene and the texts its services hand out.
#include "scene/text_store.h"

#include <cstring>
#include <stdexcept>

namespace {

// Eight bytes a step: a tag or a path is hashed in a few dozen instructions.
uint64_t hashOf(std::string_view text) {
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, text.data() + at, text.size() - at);
    hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 29);
}

size_t lengthBytes(size_t size) {
    size_t bytes = 1;
    while (size >>= 7) ++bytes;
    return bytes;
}

}  // namespace

TextStore::TextStore() { append(std::string_view()); }  // noText reads as ""

TextRef TextStore::keep(std::string_view text) {
    if (text.empty()) return noText;
    if (2 * (kept_ + 1) > slots_.size()) grow();
    size_t mask = slots_.size() - 1;
    for (size_t slot = hashOf(text) & mask;; slot = (slot + 1) & mask) {
        if (slots_[slot] == emptySlot) {
            slots_[slot] = append(text);
            ++kept_;
            return slots_[slot];
        }
        if (this->text(slots_[slot]) == text) return slots_[slot];
    }
}

void TextStore::grow() {
    std::vector<TextRef> previous = std::move(slots_);
    slots_.assign(previous.empty() ? 16 : 2 * previous.size(), emptySlot);
    size_t mask = slots_.size() - 1;
    for (TextRef ref : previous) {
        if (ref == emptySlot) continue;
        size_t slot = hashOf(text(ref)) & mask;
        while (slots_[slot] != emptySlot) slot = (slot + 1) & mask;
        slots_[slot] = ref;
    }
}

TextRef TextStore::append(std::string_view text) {
    size_t size = text.size();
    TextRef ref = 0;
    unsigned char *at = room(lengthBytes(size) + size + 1, &ref);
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
    used_ = size - (places - 1) * chunkSize;
    return owned_.back().get();
}
