// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
//
// Up to LWSC 3 an object's ID is its place among the objects, and a bone's
// holds its object's place; an object added or deleted since the conversion
// moves the objects after it. Lines put back, and the context they are
// found by, name items as the converted scene numbered them: these are
// written anew with the places the objects have now.
#ifndef CONVERTER_RESTORE_IMPLICIT_IDS_H
#define CONVERTER_RESTORE_IMPLICIT_IDS_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Object places as they were, to the places they have now.
using PlaceMap = std::unordered_map<uint32_t, uint32_t>;

// Adds the places of the objects that places lacks, as far as the names in
// order tell them (recorded: the objects' names as the conversion left
// them; now: as they stand): a name once in each is that object; else,
// between two objects whose places are known, the k-th object of a name is
// the k-th of that name now, when the name occurs as often in both. Where
// that cannot tell, the object stays out.
void placeByNames(const std::vector<std::string> &recorded, const std::vector<std::string> &now, PlaceMap &places);

// Each line of text (endings kept) whose ParentItem, TargetItem, GoalObject
// or ParentObject names a moved object or one of its bones, written with the
// new number; every other line, and every line of a file that writes its
// IDs (version 4 on), as it is.
std::string renumbered(const std::string &text, int sceneVersion, const PlaceMap &places);

// Where objects have moved (added, deleted or reordered since), the first
// line of text that names one of the recorded objects (of recorded; now
// stand in the scene) whose place now is not known, with its bones; "" when
// none does, or nothing moved: such a line cannot be renumbered.
std::string unplacedReference(const std::string &text, int sceneVersion, const PlaceMap &places, size_t recorded,
                              size_t now);

#endif
