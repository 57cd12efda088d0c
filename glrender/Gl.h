#pragma once

// The one place the drawing code gets its GL declarations from. Everything in
// glrender/ is written against what OpenGL 3.3 core and OpenGL ES 3.0 (WebGL2)
// share, so the desktop and the browser build draw with the same code.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
