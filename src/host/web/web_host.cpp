// The browser host: the picture for the page's canvas, key events from the page, ASYNCIFY waits.
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "host/common/result_card.h"
#include "host/common/screen_description.h"
#include "host/common/wall_clock.h"
#include "host/input/pc_keys.h"
#include "host/scaling/picture_fit.h"
#include "host/web/page_picture.h"

// The page's side (src/host/web/page/ keeps `AromaticsPage`): a queue of key events, a
// sleep that a key cuts short, the canvas, and the ended state.

// clang-format off
// Tells the page which KeyboardEvent.code names the program takes, so that it keeps them from the
// browser (no scrolling, no help page); `codes` is a list separated by blanks.
EM_JS(void, aromatics_page_take_keys, (const char* codes), {
  AromaticsPage.takeKeys(UTF8ToString(codes));
});

// The kind of the next waiting page event (a PageEvent); the key's code name is written to
// `code`, and to `flag` whether Caps Lock is on (a key) or less motion is asked for (the
// reduced-motion setting changed).
EM_JS(int, aromatics_page_next_event, (char* code, int size, int* flag), {
  const e = AromaticsPage.nextEvent();
  if (!e) return 0;
  stringToUTF8(e.code || "", code, size);
  HEAP32[flag >> 2] = e.caps ? 1 : 0;
  return e.kind;
});

// Whether the learner's setting asks for less motion (prefers-reduced-motion: reduce).
EM_JS(int, aromatics_page_reduced_motion, (), {
  return AromaticsPage.reducedMotion() ? 1 : 0;
});

// Sleeps for `ms` or until the next page event, whichever is first.
EM_ASYNC_JS(void, aromatics_page_sleep, (double ms, int key_wait, double program_micros), {
  await AromaticsPage.sleep(ms, key_wait !== 0, program_micros);
});

// Tells the page where the RGBA picture of the screen lies (the canvas has the screen's size);
// null when it goes away, which draws at once what is still to be drawn.
EM_JS(void, aromatics_page_picture, (const uint8_t* rgba), {
  AromaticsPage.picture(() => HEAPU8, rgba);
});

// An area of the picture has changed; the page draws it when the program next waits.
EM_JS(void, aromatics_page_changed, (int x, int y, int width, int height), {
  AromaticsPage.changed(x, y, width, height);
});

// Whether a course is under way, so that leaving the page asks first.
EM_JS(void, aromatics_page_course, (int in_progress), {
  AromaticsPage.course(in_progress !== 0);
});

// Hands the page the program's rule of the picture's size and place (aromatics_fit_picture
// below), which the page asks whenever its stage changes, and its sharp method
// (aromatics_sharpen), which the page asks for each change of a sharp picture.
EM_JS(void, aromatics_page_fit_rule, (), {
  AromaticsPage.fitRule((width, height) => {
    const at = _aromatics_fit_picture(width, height) >> 2;
    return { width: HEAP32[at], height: HEAP32[at + 1], x: HEAP32[at + 2], y: HEAP32[at + 3],
             whole: HEAP32[at + 4], factor: HEAP32[at + 5] };
  }, (width, height, x, y, w, h) => {
    const at = _aromatics_sharpen(width, height, x, y, w, h) >> 2;
    return { heap: HEAPU8, pointer: HEAPU32[at], x: HEAP32[at + 1], y: HEAP32[at + 2],
             width: HEAP32[at + 3], height: HEAP32[at + 4] };
  });
});

// What the screen shows: its lines in reading order, separated by line ends, and what to
// announce, each "A" (assertive) or "P" (polite) and its text, separated by line ends.
EM_JS(void, aromatics_page_describe, (const char* lines, const char* announcements), {
  const text = UTF8ToString(lines);
  const said = UTF8ToString(announcements);
  AromaticsPage.describe(text ? text.split("\n") : [],
                         said ? said.split("\n").map((a) => ({ text: a.slice(1), assertive: a[0] === "A" })) : []);
});

// The result card of a course that has come to its end: its text as the program writes it, and
// its lines for the page to lay out, separated by line ends, each a kind letter ("H" heading,
// "T" date and time, "S" score, "P" problem, "N" note) and its parts separated by tabs.
EM_JS(void, aromatics_page_card, (const char* text, const char* lines), {
  AromaticsPage.showCard(UTF8ToString(text), UTF8ToString(lines).split("\n").map((line) => ({
    kind: line[0], parts: line.slice(1).split("\t") })));
});

// Shows the ended state; returns once the learner starts the program again.
EM_ASYNC_JS(void, aromatics_page_ended, (const char* error), {
  await AromaticsPage.ended(UTF8ToString(error));
});
// clang-format on

namespace aromatics {
namespace {

// The kinds of page event (page/keys.js keeps the same numbers).
enum PageEvent : int {
  kNoEvent = 0,
  kKeyDown = 1,
  kKeyRepeat = 2,
  kKeyUp = 3,
  kFocusLost = 4,
  kMotionSetting = 5,  // page/motion.js
};

// Whether the page keeps the browser from acting on a key: every key the program reads.
bool TakenFromBrowser(const PcKey& key) {
  return !key.code.empty() && key.role != PcKeyRole::kToggleFullScreen;
}

}  // namespace

// The picture for a room of the page of `room_width` × `room_height` device pixels, as the
// desktop fits its window: width, height, x, y, whole scale (0: sharp) and the sharp method's
// factor, in a table the page reads at once.
extern "C" EMSCRIPTEN_KEEPALIVE const int* aromatics_fit_picture(int room_width, int room_height) {
  static int fit[6];
  const PictureFit f = FitPicture(room_width, room_height, Scaling::kSharp);
  fit[0] = f.width;
  fit[1] = f.height;
  fit[2] = f.x;
  fit[3] = f.y;
  fit[4] = f.whole;
  fit[5] = f.factor;
  return fit;
}

// The page's sharp picture of `width` × `height` device pixels brought up to date where the
// screen's rectangle x, y, w × h reaches into it: the RGBA pixels' address, then the part of
// the picture written (x, y, width, height), in a table the page reads at once.
extern "C" EMSCRIPTEN_KEEPALIVE const int* aromatics_sharpen(int width, int height, int x, int y,
                                                             int w, int h) {
  static int written[5];
  aromatics::PagePicture& picture = aromatics::PagePicture::Get();
  const aromatics::Rect r = picture.Sharpen(width, height, {x, y, w, h});
  written[0] = static_cast<int>(reinterpret_cast<uintptr_t>(picture.SharpRgba()));
  written[1] = r.x;
  written[2] = r.y;
  written[3] = r.width;
  written[4] = r.height;
  return written;
}

WebHost::WebHost() : start_ms_(emscripten_get_now()) {
  // The canvas starts opaque black, and so does the picture: all colour 0.
  PagePicture::Get().Clear();
  // The list is written into a string of its whole length: grown code by code it would take a
  // hundred appends, each a call out to the page's script and back (the way exceptions are
  // handled here), some milliseconds before the first picture.
  const std::span<const PcKey> keys = PcKeys();
  size_t length = 0;
  for (const PcKey& key : keys) {
    if (TakenFromBrowser(key)) length += key.code.size() + 1;
  }
  std::string codes(length, ' ');
  char* at = codes.data();
  for (const PcKey& key : keys) {
    if (TakenFromBrowser(key)) at = std::copy(key.code.begin(), key.code.end(), at) + 1;
  }
  if (!codes.empty()) codes.pop_back();  // the blank after the last code
  aromatics_page_take_keys(codes.c_str());
  aromatics_page_fit_rule();
  aromatics_page_picture(reinterpret_cast<const uint8_t*>(PagePicture::Get().Rgba()));
}

WebHost::~WebHost() {
  aromatics_page_picture(nullptr);
}

bool WebHost::PumpInput(Keyboard& keyboard) {
  input_.BeginPump(keyboard);
  char code[32];
  for (;;) {
    int flag = 0;
    const int kind = aromatics_page_next_event(code, sizeof code, &flag);
    if (kind == kNoEvent) break;
    if (kind == kFocusLost) {
      input_.FocusLost(keyboard);
      continue;
    }
    if (kind == kMotionSetting) {
      if (on_motion_setting_) on_motion_setting_(flag != 0);
      continue;
    }
    input_.CapsLock(flag != 0, keyboard);
    const PcKey* key = PcKeyByCode(code);
    if (!key) continue;  // a key the program has no use for
    if (kind == kKeyUp) {
      input_.KeyUp(*key, keyboard);
    } else {
      input_.KeyDown(*key, kind == kKeyRepeat, keyboard);
    }
  }
  return true;  // a page has no close button of its own; closing the tab ends everything
}

int64_t WebHost::NowMicros() {
  return static_cast<int64_t>(std::llround((emscripten_get_now() - start_ms_) * 1000.0));
}

WallClock WebHost::WallClockNow() {
  return wall_clock_.Read(NowMicros());
}

int64_t WebHost::NextWallClockSecondMicros() {
  return wall_clock_.NextSecondMicros(NowMicros());
}

void WebHost::WaitUntil(int64_t deadline_micros, WaitReason reason) {
  input_.WaitBegins();
  const int64_t now = NowMicros();
  // Timers run in whole milliseconds; waking a little late keeps a pause from ending early.
  const double ms = deadline_micros > now ? std::ceil((deadline_micros - now) / 1000.0) : 0.0;
  aromatics_page_sleep(ms, reason == WaitReason::kKeyWait, static_cast<double>(now));
}

void WebHost::Present(const Frame& frame, std::span<const Rect> changed) {
  for (const Rect& area : changed) PresentArea(frame, area);
}

// Tells the page only the part of an area whose pixels changed, if any: the machine's areas are
// whole text rows or eight-pixel columns (the first present the whole screen, mostly black), and
// the page draws what it is told of as it is, since what it was given last is what its canvas
// shows.
void WebHost::PresentArea(const Frame& frame, const Rect& area) {
  const Rect changed = PagePicture::Get().Take(frame, area);
  if (changed.width > 0)
    aromatics_page_changed(changed.x, changed.y, changed.width, changed.height);
}

bool WebHost::LessMotion() {
  return aromatics_page_reduced_motion() != 0;
}

void WebHost::OnMotionSetting(std::function<void(bool less_motion)> changed) {
  on_motion_setting_ = std::move(changed);
}

void WebHost::DescribeScreen(const ScreenMeaning& meaning) {
  std::string lines;
  for (const std::string& line : DescribeScreenLines(meaning)) {
    if (!lines.empty()) lines += '\n';
    lines += line;
  }
  std::string said;
  for (const Announcement& a : announcer_.Next(meaning)) {
    if (!said.empty()) said += '\n';
    said += (a.assertive ? 'A' : 'P') + a.text;
  }
  aromatics_page_describe(lines.c_str(), said.c_str());
  if (card_.Take(meaning)) ShowCard();
}

void WebHost::ShowCard() {
  const CardTime time = LocalCardTime();
  std::string lines;
  for (const ResultCardLine& line : ResultCardLines(card_, time)) {
    if (!lines.empty()) lines += '\n';
    switch (line.kind) {
      case ResultCardLine::Kind::kHeading:
        lines += 'H';
        break;
      case ResultCardLine::Kind::kTime:
        lines += 'T';
        break;
      case ResultCardLine::Kind::kScore:
        lines += 'S';
        break;
      case ResultCardLine::Kind::kProblem:
        lines += 'P';
        break;
      case ResultCardLine::Kind::kNote:
        lines += 'N';
        break;
    }
    for (size_t i = 0; i < line.parts.size(); ++i) {
      if (i > 0) lines += '\t';
      lines += line.parts[i];
    }
  }
  aromatics_page_card(ResultCardText(card_, time).c_str(), lines.c_str());
}

void WebHost::CourseInProgress(bool in_progress) {
  aromatics_page_course(in_progress ? 1 : 0);
}

void WebHost::ShowEndedAndAwaitStart(const std::string& error) {
  aromatics_page_ended(error.c_str());
}

}  // namespace aromatics
