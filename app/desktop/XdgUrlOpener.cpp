/*
 * Forks one child per accepted URL and keeps its pid in children_ until waitpid collects it, in
 * the non-blocking sweep that begins each Open or in the blocking WaitAll.
 */
#include "app/desktop/XdgUrlOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/log/Log.h"

namespace fairground::desktop {

XdgUrlOpener::~XdgUrlOpener() { ReapFinished(); }

bool XdgUrlOpener::Open(const std::string& url) {
  ReapFinished();
  if (!engine::IsOpenableUrl(url)) {
    engine::Log::Warning("url: refused to open '" + url + "'");
    return false;
  }
  // Everything the child needs is made before fork: after it only exec and _exit run.
  std::vector<char> program(program_.begin(), program_.end());
  program.push_back('\0');
  std::vector<char> argument(url.begin(), url.end());
  argument.push_back('\0');
  char* argv[] = {program.data(), argument.data(), nullptr};

  const pid_t pid = fork();
  if (pid < 0) {
    engine::Log::Error(std::string("url: cannot start ") + program_ + ": " + std::strerror(errno));
    return false;
  }
  if (pid == 0) {
    execvp(argv[0], argv);
    // Reached only if execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent; Open still returns true, and WaitAll leaves status 127 uncounted.
    _exit(127);
  }
  children_.push_back(pid);
  return true;
}

void XdgUrlOpener::ReapFinished() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // 0 means still running, so the pid stays; ECHILD means nothing is left to wait for, so it
    // goes.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

int XdgUrlOpener::WaitAll() {
  int succeeded = 0;
  for (pid_t pid : children_) {
    int status = 0;
    pid_t r;
    // A signal can interrupt the wait, so EINTR retries.
    do r = waitpid(pid, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
  }
  children_.clear();
  return succeeded;
}

}  // namespace fairground::desktop
