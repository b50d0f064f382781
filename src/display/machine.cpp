// The machine's frame: construction, step boundaries, the operation log, Restart and Terminate.
#include "display/machine.h"

#include <utility>

namespace aromatics {

Machine::Machine(Host& host) : host_(host), random_(0) {
  host_.ConnectScreen(*this);
}

bool Machine::Step() {
  if (!keyboard_.TrapRequested() || !step_hook_ || serving_trap_) return false;
  // While the hook runs the trap is held: a press meanwhile is served once, right after it.
  struct Held {
    bool& flag;
    explicit Held(bool& f) : flag(f) { flag = true; }
    ~Held() { flag = false; }
  } held(serving_trap_);
  while (keyboard_.TakeTrapRequest()) step_hook_();
  return true;
}

void Machine::Log(OperationRecord::Kind kind, std::array<int, 4> args) {
  if (op_log_) op_log_->push_back({kind, args});
}

void Machine::Pump() {
  if (!host_.PumpInput(keyboard_)) Terminate();
}

void Machine::Restart() {
  keyboard_.ArmTrap(false);
  keyboard_.TakeTrapRequest();
  random_.seed(0);
  throw RestartRequest{};
}

void Machine::Terminate() {
  keyboard_.ArmTrap(false);
  keyboard_.TakeTrapRequest();
  // The platform's default screen: 80 × 25, white text, cleared, both pages blank.
  text_colour_ = 7;
  ClearText();
  for (auto& page : pages_) page.fill(0);
  compositor_.AllPagesWritten();
  viewport_x1_ = viewport_y1_ = 0;
  viewport_x2_ = kScreenWidth - 1;
  viewport_y2_ = kScreenHeight - 1;
  active_page_ = 0;
  display_value_ = 1;
  // What happened to the last problem stays known; the screen shows nothing any more.
  ScreenMeaning& meaning = EditMeaning();
  ScreenMeaning ended;
  ended.scene = Scene::kEnded;
  ended.score = meaning.score;
  ended.problem = std::move(meaning.problem);
  ended.course_size = meaning.course_size;
  meaning = std::move(ended);
  PresentIfDue(true);
  throw TerminateRequest{};
}

}  // namespace aromatics
