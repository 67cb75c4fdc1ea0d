// Part of the host core's pictures/: pixels, text and PNG files for what the panels show.
#include "pictures/picture_folder.h"

#include "pictures/png_writer.h"

void PictureFolder::picture(const std::string &fileName, const Picture &picture) {
    std::string path = folder_.empty() ? fileName : folder_ + "/" + fileName;
    if (!writePng(path, picture)) throw PictureWriteError("cannot write the picture " + path);
}
