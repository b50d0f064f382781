// The browser program: the machine on the page's canvas, run again whenever the learner asks.
#include <memory>
#include <string>

#include "display/machine.h"
#include "host/common/guarded_main.h"
#include "host/web/web_host.h"
#include "shell/program.h"

int main() {
  for (;;) {
    std::string error;
    {
      // Every run is a fresh program. The machine is far larger than a stack should hold.
      auto host = std::make_unique<aromatics::WebHost>();
      auto machine = std::make_unique<aromatics::Machine>(*host);
      // The learner's reduced-motion setting, now and as it changes: blinking text steady.
      machine->SetSteadyBlink(aromatics::WebHost::LessMotion());
      host->OnMotionSetting([&machine](bool less_motion) { machine->SetSteadyBlink(less_motion); });
      aromatics::RunGuarded([&] { return aromatics::RunProgram(*machine); }, error);
    }
    aromatics::WebHost::ShowEndedAndAwaitStart(error);
  }
}
