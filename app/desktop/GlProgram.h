// The small GL chores every pass of the desktop renderer shares: building a shader program
// from its two stages, and refilling a stream buffer each frame. Need a current GL context.
#pragma once

#include <cstddef>

namespace fairground::desktop {

// Compiles and links; throws std::runtime_error with the driver's log, prefixed by `what`.
unsigned LinkProgram(const char* vertexSource, const char* fragmentSource,
                     const char* what = "shader");

// Grows a stream buffer to fit and fills it; orphaning first lets the driver keep drawing the
// previous frame from the old storage. Leaves `vbo` bound to GL_ARRAY_BUFFER.
void StreamBuffer(unsigned vbo, std::size_t bytes, const void* data, std::size_t& capacity);

}  // namespace fairground::desktop
