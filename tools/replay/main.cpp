// aromatics-replay SCRIPT OUTDIR: runs the program headless from a key script, writing its shots.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "host/headless/key_script.h"
#include "host/headless/replay.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: aromatics-replay SCRIPT OUTDIR\n");
    return 2;
  }
  const std::string script_path = argv[1];
  std::ifstream in(script_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "aromatics-replay: cannot read %s\n", script_path.c_str());
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();

  std::string error;
  const std::optional<aromatics::KeyScript> script = aromatics::ParseKeyScript(text.str(), error);
  if (!script) {
    std::fprintf(stderr, "aromatics-replay: %s: %s\n", script_path.c_str(), error.c_str());
    return 2;
  }
  const aromatics::ReplayOutcome outcome = aromatics::RunReplay(
      *script, argv[2], [](aromatics::Machine& m) { return aromatics::RunProgram(m); });
  if (outcome.status != 0) std::fprintf(stderr, "aromatics-replay: %s\n", outcome.message.c_str());
  return outcome.status;
}
