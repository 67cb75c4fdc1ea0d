// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// How many workers a batch runs at once by default: no more than the
// machine's processors, and no more of the batch's largest scenes than fit
// into the memory available now, from the measured peak of a worker.
#ifndef VACUIZE_SCENEFILE_BATCH_MEMORY_H
#define VACUIZE_SCENEFILE_BATCH_MEMORY_H

#include <cstdint>
#include <string>
#include <vector>

// A worker's peak memory: a fixed part (the program, the module) and a
// part for each loaded object, as measured (see the README).
constexpr uint64_t workerBaseBytes = 48ull << 20;
constexpr uint64_t workerBytesPerObject = 3100;

uint64_t workerPeakBytes(uint64_t objects);

// The loaded objects a scene file declares, counted from its lines without
// reading them as a scene; 0 when it cannot be read.
uint64_t declaredObjects(const std::string &scenePath);

// The workers that fit: the largest scenes one by one until the next would
// not fit into available bytes (at least one), at most processors. An
// available of 0 (unknown) limits by processors alone.
unsigned jobsWithinMemory(std::vector<uint64_t> objectCounts, uint64_t available, unsigned processors);

#endif
