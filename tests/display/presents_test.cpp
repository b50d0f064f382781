// Presents name only what changed: a host that applies just those rectangles shows the frame.
#include <gtest/gtest.h>

#include <functional>

#include "display/machine.h"
#include "support/fake_host.h"

namespace aromatics {
namespace {

bool Inside(const Rect& r, const Rect& area) {
  return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
         r.y + r.height <= area.y + area.height;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A screen with graphics, text on several rows, a highlighted row and a blinking one.
void BusyScreen(Machine& m) {
  m.SetScreen(3, 1, 0, 1);
  m.DrawLine(0, 0, 639, 399, 7, LineKind::kBox);
  m.DrawLine(359, 95, 623, 255, 6, LineKind::kFilledBox);
  m.SetTextColor(6);
  for (int row = 4; row < 12; ++row) {
    m.SetTextCursor(45, row);
    m.PutText("ＣＯＯＨ　カルボキシル基", true);
  }
  m.SetTextCursor(14, 23);
  m.PutText("リタ－ンキ－を押して下さい。", true);
  for (int c = 14; c < 42; ++c) m.SetCellAttribute(c, 23, 0x85);
}

constexpr Rect Band(int row) {
  return {0, row * kCellHeight, kScreenWidth, kCellHeight};
}

struct Case {
  const char* what;
  std::function<void(Machine&)> change;
  Rect within;  // every changed rectangle lies inside
};

TEST(Presents, NameOnlyTheChangedRectanglesAndTheyAreEnough) {
  const Case cases[] = {
      {"one character",
       [](Machine& m) { m.SetTextCursor(10, 5), m.PutText("A", false); },
       {80, 80, 8, 16}},
      {"one row's highlight",
       [](Machine& m) {
         for (int c = 14; c < 42; ++c) m.SetCellAttribute(c, 23, 0xE5);
       },
       {112, 368, 224, 16}},
      {"a line",
       [](Machine& m) { m.DrawLine(100, 100, 300, 120, 2, LineKind::kLine); },
       {96, 100, 208, 21}},
      {"two rows apart",
       [](Machine& m) {
         m.SetTextCursor(0, 1), m.PutText("x", false);
         m.SetTextCursor(79, 20), m.PutText("y", false);
       },
       kWholeScreen},
      {"the other page shown", [](Machine& m) { m.SetScreen(std::nullopt, 1, 0, 2); },
       kWholeScreen},
      {"text cleared", [](Machine& m) { m.ClearScreen(1); }, kWholeScreen},
      {"text and page cleared", [](Machine& m) { m.ClearScreen(3); }, kWholeScreen},
      {"scrolled",
       [](Machine& m) {
         m.SetTextCursor(0, 24);
         m.PutText("scroll", true);
       },
       kWholeScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FakeHost host;
    Machine m(host);
    BusyScreen(m);
    m.Pause(200);
    ASSERT_GE(host.presents, 1);
    const int before = host.presents;
    c.change(m);
    m.Pause(200);
    ASSERT_EQ(host.presents, before + 1);
    ASSERT_FALSE(host.last_changed.empty());
    for (size_t i = 0; i < host.last_changed.size(); ++i) {
      const Rect& r = host.last_changed[i];
      EXPECT_TRUE(Inside(r, c.within)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
      EXPECT_GT(r.width * r.height, 0);
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(r, host.last_changed[j]));
    }
    Frame now;
    m.ComposeFrame(now, host.now);
    EXPECT_TRUE(host.shown.pixels == now.pixels);
  }
}

TEST(Presents, TheFirstNamesTheWholeScreenAndAnUnchangedScreenIsNotPresented) {
  testing::FakeHost host;
  Machine m(host);
  m.Pause(200);
  ASSERT_EQ(host.presents, 1);
  ASSERT_EQ(host.last_changed.size(), 1u);
  EXPECT_EQ(host.last_changed[0], kWholeScreen);

  m.SetCellAttribute(3, 3, m.CellAt(3, 3).attribute);  // the same value again
  m.SetTextCursor(3, 3);
  m.PutText(" ", false);  // a blank over a blank
  m.Pause(200);
  EXPECT_EQ(host.presents, 1);
}

TEST(Presents, ABlinkChangeNamesOnlyTheBlinkingRow) {
  testing::FakeHost host;
  Machine m(host);
  BusyScreen(m);
  m.SetTextCursor(30, 17);
  m.PutText("SPACE", false);
  for (int c = 30; c < 35; ++c) m.SetCellAttribute(c, 17, 0x87);
  m.Pause(200);
  const int before = host.presents;
  m.Pause(static_cast<float>(kBlinkPeriodMicros / kPauseTurnMicros));  // hidden, then shown
  EXPECT_EQ(host.presents, before + 2);
  for (const Rect& r : host.last_changed) EXPECT_TRUE(Inside(r, Band(17)));
  Frame now;
  m.ComposeFrame(now, host.now);
  EXPECT_TRUE(host.shown.pixels == now.pixels);
}

}  // namespace
}  // namespace aromatics
