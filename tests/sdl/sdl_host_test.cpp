// The desktop host under SDL's offscreen driver: key events, locks, waits, close and the picture.
#include "host/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <string>

#include "host/sdl/full_screen_requests.h"
#include "sdl_test_support.h"

namespace aromatics {
namespace {

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseOffscreenVideo();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
    std::string error;
    ASSERT_TRUE(host_.Open(error)) << error;
    host_.PumpInput(keyboard_);  // the window's own start-up events
    Queued();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_TIMER); }

  void Pump() { ASSERT_TRUE(host_.PumpInput(keyboard_)); }
  // The program waits (for no time at all): keys tapped before it may go up.
  void Wait() { host_.WaitUntil(host_.NowMicros(), WaitReason::kKeyWait); }
  bool Held(Pc98Key key) { return (keyboard_.RowState(KeyRow(key)) & (1 << KeyBit(key))) == 0; }
  std::string Queued() {
    std::string all;
    for (std::string c = keyboard_.TakeChar(); !c.empty(); c = keyboard_.TakeChar()) all += c;
    return all;
  }

  SdlHost host_;
  Keyboard keyboard_;
};

TEST_F(SdlHostTest, KeyDownHoldsTheKeyAndTypesItsCharacterRepeatsTypeAgain) {
  Push(KeyEvent(SDL_SCANCODE_A, true));
  Pump();
  EXPECT_TRUE(Held(Pc98Key::A));
  Push(KeyEvent(SDL_SCANCODE_A, true, KMOD_NONE, /*repeat=*/true));
  Push(KeyEvent(SDL_SCANCODE_A, true, KMOD_NONE, /*repeat=*/true));
  Pump();
  EXPECT_EQ(Queued(), "aaa");
  Wait();
  Push(KeyEvent(SDL_SCANCODE_A, false));
  Pump();
  EXPECT_FALSE(Held(Pc98Key::A));
  EXPECT_EQ(keyboard_.RowState(KeyRow(Pc98Key::A)), 0xFF);

  Push(KeyEvent(SDL_SCANCODE_RETURN, true));
  Push(KeyEvent(SDL_SCANCODE_RETURN, false));
  Push(KeyEvent(SDL_SCANCODE_BACKSPACE, true));
  Push(KeyEvent(SDL_SCANCODE_BACKSPACE, false));
  Pump();
  EXPECT_EQ(Queued(), "\r\x7f");
}

TEST_F(SdlHostTest, AKeyTappedInOneBatchStaysHeldUntilTheProgramWaits) {
  Push(KeyEvent(SDL_SCANCODE_SPACE, true));
  Push(KeyEvent(SDL_SCANCODE_SPACE, false));
  Pump();
  EXPECT_EQ(Queued(), " ");
  EXPECT_TRUE(Held(Pc98Key::Space));
  Pump();
  EXPECT_TRUE(Held(Pc98Key::Space));
  Wait();
  Pump();
  EXPECT_FALSE(Held(Pc98Key::Space));
}

TEST_F(SdlHostTest, AltEnterAndF11ToggleFullScreenAndNeverReachTheMachine) {
  ASSERT_FALSE(host_.FullScreen());
  Push(KeyEvent(SDL_SCANCODE_LALT, true, KMOD_LALT));
  Push(KeyEvent(SDL_SCANCODE_RETURN, true, KMOD_LALT));
  Push(KeyEvent(SDL_SCANCODE_RETURN, true, KMOD_LALT, /*repeat=*/true));
  Pump();
  EXPECT_TRUE(host_.FullScreen());
  EXPECT_FALSE(Held(Pc98Key::Return));
  EXPECT_TRUE(Held(Pc98Key::Grph));
  Wait();
  Push(KeyEvent(SDL_SCANCODE_RETURN, false, KMOD_LALT));
  Push(KeyEvent(SDL_SCANCODE_LALT, false));
  Pump();
  EXPECT_EQ(keyboard_.RowState(1), 0xFF);
  EXPECT_EQ(keyboard_.RowState(8), 0xFF);

  // Pressed again so soon, the toggle back waits for its gap; the program's next wait makes it.
  Push(KeyEvent(SDL_SCANCODE_F11, true));
  Push(KeyEvent(SDL_SCANCODE_F11, false));
  Pump();
  EXPECT_TRUE(host_.FullScreen());
  const int64_t asked = host_.NowMicros();
  host_.WaitUntil(asked + FullScreenRequests::kMinGapMicros + 100'000, WaitReason::kPause);
  EXPECT_FALSE(host_.FullScreen());
  EXPECT_EQ(Queued(), "");
}

// A burst of presses in one batch makes one toggle; auto-repeats make none.
TEST_F(SdlHostTest, ABurstOfFullScreenPressesMakesOneToggle) {
  for (int i = 0; i < 50; ++i) {
    Push(KeyEvent(SDL_SCANCODE_F11, true));
    Push(KeyEvent(SDL_SCANCODE_F11, true, KMOD_NONE, /*repeat=*/true));
    Push(KeyEvent(SDL_SCANCODE_F11, false));
  }
  Pump();
  EXPECT_TRUE(host_.FullScreen());
  host_.WaitUntil(host_.NowMicros() + 2 * FullScreenRequests::kMinGapMicros, WaitReason::kPause);
  EXPECT_TRUE(host_.FullScreen()) << "a second toggle was made";
  for (int i = 0; i < 3; ++i) Push(KeyEvent(SDL_SCANCODE_F11, true, KMOD_NONE, /*repeat=*/true));
  Pump();
  host_.WaitUntil(host_.NowMicros() + 2 * FullScreenRequests::kMinGapMicros, WaitReason::kPause);
  EXPECT_TRUE(host_.FullScreen()) << "an auto-repeat toggled";
}

// In full screen the pointer is hidden; a move shows it for a second, and waits wake to hide it
// again. In a window it always shows.
TEST_F(SdlHostTest, ThePointerIsHiddenInFullScreenAndShowsForASecondAfterAMove) {
  const auto shown = [] { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; };
  EXPECT_TRUE(shown());
  Push(KeyEvent(SDL_SCANCODE_F11, true));
  Push(KeyEvent(SDL_SCANCODE_F11, false));
  Pump();
  ASSERT_TRUE(host_.FullScreen());
  EXPECT_FALSE(shown());

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = host_.WindowId();
  move.motion.xrel = 3;
  Push(move);
  Pump();
  EXPECT_TRUE(shown()) << "a move does not show the pointer";
  host_.WaitUntil(host_.NowMicros() + 500'000, WaitReason::kKeyWait);
  EXPECT_TRUE(shown()) << "hidden again before its second was up";
  // A long wait wakes when the second is up.
  const int64_t start = host_.NowMicros();
  host_.WaitUntil(start + 1'000'000, WaitReason::kKeyWait);
  EXPECT_FALSE(shown()) << "the pointer stays after its second";

  Push(KeyEvent(SDL_SCANCODE_F11, true));
  Push(KeyEvent(SDL_SCANCODE_F11, false));
  Pump();
  Pump();  // SDL ends a poll at the marker it left at the end of the last one
  ASSERT_FALSE(host_.FullScreen());
  EXPECT_TRUE(shown());
}

// When toggles are made: the first press at once, later ones no sooner than the gap after the
// last toggle, and presses while one waits add nothing.
TEST(FullScreenRequestsTest, AtMostOneWaitsAndTogglesKeepTheirGap) {
  constexpr int64_t gap = FullScreenRequests::kMinGapMicros;
  struct Step {
    int64_t at;
    bool press;    // a press at `at`; otherwise only a look whether a toggle is due
    bool toggles;  // whether a toggle is made at `at`
  };
  const Step steps[] = {
      {1000, true, true},
      {1001, true, false},
      {1002, true, false},
      {gap / 2, false, false},
      {1000 + gap - 1, false, false},
      {1000 + gap, false, true},
      {1000 + gap + 1, false, false},
      {10 * gap, true, true},
      {10 * gap, false, false},
  };
  FullScreenRequests r;
  EXPECT_EQ(r.DueAt(), FullScreenRequests::kNone);
  for (const Step& s : steps) {
    if (s.press) r.Ask();
    EXPECT_EQ(r.TakeIfDue(s.at), s.toggles) << "at " << s.at;
  }
  EXPECT_EQ(r.DueAt(), FullScreenRequests::kNone);
}

TEST_F(SdlHostTest, KanaKeysToggleTheKanaLockOncePerPress) {
  Push(KeyEvent(SDL_SCANCODE_INTERNATIONAL2, true));
  Push(KeyEvent(SDL_SCANCODE_INTERNATIONAL2, true, KMOD_NONE, /*repeat=*/true));
  Push(KeyEvent(SDL_SCANCODE_INTERNATIONAL2, false));
  Pump();
  EXPECT_TRUE(keyboard_.LockEngaged(Pc98Key::Kana));
  Push(KeyEvent(SDL_SCANCODE_Y, true));
  Push(KeyEvent(SDL_SCANCODE_Y, false));
  Pump();
  EXPECT_EQ(Queued(), "ﾝ");
  Push(KeyEvent(SDL_SCANCODE_SCROLLLOCK, true));
  Push(KeyEvent(SDL_SCANCODE_SCROLLLOCK, false));
  Pump();
  EXPECT_FALSE(keyboard_.LockEngaged(Pc98Key::Kana));
}

TEST_F(SdlHostTest, CapsLockFollowsTheSystemsLockState) {
  Push(KeyEvent(SDL_SCANCODE_CAPSLOCK, true, KMOD_CAPS));
  Pump();
  EXPECT_TRUE(keyboard_.LockEngaged(Pc98Key::Caps));
  EXPECT_EQ(keyboard_.RowState(10), 0x7F);
  Push(KeyEvent(SDL_SCANCODE_CAPSLOCK, false, KMOD_CAPS));
  Push(KeyEvent(SDL_SCANCODE_B, true, KMOD_CAPS));
  Pump();
  EXPECT_EQ(Queued(), "B");
  Push(KeyEvent(SDL_SCANCODE_B, false, KMOD_NONE));  // unlocked elsewhere meanwhile
  Pump();
  EXPECT_FALSE(keyboard_.LockEngaged(Pc98Key::Caps));
}

TEST(SdlHostStartTest, CapsLockEngagedAtStartIsSeenBeforeAnyKey) {
  UseOffscreenVideo();
  SdlHost host;
  std::string error;
  ASSERT_TRUE(host.Open(error)) << error;
  SDL_SetModState(KMOD_CAPS);
  Keyboard keyboard;
  host.PumpInput(keyboard);
  SDL_SetModState(KMOD_NONE);
  EXPECT_TRUE(keyboard.LockEngaged(Pc98Key::Caps));
}

TEST_F(SdlHostTest, AKeyStaysHeldWhileEitherOfItsPcKeysIsDown) {
  Push(KeyEvent(SDL_SCANCODE_LSHIFT, true));
  Push(KeyEvent(SDL_SCANCODE_RSHIFT, true));
  Pump();
  Wait();
  Push(KeyEvent(SDL_SCANCODE_LSHIFT, false));
  Pump();
  EXPECT_TRUE(Held(Pc98Key::Shift));
  Push(KeyEvent(SDL_SCANCODE_RSHIFT, false));
  Pump();
  EXPECT_FALSE(Held(Pc98Key::Shift));
}

TEST_F(SdlHostTest, LosingFocusReleasesEveryHeldKey) {
  Push(KeyEvent(SDL_SCANCODE_LALT, true));
  Push(KeyEvent(SDL_SCANCODE_RIGHT, true));
  Pump();
  EXPECT_EQ(keyboard_.RowState(8), 0xFF & ~0x04 & ~0x10);
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Pump();
  EXPECT_EQ(keyboard_.RowState(8), 0xFF);
  Push(KeyEvent(SDL_SCANCODE_LALT, false));  // the release that arrives later changes nothing
  Pump();
  EXPECT_EQ(keyboard_.RowState(8), 0xFF);
}

TEST_F(SdlHostTest, TheCloseButtonEndsInputForGood) {
  for (SDL_Event close : {QuitEvent(), WindowEvent(SDL_WINDOWEVENT_CLOSE)}) {
    SdlHost host;
    std::string error;
    ASSERT_TRUE(host.Open(error)) << error;
    Keyboard keyboard;
    EXPECT_TRUE(host.PumpInput(keyboard));
    Push(close);
    EXPECT_FALSE(host.PumpInput(keyboard));
    EXPECT_FALSE(host.PumpInput(keyboard));
  }
}

TEST_F(SdlHostTest, WaitSleepsToTheDeadlineThroughEventsThatAreNotInput) {
  EventScript script(
      {{30, WindowEvent(SDL_WINDOWEVENT_EXPOSED)}, {40, WindowEvent(SDL_WINDOWEVENT_MOVED)}});
  const int64_t start = host_.NowMicros();
  script.Start();
  host_.WaitUntil(start + 150'000, WaitReason::kKeyWait);
  const int64_t waited = host_.NowMicros() - start;
  EXPECT_GE(waited, 150'000);
  EXPECT_LT(waited, 1'000'000);
}

TEST_F(SdlHostTest, WaitEndsEarlyWhenAKeyArrivesAndLeavesTheKeyForThePump) {
  EventScript script({{50, KeyEvent(SDL_SCANCODE_N, true)}});
  const int64_t start = host_.NowMicros();
  script.Start();
  host_.WaitUntil(start + 5'000'000, WaitReason::kKeyWait);
  const int64_t waited = host_.NowMicros() - start;
  EXPECT_GE(waited, 40'000);
  EXPECT_LT(waited, 1'000'000);
  Pump();
  EXPECT_EQ(Queued(), "n");
}

TEST_F(SdlHostTest, ClockAdvancesAndWallClockIsATimeOfDay) {
  const int64_t a = host_.NowMicros();
  SDL_Delay(5);
  EXPECT_GE(host_.NowMicros() - a, 4'000);
  const WallClock w = host_.WallClockNow();
  EXPECT_GE(w.hours, 0);
  EXPECT_LT(w.hours, 24);
  EXPECT_GE(w.minutes, 0);
  EXPECT_LT(w.minutes, 60);
  EXPECT_GE(w.seconds, 0);
  EXPECT_LE(w.seconds, 60);
}

// Checks the window shows the frame centred with black bars: at the given whole-number scale, or
// (scale 0) as a sharp picture.
void ExpectShown(SdlHost& host, const Frame& frame, int expected_scale) {
  std::vector<uint32_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(host.ReadScreen(rgb, w, h)) << SDL_GetError();
  const ScaledView v = CentredView(nullptr, w, w, h, Scaling::kSharp);
  ASSERT_EQ(IsSharp(v), expected_scale == 0) << w << "x" << h;
  if (expected_scale > 0) {
    ASSERT_EQ(v.scale, expected_scale) << w << "x" << h;
  }
  Placement picture;
  EXPECT_EQ(WrongPixels(rgb, w, h, frame, Scaling::kSharp, picture), 0)
      << "picture " << Describe(picture) << " in " << w << "x" << h;
}

TEST_F(SdlHostTest, PresentShowsTheFrameInThePaletteCentredWithBlackBars) {
  const Frame frame = PatternFrame();
  host_.Present(frame, {&kWholeScreen, 1});
  ExpectShown(host_, frame, 1);

  SDL_Window* window = SDL_GetWindowFromID(host_.WindowId());
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1500, 900);  // 2× leaves bars of 110 and 50 pixels
  Pump();
  ExpectShown(host_, frame, 2);
  SDL_SetWindowSize(window, 1300, 830);  // 2× with bars of 10 and 15 pixels
  Pump();
  ExpectShown(host_, frame, 2);
  SDL_SetWindowSize(window, 1279, 1300);  // not quite 2× wide: 1× would leave most of it empty
  Pump();
  ExpectShown(host_, frame, 0);
}

// Only the named rectangles are taken from a present: the rest of the window keeps the picture
// presented before.
TEST_F(SdlHostTest, PresentShowsOnlyTheChangedRectangles) {
  const Frame before = PatternFrame();
  host_.Present(before, {&kWholeScreen, 1});
  Frame after;
  for (size_t i = 0; i < after.pixels.size(); ++i) {
    after.pixels[i] = static_cast<uint8_t>((before.pixels[i] + 1) % 8);
  }
  const Rect changed[] = {{0, 368, kScreenWidth, 16}, {13, 40, 3, 5}, {630, 390, 30, 30}};
  host_.Present(after, changed);

  Frame expected = before;
  for (const Rect& r : changed) {
    for (int y = r.y; y < std::min(r.y + r.height, kScreenHeight); ++y) {
      for (int x = r.x; x < std::min(r.x + r.width, kScreenWidth); ++x) {
        const size_t at = static_cast<size_t>(y) * kScreenWidth + x;
        expected.pixels[at] = after.pixels[at];
      }
    }
  }
  ExpectShown(host_, expected, 1);
}

// Whatever happened to the window's picture while it was covered, minimised or resized, these
// events bring back the whole of the last frame.
TEST_F(SdlHostTest, WindowEventsRepaintTheWholePicture) {
  const Frame frame = PatternFrame();
  host_.Present(frame, {&kWholeScreen, 1});
  SDL_Window* window = SDL_GetWindowFromID(host_.WindowId());
  ASSERT_NE(window, nullptr);
  for (uint8_t event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED,
                        SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MAXIMIZED}) {
    SCOPED_TRACE(static_cast<int>(event));
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x12, 0x34, 0x56));
    Push(WindowEvent(event));
    Pump();
    ExpectShown(host_, frame, 1);
  }
  // A wait handles them too.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x12, 0x34, 0x56));
  Push(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
  host_.WaitUntil(host_.NowMicros() + 1000, WaitReason::kPause);
  ExpectShown(host_, frame, 1);
}

}  // namespace
}  // namespace aromatics
