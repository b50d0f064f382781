// The replay tool's key-script format: one action per line, parsed into script actions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"

namespace aromatics {

struct KeyScript {
  std::vector<ScriptAction> actions;
  std::optional<int> expected_exit;  // from an "expect-exit N" line
};

// Parses a script; on error returns nullopt and sets `error` to "line N: what is wrong".
std::optional<KeyScript> ParseKeyScript(const std::string& text, std::string& error);
// The key named in a script ("esc", "f1", "a", "5", "kp5", "right", ...).
std::optional<Pc98Key> KeyByName(const std::string& name);

}  // namespace aromatics
