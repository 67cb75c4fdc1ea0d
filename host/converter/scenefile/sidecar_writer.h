// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The sidecar OUT.lws.vacuize.json: the "OriginalItem" tags the run wrote,
// since no scene keyword for item tags is known. Per tagged item: the file's
// item ID, the item's name in the converted scene, the original object file
// and whether it had geometry.
#ifndef STANDIN_SCENEFILE_SIDECAR_WRITER_H
#define STANDIN_SCENEFILE_SIDECAR_WRITER_H

#include <ostream>
#include <string>

#include "scene/scene.h"
#include "scenefile/scene_file.h"
#include "scenefile/scene_loading.h"
#include "scenefile/scene_writer.h"

struct SidecarSource;
struct SceneDigest;

// The sidecar's file name for a scene written to scenePath.
std::string sidecarPath(const std::string &scenePath);

// Written item by item into stream as it goes, with no document tree and
// never the whole text in memory. A name
// or file that is valid UTF-8 is a JSON string under "name" or
// "originalFile"; one that is not is written, byte for byte and losslessly,
// as lower-case hex digits (two a byte) under "nameBytes" or
// "originalFileBytes" instead. With a source, its line comes first
// (sidecar_source.h); given the converted lines, the record of what a
// restore puts back follows the items (restore_record.h), with the digest
// of the converted scene as written, or else as the lines give it.
void writeSidecar(std::ostream &stream, const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                  const SidecarSource *source = nullptr, const ConvertedLines *lines = nullptr,
                  const SceneDigest *written = nullptr);

// The same text as a string.
std::string sidecarText(const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                        const SidecarSource *source = nullptr, const ConvertedLines *lines = nullptr);

#endif
