// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// Messages are UTF-8, as the paths they name. To a pipe or a file they go as
// those bytes; a Windows console shows them right only through its wide
// call, which the standard streams are then made to use.
#ifndef STANDIN_PLATFORM_CONSOLE_TEXT_H
#define STANDIN_PLATFORM_CONSOLE_TEXT_H

// From now on std::cout and std::cerr show UTF-8 text right on a Windows
// console; nothing to do elsewhere.
void printUtf8OnConsoles();

#endif
