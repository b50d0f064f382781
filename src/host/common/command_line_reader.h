// The command line of the hosts' programs read with getopt_long: options in order, operands,
// and the first thing wrong told in one line that quotes the argument short and escaped.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace aromatics {

// One option a program accepts.
struct OptionDef {
  const char* name;  // the long name, without "--"
  char letter;       // the short name, or 0 for none
  // What its value is ("a number"), for the message when it is missing; nullptr when the option
  // takes no value.
  const char* value_kind;
  int id;  // the program's own number for it
};

struct ReadOption {
  int id = 0;
  std::string value;  // empty for an option that takes no value
};

struct ReadCommandLine {
  std::vector<ReadOption> options;    // as written, in order
  std::vector<std::string> operands;  // the arguments that are not options, in order
  // The first thing wrong ("unknown option '-x'"), empty when nothing is. Every argument is read
  // whatever comes before it: a bad one anywhere is an error.
  std::string error;
};

// Checks an option's value as it is read; returns what is wrong with it, or "".
using OptionCheck = std::function<std::string(const ReadOption&)>;

// Reads argv[1..argc-1] (getopt_long, reset first so that it may be called again, printing
// nothing of its own).
ReadCommandLine ReadArguments(int argc, char** argv, std::span<const OptionDef> defs,
                              const OptionCheck& check = {});

// The line a program prints for a wrong command line: "PROGRAM: WHAT; see 'PROGRAM --help'".
std::string UsageLine(const std::string& program, const std::string& what);

}  // namespace aromatics
