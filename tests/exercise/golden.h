// Comparing a screen with its golden text dump and PNG; a mismatch leaves NAME-ACTUAL.* beside it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "display/frame.h"
#include "display/machine.h"
#include "host/headless/headless_host.h"

namespace aromatics::testing {

inline std::string ReadWholeFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Compares the machine's screen (composed with blinking text visible) with
// golden/NAME.txt and golden/NAME.png. With AROMATICS_UPDATE_GOLDEN=1 the golden files are
// (re)written instead.
inline void ExpectGolden(const Machine& m, const std::string& name) {
  const std::string base = std::string(AROMATICS_GOLDEN_DIR) + "/" + name;
  Frame frame;
  m.ComposeFrame(frame, 0);
  const std::string text = TextDump(m);
  const char* update = std::getenv("AROMATICS_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    WriteWholeFile(base + ".txt", text);
    std::string error;
    ASSERT_TRUE(WritePng(frame, base + ".png", &error)) << error;
    return;
  }
  bool ok = false;
  const std::string golden_text = ReadWholeFile(base + ".txt", ok);
  ASSERT_TRUE(ok) << "no golden file " << base << ".txt (AROMATICS_UPDATE_GOLDEN=1 writes it)";
  Frame golden_frame;
  std::string error;
  ASSERT_TRUE(ReadPng(base + ".png", golden_frame, &error)) << error;
  const bool text_same = text == golden_text;
  const bool frame_same = frame.pixels == golden_frame.pixels;
  if (!text_same || !frame_same) {
    WriteWholeFile(base + "-ACTUAL.txt", text);
    WritePng(frame, base + "-ACTUAL.png");
  }
  EXPECT_TRUE(text_same) << "text differs from " << base << ".txt; see " << base << "-ACTUAL.txt";
  EXPECT_TRUE(frame_same) << "picture differs from " << base << ".png; see " << base
                          << "-ACTUAL.png";
}

}  // namespace aromatics::testing
