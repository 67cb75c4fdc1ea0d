// Every message of the converter begins with the name of the program that
// the user called ("vacuize: ", or "standin convert: " for the old name).
#ifndef VACUIZE_SCENEFILE_MESSAGE_PREFIX_H
#define VACUIZE_SCENEFILE_MESSAGE_PREFIX_H

#include <string>

const std::string &messagePrefix();
void setMessagePrefix(const std::string &prefix);

#endif
