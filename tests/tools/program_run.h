#pragma once

// Runs a program of the build with arguments, no shell in between, for the tests of
// the tools: its exit code and standard output (standard error is dropped).

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

struct ProgramRun {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
};

inline ProgramRun runProgram(const std::string& path, const std::vector<std::string>& args) {
  ProgramRun run;
  int out[2];
  if (pipe(out) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    if (FILE* devnull = std::fopen("/dev/null", "w")) dup2(fileno(devnull), STDERR_FILENO);
    std::vector<std::string> copy = args;
    std::string program = path;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  std::array<char, 4096> buffer{};
  ssize_t n;
  while ((n = read(out[0], buffer.data(), buffer.size())) > 0)
    run.out.append(buffer.data(), static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}
