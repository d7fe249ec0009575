// Must not compile: the image layer reads and measures without Qt.
#include <QImage>
