// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Large generated scenes for the benchmarks and tests: LWSC 5, many objects
// that all load one object file, flat (every object at the top), a chain
// (each object the child of the one before) or nested, as scenes Layout
// saves are: chains and trees of objects with motion channels and keys,
// bones with their own lines, plug-in blocks, mesh-only blocks, lights and
// cameras.
#ifndef STANDIN_SCENEFILE_SCENE_GENERATOR_H
#define STANDIN_SCENEFILE_SCENE_GENERATOR_H

#include <string>

enum class GeneratedShape { Flat, Chain, Nested };

std::string generatedSceneText(size_t objects, GeneratedShape shape, const std::string &objectPath);

#endif
