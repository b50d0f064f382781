// Seeded random key scripts for the random-key guard: every key name, chords, locks, f·1 with
// N and other keys, time advances and waits, ending with the program asked to quit.
#pragma once

#include <cstdint>
#include <string>

namespace aromatics {

struct RandomKeyScript {
  std::string text;        // in the key-script format
  int64_t key_events = 0;  // presses, releases and lock changes in it
};

// A script of about `key_events` key events (never fewer) from the seed; the same seed always
// gives the same script. It ends by releasing every held key and leaving the program (f·1 then
// Y, or the window's close button), and expects exit code 0.
RandomKeyScript MakeRandomKeyScript(uint32_t seed, int64_t key_events);

}  // namespace aromatics
