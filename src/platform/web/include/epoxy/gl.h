#pragma once
// The GL renderer includes libepoxy's header on the desktop; in the browser WebGL 2 is GL ES 3.0.
#include <GLES3/gl3.h>
