// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// The pictures the toolkits keep beside their panels and forms: who takes
// them, named moments of the run, and how far the handing over has got.
#ifndef STANDIN_PICTURE_BOOK_H
#define STANDIN_PICTURE_BOOK_H

#include <cstddef>
#include <string>
#include <vector>

#include "pictures/picture.h"
#include "pictures/picture_observer.h"

// A picture kept from a named moment of the run.
struct PictureMoment {
    int activation = 0;
    std::string name;
    Picture picture;
};

struct PictureBook {
    // Who takes the pictures; null: panels and forms paint nothing.
    PictureObserver *observer = nullptr;
    std::vector<PictureMoment> moments;
    // How many panels, forms and moments have had their pictures written.
    std::size_t panelsWritten = 0, formsWritten = 0, momentsWritten = 0;
};

#endif
