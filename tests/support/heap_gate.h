// Decides the plug-in's heap requests while it lives (through the gate in
// common/memory.h): a rule sees each request's number, counted from 1, and
// its size, and says whether it is served.
#ifndef VACUIZE_TESTS_HEAP_GATE_H
#define VACUIZE_TESTS_HEAP_GATE_H

#include <cstddef>
#include <functional>
#include <vector>

#include "common/memory.h"

class HeapGate {
public:
    using Rule = std::function<bool(long number, size_t size)>;

    explicit HeapGate(Rule rule) : rule_(std::move(rule)) {
        active() = this;
        setAllocationGate(decide);
    }
    ~HeapGate() {
        setAllocationGate(nullptr);
        active() = nullptr;
    }
    HeapGate(const HeapGate &) = delete;
    HeapGate &operator=(const HeapGate &) = delete;

    static Rule failingRequest(long failing) {
        return [failing](long number, size_t) { return number != failing; };
    }

    long requests() const { return static_cast<long>(sizes_.size()); }
    const std::vector<size_t> &sizes() const { return sizes_; }
    long refused() const { return refused_; }

private:
    static HeapGate *&active() {
        static HeapGate *gate = nullptr;
        return gate;
    }
    static bool decide(size_t size) {
        HeapGate &gate = *active();
        gate.sizes_.push_back(size);
        bool served = gate.rule_(gate.requests(), size);
        if (!served) ++gate.refused_;
        return served;
    }

    Rule rule_;
    std::vector<size_t> sizes_;
    long refused_ = 0;
};

#endif
