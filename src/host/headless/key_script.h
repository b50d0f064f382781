// The replay tool's key-script format: one action per line, parsed into script actions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/script_action.h"

namespace aromatics {

// Bounds on what a script may hold; a longer line or more steps is refused (one "wait N" line
// counts N steps, a "tap" three).
constexpr size_t kMaxScriptLineBytes = 4096;
constexpr size_t kMaxScriptSteps = 1'000'000;
// The most virtual time a script's advance and at steps may ask for together (each advance adds
// its duration, an at raises the total to its time): a day, more than any real use reaches, and
// a run that stays short in real time (the clock moves at most 10 ms per key poll).
constexpr int64_t kMaxScriptVirtualMicros = int64_t{24} * 3600 * 1'000'000;
// The largest script file ReadKeyScriptFile takes.
constexpr size_t kMaxScriptFileBytes = size_t{16} << 20;

// The format is described in docs/key-script.md.
struct KeyScript {
  std::deque<ScriptAction> actions;  // a deque: a long script never needs one block twice its size
  std::optional<int> expected_exit;  // from an "expect-exit N" line
};

// Parses a script; on error returns nullopt and sets `error` to "line N: what is wrong".
std::optional<KeyScript> ParseKeyScript(const std::string& text, std::string& error);
// Reads a script file whole into `text`. The path must name a readable regular file of at most
// kMaxScriptFileBytes; anything else (a directory, a device, a pipe) is refused before it is
// read, and `error` says why: "cannot read PATH: reason".
bool ReadKeyScriptFile(const std::string& path, std::string& text, std::string& error);
// The key named in a script ("esc", "f1", "a", "5", "kp5", "right", ...), in any letter case.
std::optional<Pc98Key> KeyByName(const std::string& name);
// Every key name a script may use, in lower case.
std::vector<std::string> KeyNames();
// A duration: a decimal number with an optional unit us, ms (the default) or s: "250", "1.5s".
std::optional<int64_t> ParseDurationMicros(const std::string& text);

}  // namespace aromatics
