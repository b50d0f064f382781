// The headless host: virtual clock, the script runner and screen shots.
#include "host/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "host/headless/meaning_dump.h"
#include "host/headless/png_io.h"
#include "host/headless/text_dump.h"

namespace aromatics {
namespace {

constexpr int64_t kSecondsPerDay = 24 * 3600;
constexpr int64_t kMicrosPerSecond = 1'000'000;

int64_t SecondsOf(WallClock c) {
  return c.hours * 3600 + c.minutes * 60 + c.seconds;
}

std::string TimeText(int64_t micros) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld.%06lld s", static_cast<long long>(micros / kMicrosPerSecond),
                static_cast<long long>(micros % kMicrosPerSecond));
  return buf;
}

}  // namespace

std::string ScriptExhausted::Describe() const {
  if (cause == Cause::kScriptDone) {
    return "script exhausted: the program still waits for a key at virtual time " +
           TimeText(at_micros);
  }
  return "no progress: the program ran on without reaching the script's next step, stopped at "
         "virtual time " +
         TimeText(at_micros);
}

void HeadlessHost::SetScript(std::vector<ScriptAction> script) {
  script_.assign(std::make_move_iterator(script.begin()), std::make_move_iterator(script.end()));
}

void HeadlessHost::SetWallClockStart(WallClock start) {
  wall_start_seconds_ = ((SecondsOf(start) % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
  wall_set_at_ = now_;
}

size_t HeadlessHost::StepsLeft() const {
  size_t left = advance_target_ >= 0 ? 1 : 0;
  for (const ScriptAction& a : script_) left += a.tap_tail ? 0 : 1;
  return left;
}

const Shot* HeadlessHost::FindShot(const std::string& name) const {
  for (const Shot& s : shots_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const ScreenView& HeadlessHost::RequireScreen() const {
  if (screen_ == nullptr) throw std::logic_error("HeadlessHost: no machine runs on it");
  return *screen_;
}

void HeadlessHost::NoteProgress() {
  last_progress_ = now_;
  stale_waits_ = 0;
}

// Runs the steps at the front of the script up to the next blocking one. A blocking advance
// is taken off the script and becomes the advance target; a key wait step stays at the front
// until the program reaches a key wait. Every call from the machine runs this first: the leading
// steps on the first call, and any a callback appended since.
void HeadlessHost::RunImmediateActions() {
  if (in_actions_) return;  // a callback that drives the machine must not re-enter the script
  in_actions_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{in_actions_};

  while (!script_.empty() && advance_target_ < 0) {
    if (script_.front().kind == ScriptAction::Kind::kWaitKeyWait) return;
    ScriptAction a = std::move(script_.front());
    script_.pop_front();
    switch (a.kind) {
      case ScriptAction::Kind::kWaitKeyWait:
        break;
      case ScriptAction::Kind::kAdvance:
        advance_target_ = now_ + std::max<int64_t>(0, a.micros);
        break;
      case ScriptAction::Kind::kAdvanceTo:
        advance_target_ = std::max(now_, a.micros);
        break;
      case ScriptAction::Kind::kPress:
      case ScriptAction::Kind::kRelease:
      case ScriptAction::Kind::kLock:
        pending_.push_back({a.kind, a.key, a.on});
        break;
      case ScriptAction::Kind::kSetWallClock:
        SetWallClockStart(a.clock);
        break;
      case ScriptAction::Kind::kShot:
        TakeShot(a.Name());
        StopIfAsked();  // a stop asked for while the shot was written comes after it
        break;
      case ScriptAction::Kind::kCall:
        if (a.payload && a.payload->call) a.payload->call();
        break;
      case ScriptAction::Kind::kClose:
        closed_ = true;
        break;
      case ScriptAction::Kind::kTap: {
        std::vector<ScriptAction> tap = ScriptAction::Tap(a.key);
        pending_.push_back({ScriptAction::Kind::kPress, a.key, true});
        script_.push_front(std::move(tap[2]));
        script_.push_front(std::move(tap[1]));
        break;
      }
    }
    if (advance_target_ >= 0 && advance_target_ <= now_) {
      advance_target_ = -1;  // an advance of nothing completes at once
      NoteProgress();
    }
  }
}

void HeadlessHost::TakeShot(const std::string& name) {
  const ScreenView& screen = RequireScreen();
  Shot& shot = keep_shots_ ? shots_.emplace_back() : scratch_;
  shot.name = name;
  shot.at_micros = now_;
  screen.ComposeFrame(shot.frame, now_);
  shot.text = TextDump(screen);
  // The screen's meaning as the layers have it now, which the machine tells at its next wait.
  SeeMeaning(screen.Meaning());
  shot.meaning = MeaningDump(screen.Meaning(), announced_);
  announced_.clear();
  if (!shot_dir_.empty()) {
    // The files are written in full before any is renamed into place: a shot is there whole,
    // or as it was before (a write that fails leaves no temporary behind).
    const std::string base = shot_dir_ + "/" + name;
    AtomicFile png(base + ".png"), txt(base + ".txt"), meaning(base + ".meaning.txt");
    std::string error;
    if (!WritePng(shot.frame, png, error) || !WriteTextFile(txt, shot.text, error) ||
        !WriteTextFile(meaning, shot.meaning, error) || !png.CanPublish(error) ||
        !txt.CanPublish(error) || !meaning.CanPublish(error) || !png.Publish(error) ||
        !txt.Publish(error) || !meaning.Publish(error)) {
      throw ShotWriteError(error);
    }
  }
}

void HeadlessHost::StopIfAsked() const {
  if (stop_signal_ != nullptr && *stop_signal_ != 0) throw ReplayStopped{*stop_signal_};
}

bool HeadlessHost::PumpInput(Keyboard& keyboard) {
  StopIfAsked();
  RunImmediateActions();
  woke_for_input_ = false;
  // A callback may add steps while the events are delivered; take the batch first.
  std::deque<PendingKey> batch;
  batch.swap(pending_);
  key_events_ += static_cast<int64_t>(batch.size());
  for (const PendingKey& p : batch) {
    switch (p.kind) {
      case ScriptAction::Kind::kPress:
        keyboard.Press(p.key);
        break;
      case ScriptAction::Kind::kRelease:
        keyboard.Release(p.key);
        break;
      default:
        keyboard.SetLock(p.key, p.on);
        break;
    }
  }
  return !closed_;
}

int64_t HeadlessHost::NowMicros() {
  return now_;
}

WallClock HeadlessHost::WallClockNow() {
  RunImmediateActions();
  return WallClockAtNow();
}

WallClock HeadlessHost::WallClockAtNow() const {
  const int64_t seconds =
      (wall_start_seconds_ + (now_ - wall_set_at_) / kMicrosPerSecond) % kSecondsPerDay;
  return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
          static_cast<int>(seconds % 60)};
}

int64_t HeadlessHost::NextWallClockSecondMicros() {
  RunImmediateActions();
  return wall_set_at_ + ((now_ - wall_set_at_) / kMicrosPerSecond + 1) * kMicrosPerSecond;
}

void HeadlessHost::MoveClockTo(int64_t t) {
  now_ = t;
  if (advance_target_ >= 0) {
    if (now_ >= advance_target_) {
      advance_target_ = -1;
      NoteProgress();
      RunImmediateActions();
    }
    return;
  }
  if (now_ - last_progress_ > kStallMicros) {
    throw ScriptExhausted{ScriptExhausted::Cause::kNoProgress, now_};
  }
}

void HeadlessHost::WaitUntil(int64_t deadline_micros, WaitReason reason) {
  StopIfAsked();
  RunImmediateActions();
  if (reason == WaitReason::kKeyWait) ++key_waits_;

  // Key events are waiting to be delivered: the wait ends at once, as it would on input.
  // (Only once, in case the caller does not pump before waiting again.)
  if (!pending_.empty() && !woke_for_input_) {
    woke_for_input_ = true;
    return;
  }

  if (reason == WaitReason::kKeyWait && !in_actions_ && advance_target_ < 0) {
    if (script_.empty()) {
      if (pending_.empty()) throw ScriptExhausted{ScriptExhausted::Cause::kScriptDone, now_};
    } else if (script_.front().kind == ScriptAction::Kind::kWaitKeyWait) {
      script_.pop_front();
      NoteProgress();
      RunImmediateActions();
      return;
    }
  }

  int64_t target;
  if (reason == WaitReason::kKeyWait) {
    const int64_t left = deadline_micros - now_;
    target = now_ + (left > 0 ? std::min(left, kKeyPollQuantumMicros) : kKeyPollQuantumMicros);
  } else {
    target = deadline_micros;
  }
  if (advance_target_ >= 0) target = std::min(target, advance_target_);
  if (target <= now_) {
    // A deadline that has already passed: let a microsecond go by so time still moves, and
    // stop a caller that keeps doing it.
    if (++stale_waits_ > kMaxStaleWaits) {
      throw ScriptExhausted{ScriptExhausted::Cause::kNoProgress, now_};
    }
    target = now_ + 1;
  } else {
    stale_waits_ = 0;
  }
  MoveClockTo(target);
}

void HeadlessHost::SeeMeaning(const ScreenMeaning& meaning) {
  if (meaning == seen_meaning_) return;
  seen_meaning_ = meaning;
  std::vector<Announcement> said = announcer_.Next(meaning);
  announced_.insert(announced_.end(), std::make_move_iterator(said.begin()),
                    std::make_move_iterator(said.end()));
  const ResultCard before = card_;
  const bool ended = card_.Take(meaning);
  if (!(card_ == before)) card_unwritten_ = !card_.empty();
  if (ended) WriteResult();
}

void HeadlessHost::WriteResult() {
  card_unwritten_ = false;
  if (shot_dir_.empty()) return;
  const WallClock c = WallClockAtNow();
  // The virtual wall clock has a time of day but no date.
  const std::string json = ResultCardJson(
      card_, CardTime{std::nullopt, std::nullopt, std::nullopt, c.hours, c.minutes, c.seconds});
  std::string error;
  if (!WriteTextFile(shot_dir_ + "/result.json", json, error)) throw ShotWriteError(error);
}

void HeadlessHost::FinishResult() {
  if (card_unwritten_) WriteResult();
}

void HeadlessHost::DescribeScreen(const ScreenMeaning& meaning) {
  SeeMeaning(meaning);
}

void HeadlessHost::Present(const Frame&, std::span<const Rect>) {
  ++presents_;
}

}  // namespace aromatics
