// A fourth host in one file, built from the host kit alone: a terminal that prints the text plane
// of every present (kept here as lines), keys given in advance and typed one per key wait, and a
// clock that jumps to each deadline. What a new host needs, and a check that it is enough.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "display/host.h"
#include "display/screen_view.h"
#include "host/common/screen_text.h"
#include "host/common/wall_clock.h"

namespace aromatics::testing {

class TerminalHost : public Host {
 public:
  // Keys are typed at most this often, as a person types: the screen has time to show.
  static constexpr int64_t kKeyGapMicros = 200'000;
  // After this much time without a key left to type the terminal is closed, as a user would.
  static constexpr int64_t kGiveUpMicros = 600'000'000;

  explicit TerminalHost(std::vector<Pc98Key> keys) : keys_(std::move(keys)) {}

  bool PumpInput(Keyboard& keyboard) override {
    if (release_) keyboard.Release(*std::exchange(release_, std::nullopt));
    if (press_) {
      keyboard.Press(*press_);
      release_ = std::exchange(press_, std::nullopt);
    }
    return !closed_;
  }
  int64_t NowMicros() override { return now_; }
  WallClock WallClockNow() override { return wall_clock_.Read(now_); }
  int64_t NextWallClockSecondMicros() override { return wall_clock_.NextSecondMicros(now_); }
  void WaitUntil(int64_t deadline_micros, WaitReason reason) override {
    if (reason == WaitReason::kKeyWait && !press_ && !release_) {
      if (next_ < keys_.size() && now_ >= next_key_at_) {
        press_ = keys_[next_++];
        next_key_at_ = now_ + kKeyGapMicros;
        return;  // input arrived
      }
      if (now_ > kGiveUpMicros) closed_ = true;
    }
    now_ = std::max(
        now_ + 1, next_ < keys_.size() ? std::min(deadline_micros, next_key_at_) : deadline_micros);
  }
  // Prints the screen's text: every row of the text plane, as a terminal would show it.
  void Present(const Frame&, std::span<const Rect>) override {
    std::vector<std::string>& plane = planes.emplace_back();
    for (int row = 0; row < kTextRows; ++row) {
      plane.push_back(CellsText(*screen_, 0, row, kTextColumns));
    }
  }
  void ConnectScreen(const ScreenView& screen) override { screen_ = &screen; }

  // The text plane at every present, row by row.
  std::vector<std::vector<std::string>> planes;
  // Keys typed so far.
  size_t KeysTyped() const { return next_; }

 private:
  WallClockSource wall_clock_;
  std::vector<Pc98Key> keys_;
  size_t next_ = 0;
  std::optional<Pc98Key> press_, release_;
  bool closed_ = false;
  int64_t now_ = 0;
  int64_t next_key_at_ = 0;
  const ScreenView* screen_ = nullptr;
};

}  // namespace aromatics::testing
