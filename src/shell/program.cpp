// The program: start-up, the main loop, restart and termination.
#include "shell/program.h"

#include <memory>

#include "exercise/exercise.h"
#include "flow/flow.h"
#include "opening/opening.h"
#include "shell/shell_internal.h"

namespace aromatics {

void StartUp(State& s, Machine& m) {
  (void)s;
  // 1. The text screen: 80 × 25, the whole screen scrolls, no guide line, colour 7.
  m.ConfigureConsole();
  // 2. Both graphics pages blank, all 400 lines shown; page 1 ends up active.
  m.SetScreen(screen::kMode640x400, 1, 0, screen::kShowNothing);
  m.ClearScreen(ClearMode::kTextAndGraphics);
  m.WritePort(0x68, 8);
  m.SetScreen(screen::kMode640x400, 1, 1, screen::kShowNothing);
  m.ClearScreen(ClearMode::kTextAndGraphics);
  m.WritePort(0x68, 8);
  // 3. The tables are declared with the fresh state: all numbers 0, all texts empty.
  // 4. From here on f·1 asks whether to quit.
  m.ArmQuitTrap(true);
  // A run starts at the opening: no course is under way yet.
  m.SetCourseInProgress(false);
  ScreenMeaning& meaning = m.EditMeaning();
  meaning = ScreenMeaning();
  meaning.scene = Scene::kOpening;
}

namespace {

// Keeps the trap routine bound to one run's state, and unbinds it whichever way the run ends.
class TrapBinding {
 public:
  TrapBinding(State& s, Machine& m) : m_(m) {
    m_.SetStepHook([&s, &m] { ConfirmQuit(s, m); });
  }
  ~TrapBinding() {
    m_.ArmQuitTrap(false);
    m_.SetStepHook(nullptr);
  }
  TrapBinding(const TrapBinding&) = delete;
  TrapBinding& operator=(const TrapBinding&) = delete;

 private:
  Machine& m_;
};

// Start-up steps 5..7: the opening, then problems for ever.
void OpeningAndProblems(State& s, Machine& m) {
  CaptureRingImages(s, m);
  OpeningAnimation(s, m);
  // The learner has left the title screen: from here a course is under way until the end.
  m.SetCourseInProgress(true);
  for (;;) {
    SelectProblem(s, m);
    DrawExerciseScreen(s, m);
    ExerciseKeyLoop(s, m);
  }
}

}  // namespace

int RunProgram(Machine& m) {
  return RunShell(m, OpeningAndProblems);
}

int RunShell(Machine& m, const std::function<void(State&, Machine&)>& routine) {
  for (;;) {
    // Every run starts from a fresh state: all variables and tables reset, read position at
    // the first title code. The machine's planes stay as they are; start-up clears them.
    auto s = std::make_unique<State>();
    TrapBinding binding(*s, m);
    try {
      StartUp(*s, m);
      routine(*s, m);
      return 0;  // a routine that ends ends the program, like the end of a program text
    } catch (const RestartRequest&) {
      continue;
    } catch (const TerminateRequest&) {
      return 0;
    }
  }
}

}  // namespace aromatics
