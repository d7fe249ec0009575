// Must not compile: the window's card session is plain C++, tested without Qt.
#include <QObject>
