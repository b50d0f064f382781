// A loaded course and a machine on the headless host, for running one flow routine at a time
// under a key script.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/content.h"
#include "display/machine.h"
#include "display/text.h"
#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "flow/flow.h"
#include "flow/flow_internal.h"
#include "state/state.h"
#include "support/course_fixture.h"
#include "support/scenario.h"

namespace aromatics::testing {

// How a routine run by RunRoutine ended.
enum Outcome { kReturned = 0, kRestarted = 1, kTerminated = 2 };

// One course state and one machine; tests may hold several.
struct FlowBench : CourseFixture {
  using CourseFixture::CourseFixture;

  // Runs the routine under the script built so far: kReturned, kRestarted or kTerminated, or
  // Scenario::kExhausted when it still waits for a key after the script's last step.
  int RunRoutine(const std::function<void(State&, Machine&)>& routine) {
    return sc.Run([&](Machine& m) {
      try {
        routine(s, m);
      } catch (const RestartRequest&) {
        return static_cast<int>(kRestarted);
      } catch (const TerminateRequest&) {
        return static_cast<int>(kTerminated);
      }
      return static_cast<int>(kReturned);
    });
  }

  // The exercise screen of compound mno as the problem's first screen shows it, with the stored
  // arrangement filled in (both ways into the explanation end with the answer shown).
  void AnsweredScreen(Machine& m, int mno, int imon = 1) {
    s.flow.MNO = static_cast<float>(mno);
    s.flow.IMON = static_cast<float>(imon);
    s.exercise.KOTAE = {};
    SetAnswerKey(s);
    m.SetScreen(screen::kMode640x400, 1, 0, screen::kShowPage0);
    DrawExerciseScreen(s, m);
    ShowAnswer(s, m);
  }

  // Every compound 1..MMAX asked except those listed.
  void AskAllBut(std::initializer_list<int> left) {
    s.flow.SUMI = {};
    for (int i = 1; i <= RoundToInt(s.content.MMAX); ++i) s.flow.SUMI[static_cast<size_t>(i)] = 1;
    for (int i : left) s.flow.SUMI[static_cast<size_t>(i)] = 0;
  }

  std::string Cells(int column, int row, int count) const {
    return sc.CellsText(column, row, count);
  }
  // True when every cell of the range is a blank.
  bool Blank(int column, int row, int count) const {
    return Cells(column, row, count) == std::string(static_cast<size_t>(count), ' ');
  }
  // The attribute of every cell of the range, or -1 when they differ.
  int AttrOver(int column, int row, int count) const {
    const int a = sc.Attr(column, row);
    for (int c = column; c < column + count; ++c) {
      if (sc.Attr(c, row) != a) return -1;
    }
    return a;
  }
};

class FlowTest : public ::testing::Test, public FlowBench {};

}  // namespace aromatics::testing
