// Part of the stand-in host's scene/: the in-memory scene and the texts its services hand out.
// Storage that moves at every change, as a host's may: what the scene
// services hand out (a returned text, the selection list) lives in one block
// until the next change, which puts it in another one and kills the old.
// Under AddressSanitizer each change takes a fresh block and frees the old
// one, so that a plug-in that keeps a pointer across a change reads freed
// memory however long it keeps it. Elsewhere two blocks take turns, so that
// a change costs no heap call: a kept pointer then reads the old block as
// it was killed (for texts, overwritten) until the turn after.
#ifndef STANDIN_MOVING_BLOCK_H
#define STANDIN_MOVING_BLOCK_H

#include <algorithm>
#include <cstddef>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define STANDIN_FRESH_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STANDIN_FRESH_BLOCKS 1
#endif
#endif

template <class T>
class MovingBlock {
public:
    MovingBlock() = default;
    MovingBlock(const MovingBlock &) = delete;
    MovingBlock &operator=(const MovingBlock &) = delete;

    // A block of at least capacity elements that is not the one in use; the
    // one in use stays as it is until take().
    T *fresh(std::size_t capacity) {
        next_ = current_ == 0 ? 1 : 0;
#ifndef STANDIN_FRESH_BLOCKS
        if (capacities_[next_] >= capacity) return blocks_[next_].get();
#endif
        blocks_[next_].reset();  // first, so that the heap may give its room back
        blocks_[next_].reset(new T[capacity]);
        capacities_[next_] = capacity;
        return blocks_[next_].get();
    }

    // Makes the fresh block the one in use and kills the old one: its first
    // `used` elements are overwritten with `dead`, then it is freed or kept
    // for the next turn.
    void take(std::size_t used, const T &dead) {
        kill(used, dead);
        current_ = next_;
    }

    // Kills the block in use, as take() does, and leaves none in use.
    void retire(std::size_t used, const T &dead) {
        kill(used, dead);
        current_ = -1;
    }

    T *inUse() const { return current_ < 0 ? nullptr : blocks_[current_].get(); }
    std::size_t capacity() const { return current_ < 0 ? 0 : capacities_[current_]; }

private:
    void kill(std::size_t used, const T &dead) {
        if (current_ < 0) return;
        std::fill(blocks_[current_].get(), blocks_[current_].get() + used, dead);
#ifdef STANDIN_FRESH_BLOCKS
        blocks_[current_].reset();
        capacities_[current_] = 0;
#endif
    }

    std::unique_ptr<T[]> blocks_[2];
    std::size_t capacities_[2] = {0, 0};
    int current_ = -1;  // the block in use, -1 for none
    int next_ = 0;      // the block fresh() gave last
};

#endif
