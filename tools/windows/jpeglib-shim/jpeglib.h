// JUCE includes jpeglib.h inside a namespace of its own and then names that namespace's boolean.
// On Windows libjpeg takes the system's boolean (rpcndr.h) instead of declaring its own, so the
// name is given to that namespace here.
#include_next <jpeglib.h>
typedef ::boolean boolean;
