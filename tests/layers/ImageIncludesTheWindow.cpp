// Must not compile: measuring from images is plain C++ below the faces, so
// that orvel-cli measures with no display and the window only shows.
#include "ui/ImageWindow.h"
