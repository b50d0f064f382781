// The body of every host's main(): a fault of the program becomes one line and exit code 70,
// and a --help that cannot be written one line and exit code 1.
#include "host/common/guarded_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace aromatics {

std::string ProgramErrorMessage(const std::exception& fault) {
  return std::string("program error: ") + fault.what();
}

int WriteStandardOutput(const char* program, const std::string& text) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (written && !std::ferror(stdout)) return kExitEnded;
  std::fprintf(stderr, "%s: cannot write to the standard output: %s\n", program,
               std::strerror(errno));
  return kExitFailed;
}

int RunGuarded(const std::function<int()>& program, std::string& error) {
  try {
    return program();
  } catch (const std::exception& e) {
    error = ProgramErrorMessage(e);
    return kProgramErrorExitCode;
  }
}

}  // namespace aromatics
