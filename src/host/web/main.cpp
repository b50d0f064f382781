// The browser program: the machine on the page's canvas, run again whenever the learner asks.
#include <exception>
#include <memory>
#include <string>

#include "display/machine.h"
#include "host/web/web_host.h"
#include "shell/program.h"

int main() {
  for (;;) {
    std::string error;
    {
      // Every run is a fresh program. The machine is far larger than a stack should hold.
      auto host = std::make_unique<aromatics::WebHost>();
      auto machine = std::make_unique<aromatics::Machine>(*host);
      try {
        aromatics::RunProgram(*machine);
      } catch (const std::exception& e) {
        // A fault of the program itself (a state its own flow never reaches): say so and stop.
        error = std::string("program error: ") + e.what();
      }
    }
    aromatics::WebHost::ShowEndedAndAwaitStart(error);
  }
}
