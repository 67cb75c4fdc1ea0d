// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Replacing output files only when all of them are written: each goes to a
// temporary file beside its place first, then all are renamed into place.
#ifndef STANDIN_SCENEFILE_OUTPUT_FILES_H
#define STANDIN_SCENEFILE_OUTPUT_FILES_H

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pairs of path and content, written byte for byte. Throws OutputError; the
// temporary files are removed then, and no file whose temporary failed is
// touched.
void replaceFiles(const std::vector<std::pair<std::string, std::string>> &files);

#endif
