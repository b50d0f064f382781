// The graphics pages: pages and display values, rounding, lines and boxes, the clearing window,
// image capture and paste, kanji.
#include <gtest/gtest.h>

#include "display/font.h"
#include "display/machine.h"
#include "support/fake_host.h"

namespace aromatics {
namespace {

// The host is declared before the machine because members are built in declaration order and m
// takes a reference to it. GoogleTest makes a new fixture for each test, so pages, window and
// cursor start afresh.
class MachineGraphics : public ::testing::Test {
 protected:
  testing::FakeHost host;
  Machine m{host};
  Frame frame;

  // Counts over the whole page, so a total that equals the expected area also rules out stray
  // pixels of that colour elsewhere.
  int CountOnPage(int page, int colour) const {
    int n = 0;
    for (uint8_t p : m.Page(page)) n += p == colour;
    return n;
  }
};

// The third argument is the page drawn on and the fourth the display value; either can be left out
// without touching the other. A display value of 1 shows page 0, 17 shows page 1, and 0 shows no
// page, which ShownPage reports as -1.
TEST_F(MachineGraphics, AbsentSetScreenArgumentsKeepTheirSetting) {
  m.SetScreen(3, 1, 1, 17);
  m.SetScreen(3, 2);
  EXPECT_EQ(m.ActivePage(), 1);
  EXPECT_EQ(m.DisplayValue(), 17);
  m.SetScreen(std::nullopt, std::nullopt, 0);
  EXPECT_EQ(m.ActivePage(), 0);
  EXPECT_EQ(m.ShownPage(), 1);
  m.SetScreen(3, 1, std::nullopt, 1);
  EXPECT_EQ(m.ShownPage(), 0);
  m.SetScreen(3, 1, std::nullopt, 0);
  EXPECT_EQ(m.ShownPage(), -1);
}

TEST_F(MachineGraphics, DrawingOnTheHiddenPageChangesNothingUntilItIsShown) {
  // Drawing goes to page 1 while display value 1 shows page 0, so the first frame must stay black
  // at the line. Display value 17 then brings page 1 into view without drawing it again.
  m.SetScreen(3, 1, 1, 1);
  m.DrawLine(10, 10, 100, 10, 6, LineKind::kLine);
  m.ComposeFrame(frame, 0);
  EXPECT_EQ(frame.At(50, 10), 0);
  m.SetScreen(3, 1, 0, 17);
  m.ComposeFrame(frame, 0);
  EXPECT_EQ(frame.At(50, 10), 6);
}

TEST_F(MachineGraphics, CoordinatesRoundHalvesAwayFromZero) {
  m.PlotPixel(243.5f, 10, 7);
  m.PlotPixel(243.4f, 20, 7);
  EXPECT_EQ(m.PixelAt(0, 244, 10), 7);
  EXPECT_EQ(m.PixelAt(0, 243, 10), 0);
  EXPECT_EQ(m.PixelAt(0, 243, 20), 7);
}

TEST_F(MachineGraphics, BoxOutlineCoversBothEdgesInclusive) {
  m.DrawLine(7, 16, 71, 48, 7, LineKind::kBox);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool edge = ((x == 7 || x == 71) && y >= 16 && y <= 48) ||
                        ((y == 16 || y == 48) && x >= 7 && x <= 71);
      ASSERT_EQ(m.PixelAt(0, x, y), edge ? 7 : 0) << x << "," << y;
    }
  }
  // Columns 7 to 71 are 65 pixels and rows 16 to 48 are 33. The two sides add 31 each, because
  // their corners already belong to the top and bottom edges.
  EXPECT_EQ(CountOnPage(0, 7), 2 * 65 + 2 * 31);
}

TEST_F(MachineGraphics, FilledBoxAndLines) {
  m.DrawLine(185, 28, 427, 60, 1, LineKind::kFilledBox);
  // Both corners are included: 427 - 185 + 1 = 243 columns and 60 - 28 + 1 = 33 rows.
  EXPECT_EQ(CountOnPage(0, 1), 243 * 33);
  m.DrawLine(233, 178, 233, 270, 6, LineKind::kLine);
  for (int y = 178; y <= 270; ++y) EXPECT_EQ(m.PixelAt(0, 233, y), 6);
  m.DrawLine(0, 0, 9, 3, 5, LineKind::kLine);  // a slanted line includes both end points
  EXPECT_EQ(m.PixelAt(0, 0, 0), 5);
  EXPECT_EQ(m.PixelAt(0, 9, 3), 5);
}

TEST_F(MachineGraphics, DrawingOffTheScreenIsClippedNeverWrittenOutside) {
  m.DrawLine(-1000, -1000, 2000, 2000, 4, LineKind::kLine);
  m.DrawLine(-5, 200, 700, 200, 4, LineKind::kBox);
  // This box reaches a billion pixels past the screen on every side, yet just the 256,000 visible
  // ones may be set. It covers what the two calls above drew, so the count below rests on this box
  // alone.
  m.DrawLine(-1e9f, -1e9f, 1e9f, 1e9f, 4, LineKind::kFilledBox);
  // The last pixel is 639, 399, so this point lies one column and one row outside.
  m.PlotPixel(640, 400, 4);
  m.PlotPixel(-1, -1, 4);
  EXPECT_EQ(CountOnPage(0, 4), 640 * 400);
  m.DrawLine(-100, 50, -10, 60, 3, LineKind::kLine);  // wholly outside: nothing
  EXPECT_EQ(CountOnPage(0, 3), 0);
}

TEST_F(MachineGraphics, ClearScreenTwoClearsOnlyTheWindowOfTheActivePage) {
  m.SetScreen(3, 1, 0, 1);
  m.DrawLine(0, 0, 639, 399, 7, LineKind::kFilledBox);
  m.SetTextCursor(0, 10);
  m.PutText("text", true);
  // The window includes its corners: columns 1 to 352 and rows 96 to 352, which gives the 352 *
  // 257 cleared pixels expected below. The pixel checks that follow sit on both sides of its
  // edges.
  m.SetViewport(1, 96, 352, 352);
  m.ClearScreen(ClearMode::kGraphics);
  // The full window comes back before the second clear, which is expected to blank the entire
  // page.
  m.SetViewport(0, 0, 639, 399);
  EXPECT_EQ(CountOnPage(0, 0), 352 * 257);
  EXPECT_EQ(m.PixelAt(0, 0, 200), 7);
  EXPECT_EQ(m.PixelAt(0, 1, 96), 0);
  EXPECT_EQ(m.PixelAt(0, 352, 352), 0);
  EXPECT_EQ(m.PixelAt(0, 353, 200), 7);
  EXPECT_EQ(m.PixelAt(0, 100, 95), 7);
  EXPECT_EQ(m.CellAt(0, 10).ch, U't');
  m.ClearScreen(ClearMode::kTextAndGraphics);
  EXPECT_EQ(CountOnPage(0, 0), 640 * 400);
  EXPECT_EQ(m.CellAt(0, 10).ch, U' ');
}

TEST_F(MachineGraphics, CapturedImageComesBackThroughXorPaste) {
  // A pattern with every colour, captured at an odd width, pasted onto a cleared area.
  for (int y = 96; y <= 352; ++y) {
    // One step in x adds 3 modulo 8, so eight neighbouring pixels run through all eight colours.
    // At 5, 96 the value is 15 + 480 = 495, which leaves colour 7; the next pixel gets 2.
    for (int x = 5; x <= 352; ++x) m.PlotPixel(x, y, (x * 3 + y * 5) % 8);
  }
  ImageBuffer image(kRingImageWords);
  ASSERT_TRUE(m.CaptureImage(5, 96, 352, 352, image));
  // A row of 348 pixels takes 44 bytes in each of three colour planes, since 43.5 is rounded up.
  // 44 * 3 * 257 is 33,924, and the two header words add 4.
  EXPECT_EQ(ImageBytesNeeded(348, 257), 33928u);
  const GraphicsPage original = m.Page(0);
  m.ClearScreen(ClearMode::kGraphics);
  // Exclusive or onto black yields the image itself, so after the clear the whole page must equal
  // the saved copy.
  m.PasteImage(5, 96, image, PasteMode::kXor);
  EXPECT_TRUE(m.Page(0) == original);
  m.PasteImage(5, 96, image, PasteMode::kXor);  // exclusive or twice: the area is black again
  EXPECT_EQ(CountOnPage(0, 0), 640 * 400);
}

// In bits the image is 110 and the page 011. Inverse stores 001, or gives 111, and gives 010 and
// exclusive or gives 101, which are the results in the table.
TEST(MachineGraphicsPaste, EachModeCombinesTheImageWithThePage) {
  // A nine-pixel row of colour 6 pasted over colour 3: eight whole pixels and one more.
  const struct {
    PasteMode mode;
    int result;
  } cases[] = {
      {PasteMode::kSet, 6}, {PasteMode::kInverse, 1}, {PasteMode::kOr, 7},
      {PasteMode::kAnd, 2}, {PasteMode::kXor, 5},
  };
  for (const auto& c : cases) {
    testing::FakeHost host;
    Machine m(host);
    m.DrawLine(8, 0, 16, 0, 6, LineKind::kLine);
    ImageBuffer image(kRingImageWords);
    ASSERT_TRUE(m.CaptureImage(8, 0, 16, 0, image));
    m.DrawLine(0, 0, 639, 0, 3, LineKind::kLine);
    m.PasteImage(8, 0, image, c.mode);
    for (int x = 8; x <= 16; ++x)
      EXPECT_EQ(m.PixelAt(0, x, 0), c.result) << static_cast<int>(c.mode);
    // The nine pixels end one bit into a second byte. The pixels on either side keep colour 3, so
    // the unused bits of that byte must not reach the page.
    EXPECT_EQ(m.PixelAt(0, 7, 0), 3);
    EXPECT_EQ(m.PixelAt(0, 17, 0), 3);
  }
}

TEST_F(MachineGraphics, RectangleTooBigForItsBufferIsRefused) {
  // The whole screen needs 80 * 3 * 400 + 4 = 96,004 bytes and this buffer has 200. The filler
  // value shows that a refused capture leaves the buffer as it was.
  ImageBuffer small(100, 0x1234);
  EXPECT_FALSE(m.CaptureImage(0, 0, 639, 399, small));
  for (int16_t w : small) EXPECT_EQ(w, 0x1234);
  ImageBuffer ring(kRingImageWords);
  EXPECT_TRUE(m.CaptureImage(5, 96, 352, 352, ring));
  EXPECT_FALSE(m.CaptureImage(0, 0, 639, 399, ring));
}

TEST_F(MachineGraphics, PasteOfAForgedHeaderWritesNothing) {
  // The first two words of an image are its width and height. This header claims 640 by 400
  // although the buffer holds 20 bytes; the next two cases have no header at all and a negative
  // width.
  ImageBuffer forged(10, 0);
  forged[0] = 640;
  forged[1] = 400;
  m.PasteImage(0, 0, forged, PasteMode::kXor);
  ImageBuffer empty;
  m.PasteImage(0, 0, empty, PasteMode::kXor);
  ImageBuffer negative(10, 0);
  negative[0] = -5;
  negative[1] = 3;
  m.PasteImage(0, 0, negative, PasteMode::kXor);
  EXPECT_EQ(CountOnPage(0, 0), 640 * 400);
}

TEST_F(MachineGraphics, PasteNearTheEdgeIsClipped) {
  ImageBuffer image(kRingImageWords);
  m.DrawLine(0, 0, 99, 99, 5, LineKind::kFilledBox);
  ASSERT_TRUE(m.CaptureImage(0, 0, 99, 99, image));
  m.ClearScreen(ClearMode::kGraphics);
  // From column 600 there are 40 columns left and from row 380 there are 20 rows, so 800 of the
  // 10,000 pixels land on the page.
  m.PasteImage(600, 380, image, PasteMode::kXor);
  EXPECT_EQ(CountOnPage(0, 5), 40 * 20);
}

TEST(MachineGraphicsKanji, OpaqueFillsThe16By16SquareAndGlyphOnlyLeavesItsBackground) {
  const uint8_t* glyph = JisGlyph(0x4B27);
  if (glyph == nullptr) GTEST_SKIP() << "font table not generated";
  const struct {
    KanjiMode mode;
    int background;  // what the square shows where the glyph is not
  } cases[] = {{KanjiMode::kOpaque, 1}, {KanjiMode::kGlyphOnly, 3}};
  for (const auto& c : cases) {
    testing::FakeHost host;
    Machine m(host);
    m.DrawLine(0, 0, 100, 100, 3, LineKind::kFilledBox);
    m.DrawKanji(20, 36, 0x4B27, c.mode, 7, 1);
    for (int row = 0; row < 16; ++row) {
      for (int col = 0; col < 16; ++col) {
        // A glyph is 16 rows of two bytes with the leftmost pixel in the highest bit. Row 3,
        // column 10 reads byte 7 and shifts it right by 5.
        const bool on = (glyph[row * 2 + col / 8] >> (7 - col % 8)) & 1;
        ASSERT_EQ(m.PixelAt(0, 20 + col, 36 + row), on ? 7 : c.background);
      }
    }
    // The square covers columns 20 to 35; columns 19 and 36 must keep the box's colour in both
    // modes.
    EXPECT_EQ(m.PixelAt(0, 19, 36), 3);
    EXPECT_EQ(m.PixelAt(0, 36, 36), 3);
  }
}

TEST_F(MachineGraphics, PortWriteSelectsAllFourHundredLines) {
  std::vector<OperationRecord> log;
  m.SetOperationLog(&log);
  m.WritePort(0x68, 8);
  // The log is a local variable and the machine outlives it, so the pointer is withdrawn before
  // the log goes away.
  m.SetOperationLog(nullptr);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, OperationRecord::Kind::kWritePort);
  EXPECT_EQ(log[0].args, (std::array<int, 4>{0x68, 8, 0, 0}));
}

}  // namespace
}  // namespace aromatics
