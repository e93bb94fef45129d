/*
 * Builds shader programs and refills per-frame buffers for the render passes. A failed compile or
 * link reads the driver's log first, then deletes the GL object, then throws through Fail.
 */
#include "app/desktop/GlProgram.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <stdexcept>
#include <string>

namespace fairground::desktop {

namespace {

[[noreturn]] void Fail(const char* what, const char* stage, const char* log) {
  std::string message(what);
  message.append(stage).append(": ").append(log);
  throw std::runtime_error(message);
}

unsigned Compile(GLenum type, const char* source, const char* what) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  char log[1024];
  glGetShaderInfoLog(s, sizeof log, nullptr, log);
  glDeleteShader(s);
  Fail(what, "", log);
}

}  // namespace

unsigned LinkProgram(const char* vertex, const char* fragment, const char* what) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
  } catch (...) {
    // The vertex shader has no owner yet, so it is deleted here before the error goes on.
    glDeleteShader(vs);
    throw;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion and go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  char log[1024];
  glGetProgramInfoLog(p, sizeof log, nullptr, log);
  glDeleteProgram(p);
  Fail(what, " link", log);
}

void StreamBuffer(unsigned vbo, std::size_t bytes, const void* data, std::size_t& capacity) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // Half as much again is spare: 1000 bytes into an empty buffer reserve 1500, so small growth
  // keeps the same size.
  if (bytes > capacity) capacity = bytes + bytes / 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace fairground::desktop
