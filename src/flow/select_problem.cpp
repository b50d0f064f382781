// Problem selection: the preparing notice, a random unasked compound and its answer key.
#include <cmath>
#include <stdexcept>
#include <string>

#include "display/text.h"
#include "flow/flow.h"
#include "flow/flow_internal.h"
#include "state/layout.h"

namespace aromatics {

namespace {

// The highest compound number the asked flags can hold.
int LastCompound(float mmax) {
  const int last = RoundToInt(mmax);
  const int bound = static_cast<int>(Numbers<30>{}.size()) - 1;
  return last < bound ? last : bound;
}

// The notice while the problem is chosen.
constexpr const char* kPreparingNotice = "問題を作成しています";

}  // namespace

float DrawnCompound(float r, float mmax) {
  return std::floor(r * mmax + 0.5f);
}

float FindUnaskedCompound(const Numbers<30>& sumi, float mmax, float start) {
  const int last = LastCompound(mmax);
  bool any_left = false;
  for (int i = 1; i <= last && !any_left; ++i) any_left = sumi[static_cast<size_t>(i)] == 0;
  if (!any_left) {
    throw std::logic_error("SelectProblem: every compound 1.." + std::to_string(last) +
                           " has been asked; the run should have ended");
  }
  // MMAX never exceeds the table, but the search keeps to it whatever MMAX says.
  const float top = static_cast<float>(last);
  float mno = start;
  for (;;) {
    if (mno > top) mno = 1;
    if (mno == 0) mno = top;
    if (mno < 0) mno = 1;  // never drawn; taken to the start of the range
    if (sumi[static_cast<size_t>(RoundToInt(mno))] == 0) return mno;
    mno = mno + 1;
  }
}

void SetAnswerKey(State& s) {
  const size_t mno = static_cast<size_t>(RoundToInt(s.flow.MNO));
  for (size_t p = 1; p <= 6; ++p) s.flow.SEIKAI[p][1] = s.content.KAI[mno][p];
  for (size_t p = 1; p <= 6; ++p) s.flow.SEIKAI[p][2] = s.content.KAI[mno][kMirrorPosition[p]];
}

int ClockSeed(const std::string& clock_text) {
  const float sum = TextValue(Mid(clock_text, 1, 2)) + TextValue(Mid(clock_text, 4, 2)) +
                    TextValue(Mid(clock_text, 7, 2));
  return RoundToInt(sum);
}

void SelectProblem(State& s, Machine& m) {
  FlowState& f = s.flow;
  ExerciseState& e = s.exercise;
  const ContentState& c = s.content;

  SetNormalScreen(m);
  // A fresh answer, key and grading copy for this problem.
  e.KOTAE = {};
  f.SEIKAI = {};
  e.DUM = {};
  f.IMON = f.IMON + 1;
  e.GENTEN = 0;
  m.ClearScreen(ClearMode::kTextAndGraphics);

  m.SetTextCursor(28, 12);
  m.SetTextColor(5);
  m.PutText(kPreparingNotice, true);
  {
    ScreenMeaning& meaning = m.EditMeaning();
    meaning = ScreenMeaning();
    meaning.scene = Scene::kPreparing;
    meaning.texts = {kPreparingNotice};
    meaning.score = RoundToInt(f.TOKUTEN);
    meaning.course_size = RoundToInt(c.MMAX);
  }
  m.DrawLine(184, 176, 424, 224, 7, LineKind::kBox);

  // Reseeded from the clock at every problem: hours + minutes + seconds, 0..141.
  m.SeedRandom(ClockSeed(m.ClockText()));
  f.MNO = DrawnCompound(m.NextRandom(), c.MMAX);
  f.MNO = FindUnaskedCompound(f.SUMI, c.MMAX, f.MNO);
  const size_t mno = static_cast<size_t>(RoundToInt(f.MNO));
  // Asked from the moment it is chosen, whatever the learner then does.
  f.SUMI[mno] = 1;

  SetAnswerKey(s);

  m.Pause(10000);
}

}  // namespace aromatics
