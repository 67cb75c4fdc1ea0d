// Part of the stand-in host's pictures/: pixels, text and PNG files for what the panels show.
// Saves a picture as a PNG file.
#ifndef STANDIN_PNG_WRITER_H
#define STANDIN_PNG_WRITER_H

#include <string>

#include "pictures/picture.h"

// False when the file cannot be written.
bool writePng(const std::string &path, const Picture &picture);

#endif
