// Part of the host core's pictures/: pixels, text and PNG files for what the panels show.
// Who takes the pictures of a run's panels and forms. The toolkits paint
// only while one is attached: a run that nobody watches paints no pixel.
#ifndef STANDIN_PICTURE_OBSERVER_H
#define STANDIN_PICTURE_OBSERVER_H

#include <stdexcept>
#include <string>

#include "pictures/picture.h"

// A picture that cannot be kept: the output's fault, not the plug-in's.
class PictureWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PictureObserver {
public:
    virtual ~PictureObserver() = default;
    // The picture under its file name ("scene-1-panel1-about.png"); throws
    // PictureWriteError when it cannot keep it.
    virtual void picture(const std::string &fileName, const Picture &picture) = 0;
};

#endif
