// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
//
// Finding the recorded sections in a converted scene edited since. An item
// is found by the ID it was given where the file writes IDs; where IDs are
// implicit (LWSC 1-3), by its kind and name, and an object also by its
// place among the objects, checked against the objects that stood nearest.
#ifndef CONVERTER_RESTORE_SECTION_MATCHING_H
#define CONVERTER_RESTORE_SECTION_MATCHING_H

#include <string>
#include <vector>

#include "restore/restore_record_reader.h"
#include "scenefile/scene_file.h"

struct SectionMatch {
    enum class Kind { Found, Gone, Refused } kind = Kind::Gone;
    int item = -1;       // Found: the item of the scene
    std::string reason;  // Refused: why, as a sentence
};

// One per recorded section, in the record's order.
std::vector<SectionMatch> matchSections(const SceneFile &scene, const RestoreRecord &record);

#endif
