#pragma once

// Runs jobs 0..count-1, up to `jobs` at a time, each in a child process forked for it,
// and gathers their results. A result crosses back through a pipe as raw bytes, so it
// must be trivially copyable; a child that crashes or cannot write leaves its slot as
// Result{}. The game's output in a child goes to /dev/null: it is no part of a tool's.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <type_traits>
#include <vector>

template <class Result, class Work>
std::vector<Result> runForked(std::size_t count, int jobs, const char* tool, Work work) {
  static_assert(std::is_trivially_copyable_v<Result>, "results cross a pipe as bytes");
  std::vector<Result> results(count);
  struct Running {
    std::size_t index;
    int fd;
  };
  std::map<pid_t, Running> running;
  auto fail = [tool](const char* what) {
    std::fprintf(stderr, "%s: ", tool);
    std::perror(what);
    std::exit(1);
  };
  std::size_t next = 0;
  while (next < count || !running.empty()) {
    if (next < count && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (pipe(fds) != 0) fail("pipe");
      std::cout.flush();
      std::cerr.flush();
      const pid_t pid = fork();
      if (pid < 0) fail("fork");
      if (pid == 0) {
        close(fds[0]);
        if (FILE* devnull = std::fopen("/dev/null", "w")) {
          dup2(fileno(devnull), STDOUT_FILENO);
          dup2(fileno(devnull), STDERR_FILENO);
        }
        const Result r = work(next);
        const bool sent = write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        _exit(sent ? 0 : 1);
      }
      close(fds[1]);
      running[pid] = {next, fds[0]};
      ++next;
      continue;
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    auto it = running.find(pid);
    if (it == running.end()) continue;
    Result r;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        read(it->second.fd, &r, sizeof r) == static_cast<ssize_t>(sizeof r))
      results[it->second.index] = r;
    close(it->second.fd);
    running.erase(it);
  }
  return results;
}
