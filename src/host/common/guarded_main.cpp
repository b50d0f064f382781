// The body of every host's main(): a fault of the program becomes one line and exit code 70.
#include "host/common/guarded_main.h"

namespace aromatics {

std::string ProgramErrorMessage(const std::exception& fault) {
  return std::string("program error: ") + fault.what();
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
