// Composition kept between frames, and presents that name only what changed: a host that applies
// just those rectangles shows the frame.
#include <gtest/gtest.h>

#include <functional>

#include "display/machine.h"
#include "support/fake_host.h"

namespace aromatics {
namespace {

// The right and lower ends are exclusive, so a rectangle that exactly fills the area counts as
// inside.
bool Inside(const Rect& r, const Rect& area) {
  return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
         r.y + r.height <= area.y + area.height;
}

// Rectangles that merely share an edge do not overlap: one ending at x = 8 and one starting there
// pass the test below.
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
  // The fourteen full-width characters fill columns 14 to 41. The attribute has to follow the
  // text, since printing resets the attribute of the cells it writes.
  for (int c = 14; c < 42; ++c) m.SetCellAttribute(c, 23, 0x85);
}

constexpr Rect Band(int row) {
  // Text row 17, for example, is the strip from y = 272 to 287 over the full width.
  return {0, row * kCellHeight, kScreenWidth, kCellHeight};
}

// The change runs between two presents, and within limits where the second one may report
// rectangles. A case bounded by the whole screen leaves the extent open and relies on the
// comparison of the pictures.
struct Case {
  const char* what;
  std::function<void(Machine&)> change;
  Rect within;  // every changed rectangle lies inside
};

TEST(Presents, NameOnlyTheChangedRectanglesAndTheyAreEnough) {
  // Text bounds come from cells of 8 by 16 pixels: column 10, row 5 starts at 80, 80. The line
  // from x = 100 to 300 is allowed whole bytes, 96 up to 304, which makes it 208 wide, and rows
  // 100 to 120 make it 21 high.
  const Case cases[] = {
      {"one character",
       [](Machine& m) { m.SetTextCursor(10, 5), m.PutText("A", false); },
       {80, 80, 8, 16}},
      {"one row's highlight",
       [](Machine& m) {
         // Columns 14 to 41 of row 23 give x = 112, width 28 * 8 = 224 and y = 23 * 16 = 368.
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
      {"text cleared", [](Machine& m) { m.ClearScreen(ClearMode::kText); }, kWholeScreen},
      {"text and page cleared", [](Machine& m) { m.ClearScreen(ClearMode::kTextAndGraphics); },
       kWholeScreen},
      {"scrolled",
       [](Machine& m) {
         m.SetTextCursor(0, 24);
         // Ending a line on the last row scrolls the plane, so text far from the cursor moves too.
         m.PutText("scroll", true);
       },
       kWholeScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FakeHost host;
    Machine m(host);
    BusyScreen(m);
    // This pause lets the machine present the starting picture. Without it the change would be
    // part of the first present, which names the whole screen.
    m.Pause(200);
    ASSERT_GE(host.presents, 1);
    const int before = host.presents;
    c.change(m);
    m.Pause(200);
    // The change must arrive in exactly one present, because last_changed describes the latest
    // present and the checks below read nothing else.
    ASSERT_EQ(host.presents, before + 1);
    ASSERT_FALSE(host.last_changed.empty());
    for (size_t i = 0; i < host.last_changed.size(); ++i) {
      const Rect& r = host.last_changed[i];
      EXPECT_TRUE(Inside(r, c.within)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
      EXPECT_GT(r.width * r.height, 0);
      // Comparing each rectangle with the earlier ones covers every pair once; an overlap would
      // mean that pixels are sent twice.
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(r, host.last_changed[j]));
    }
    Frame now;
    m.ComposeFrame(now, host.now);
    // The rectangles may be small but must also be enough: a changed pixel outside them would
    // leave the host's picture different from a full composition.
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

  // Writing a value that is already there must not count as a change, so the machine has to go by
  // the content and not by the mere call.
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
  // 0x87 is colour 4 with the visible, blink and reverse bits set.
  for (int c = 30; c < 35; ++c) m.SetCellAttribute(c, 17, 0x87);
  m.Pause(200);
  const int before = host.presents;
  // The pause lasts one full blink period, so it crosses one switch to hidden and one back to
  // shown wherever in the period it starts. That accounts for the two presents expected below.
  m.Pause(static_cast<float>(kBlinkPeriodMicros / kPauseTurnMicros));  // hidden, then shown
  EXPECT_EQ(host.presents, before + 2);
  for (const Rect& r : host.last_changed) EXPECT_TRUE(Inside(r, Band(17)));
  Frame now;
  m.ComposeFrame(now, host.now);
  EXPECT_TRUE(host.shown.pixels == now.pixels);
}

// Switched on while blinking text is hidden, steady blinking shows it at the next wait, and
// from then on the blinking row is never presented again and no wait wakes for it.
TEST(Presents, SteadyBlinkShowsHiddenTextAtOnceAndThenNeverChangesIt) {
  testing::FakeHost host;
  Machine m(host);
  m.SetTextCursor(30, 17);
  m.PutText("SPACE", false);
  for (int c = 30; c < 35; ++c) m.SetCellAttribute(c, 17, 0x87);
  m.Pause(static_cast<float>(kBlinkPeriodMicros * 3 / 4 / kPauseTurnMicros) + 10);  // hidden
  ASSERT_TRUE(BlinkHidden(host.now));
  Frame visible;
  m.ComposeFrame(visible, 0);
  ASSERT_FALSE(host.shown.pixels == visible.pixels);
  m.SetSteadyBlink(true);
  m.Pause(200);
  EXPECT_TRUE(host.shown.pixels == visible.pixels);
  const int presents = host.presents;
  const size_t waits = host.deadlines.size();
  m.Pause(static_cast<float>(3 * kBlinkPeriodMicros / kPauseTurnMicros));
  EXPECT_EQ(host.presents, presents);
  EXPECT_EQ(host.deadlines.size(), waits + 1);  // one sleep to the pause's end
  EXPECT_TRUE(host.shown.pixels == visible.pixels);
}

// A frame composed for someone else between two presents (a host's screen shot) must not hide a
// change from the next present: the host still gets every changed rectangle.
TEST(Presents, AFrameComposedInBetweenLosesNothingForTheNextPresent) {
  const std::pair<const char*, std::function<void(Machine&)>> changes[] = {
      {"text", [](Machine& m) { m.SetTextCursor(10, 5), m.PutText("A", false); }},
      {"page", [](Machine& m) { m.DrawLine(100, 100, 300, 120, 2, LineKind::kLine); }},
      {"shown page", [](Machine& m) { m.SetScreen(std::nullopt, 1, 0, 0); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    testing::FakeHost host;
    Machine m(host);
    BusyScreen(m);
    m.Pause(200);
    change(m);
    Frame between;
    // Composing here brings the machine's kept picture up to date before the host has seen the
    // change. What the host still lacks must therefore be tracked apart from what needs composing.
    m.ComposeFrame(between, host.now);
    m.Pause(200);
    // Nothing on the screen changes after the frame in between was made, so the host must end up
    // with that same picture.
    EXPECT_TRUE(host.shown.pixels == between.pixels);
  }
}

// The picture pixel by pixel from the page and the text plane, as a reference.
Frame ComposedFromScratch(const Machine& m, bool blink_hidden) {
  Frame f;
  const int shown = m.ShownPage();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // With no page shown, text lies on black.
      uint8_t p = shown >= 0 ? m.PixelAt(shown, x, y) : 0;
      const TextCell& cell = m.CellAt(x / kCellWidth, y / kCellHeight);
      const uint8_t a = cell.attribute;
      const int line = y % kCellHeight;
      if (a & attr::kShown) {
        // The vertical line is the leftmost pixel of the cell. The underline fills the cell's
        // sixteenth line, which includes that pixel.
        unsigned lines = (a & attr::kVerticalLine) ? 0x80 : 0;
        if ((a & attr::kUnderline) && line == kCellHeight - 1) lines = 0xFF;
        bool has_glyph = false;
        for (uint8_t g : cell.glyph) has_glyph = has_glyph || g != 0;
        // Blinking hides the glyph alone; the lines are added separately and stay visible.
        const unsigned glyph =
            (a & attr::kBlink) && has_glyph && blink_hidden ? 0 : cell.glyph[line];
        const bool on = ((glyph | lines) >> (7 - x % kCellWidth)) & 1;
        const auto colour = static_cast<uint8_t>(attr::ColourOf(a));
        // A reversed cell covers the graphics completely, black where the glyph or a line is and
        // the colour elsewhere. In a plain cell an unset pixel keeps the graphics value already in
        // p.
        if (a & attr::kReverse) {
          p = on ? 0 : colour;
        } else if (on) {
          p = colour;
        }
      }
      f.pixels[static_cast<size_t>(y) * kScreenWidth + x] = p;
    }
  }
  return f;
}

// The picture is kept between compositions and only its changed bands are made again: after
// every kind of change it must still equal a composition from scratch.
TEST(Composition, KeptPictureMatchesOneFromScratchAfterEveryKindOfChange) {
  testing::FakeHost host;
  // One machine goes through all the changes in order, so each starts from the picture the earlier
  // ones left. A band missed once would still be wrong in later comparisons.
  Machine m(host);
  BusyScreen(m);
  ImageBuffer image(kRingImageWords);
  ASSERT_TRUE(m.CaptureImage(350, 90, 450, 150, image));
  const std::pair<const char*, std::function<void(Machine&)>> changes[] = {
      {"pixel", [](Machine& m) { m.PlotPixel(5, 399, 3); }},
      {"line", [](Machine& m) { m.DrawLine(0, 399, 639, 0, 2, LineKind::kLine); }},
      {"filled box", [](Machine& m) { m.DrawLine(20, 30, 40, 250, 5, LineKind::kFilledBox); }},
      {"viewport cleared",
       [](Machine& m) {
         // Rows 17 to 33 begin and end inside text rows 1 and 2, so the changed area does not line
         // up with the 16-line bands.
         m.SetViewport(100, 17, 300, 33);
         m.ClearScreen(ClearMode::kGraphics);
         // The window is put back because the later changes draw on this same machine and expect
         // the full screen.
         m.SetViewport(0, 0, 639, 399);
       }},
      {"image pasted", [&](Machine& m) { m.PasteImage(10, 300, image, PasteMode::kSet); }},
      {"image pasted off the top",
       [&](Machine& m) { m.PasteImage(500, -20, image, PasteMode::kXor); }},
      {"kanji", [](Machine& m) { m.DrawKanji(600, 380, 0x3021, KanjiMode::kOpaque, 6, 1); }},
      {"hidden page drawn",
       [](Machine& m) {
         // Drawing on page 1 while page 0 is shown must leave the picture as it is; the next entry
         // then shows that page through display value 0x11.
         m.SetScreen(std::nullopt, std::nullopt, 1);
         m.DrawLine(0, 0, 639, 399, 4, LineKind::kFilledBox);
       }},
      {"hidden page shown", [](Machine& m) { m.SetScreen(std::nullopt, std::nullopt, 0, 0x11); }},
      {"graphics off", [](Machine& m) { m.SetScreen(std::nullopt, std::nullopt, 0, 0); }},
      {"first page shown again", [](Machine& m) { m.SetScreen(std::nullopt, std::nullopt, 0, 1); }},
      {"blinking text",
       [](Machine& m) {
         m.SetTextCursor(3, 2);
         m.PutText("点滅", false);
         for (int c = 3; c < 7; ++c) m.SetCellAttribute(c, 2, 0x8B);
       }},
      {"text hidden", [](Machine& m) { m.SetCellAttribute(45, 4, 0xE0); }},
      {"scrolled", [](Machine& m) { m.SetTextCursor(0, 24), m.PutText("x", true); }},
      {"text cleared", [](Machine& m) { m.ClearScreen(ClearMode::kText); }},
  };
  Frame frame;
  // This first composition creates the kept picture, so the first change is already tested as an
  // update.
  m.ComposeFrame(frame, 0);
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change(m);
    // The times fall in the visible, hidden and again visible part of the blink, so the kept
    // picture has to lose blinking glyphs and get them back after each change.
    for (int64_t at : {int64_t{0}, kBlinkPeriodMicros * 3 / 4, kBlinkPeriodMicros}) {
      m.ComposeFrame(frame, at);
      EXPECT_TRUE(frame.pixels == ComposedFromScratch(m, at == kBlinkPeriodMicros * 3 / 4).pixels)
          << "at " << at;
    }
  }
}

// Each page's picture is kept while the other is shown, and what was on view is remembered
// without a copy: pages shown in turn, with text, page lines and the blinking phase changing
// between the turns, must still present exactly what a composition from scratch shows.
TEST(Presents, PagesShownInTurnShowWhatChangedWhileTheOtherWasOnView) {
  const auto show = [](int value) {
    return [value](Machine& m) { m.SetScreen(std::nullopt, std::nullopt, std::nullopt, value); };
  };
  testing::FakeHost host;
  // Waits into the other blinking phase.
  const auto blink_turn = [&host](Machine& m) {
    m.Pause(static_cast<float>((NextBlinkChange(host.now) - host.now) / kPauseTurnMicros + 1));
  };
  const std::pair<const char*, std::function<void(Machine&)>> steps[] = {
      {"other page drawn",
       [](Machine& m) {
         m.SetScreen(std::nullopt, std::nullopt, 1);
         m.DrawLine(200, 40, 500, 300, 4, LineKind::kFilledBox);
       }},
      {"other page shown", show(0x11)},
      {"first page again", show(1)},
      {"other page again", show(0x11)},
      {"text written", [](Machine& m) { m.SetTextCursor(10, 5), m.PutText("ＯＨ", false); }},
      {"first page after the text", show(1)},
      {"hidden page drawn", [](Machine& m) { m.DrawLine(0, 0, 639, 399, 2, LineKind::kLine); }},
      {"other page after its lines", show(0x11)},
      {"first page after that", show(1)},
      {"blinking text",
       [](Machine& m) {
         m.SetTextCursor(30, 17);
         m.PutText("SPACE", false);
         for (int c = 30; c < 35; ++c) m.SetCellAttribute(c, 17, 0x87);
       }},
      {"other page with it", show(0x11)},
      {"a blink turn", blink_turn},
      {"first page in the new phase", show(1)},
      {"another blink turn", blink_turn},
      {"other page in that phase", show(0x11)},
      {"graphics off", show(0)},
      {"other page from none", show(0x11)},
      {"text cleared", [](Machine& m) { m.ClearScreen(ClearMode::kText); }},
      {"first page without text", show(1)},
  };
  Machine m(host);
  BusyScreen(m);
  m.Pause(200);
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    step(m);
    m.Pause(200);
    EXPECT_TRUE(host.shown.pixels == ComposedFromScratch(m, BlinkHidden(host.now)).pixels);
  }
}

}  // namespace
}  // namespace aromatics
