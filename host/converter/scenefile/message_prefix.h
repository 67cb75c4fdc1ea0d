// Every message of the converter begins with the name of the program that
// the user called ("vacuize: ", or "standin convert: " for the old name).
#ifndef VACUIZE_SCENEFILE_MESSAGE_PREFIX_H
#define VACUIZE_SCENEFILE_MESSAGE_PREFIX_H

#include <string>

const std::string &messagePrefix();
void setMessagePrefix(const std::string &prefix);

// The line for a scene whose work ran out of the memory this process may
// have (an address-space limit, a 32-bit build): "PREFIX SCENE: out of
// memory: DOING it needs more memory than this process may have", then the
// end given, and a newline.
std::string outOfMemoryLine(const std::string &scenePath, const std::string &doing, const std::string &end = "");

#endif
