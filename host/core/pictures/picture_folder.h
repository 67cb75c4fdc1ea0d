// Part of the host core's pictures/: pixels, text and PNG files for what the panels show.
// The pictures of a run as PNG files in a folder.
#ifndef STANDIN_PICTURE_FOLDER_H
#define STANDIN_PICTURE_FOLDER_H

#include <string>
#include <utility>

#include "pictures/picture_observer.h"

class PictureFolder : public PictureObserver {
public:
    // An empty folder is the current one.
    explicit PictureFolder(std::string folder) : folder_(std::move(folder)) {}
    void picture(const std::string &fileName, const Picture &picture) override;

private:
    std::string folder_;
};

#endif
