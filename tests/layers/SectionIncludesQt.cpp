// Must not compile: a section's arithmetic is plain C++, for both faces.
#include <QString>
