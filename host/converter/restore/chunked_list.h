// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
//
// A list that grows by whole chunks of fixed size and never moves what it
// holds: a record of millions of entries is written into memory once, not
// copied at every doubling, and never held twice over while it grows.
#ifndef CONVERTER_RESTORE_CHUNKED_LIST_H
#define CONVERTER_RESTORE_CHUNKED_LIST_H

#include <cstddef>
#include <vector>

template <class T>
class ChunkedList {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T &operator[](size_t index) { return chunks_[index >> shift][index & mask]; }
    const T &operator[](size_t index) const { return chunks_[index >> shift][index & mask]; }
    T &back() { return (*this)[size_ - 1]; }

    void push_back(T value) {
        if ((size_ >> shift) == chunks_.size()) {
            chunks_.emplace_back();
            chunks_.back().reserve(size_t{1} << shift);
        }
        chunks_.back().push_back(std::move(value));
        ++size_;
    }
    // Keeps the first `count` entries.
    void truncate(size_t count) {
        while (size_ > count) {
            chunks_.back().pop_back();
            if (chunks_.back().empty()) chunks_.pop_back();
            --size_;
        }
    }
    void clear() {
        chunks_.clear();
        size_ = 0;
    }

private:
    static constexpr unsigned shift = 14;
    static constexpr size_t mask = (size_t{1} << shift) - 1;
    std::vector<std::vector<T>> chunks_;  // each reserved whole: it never moves
    size_t size_ = 0;
};

#endif
