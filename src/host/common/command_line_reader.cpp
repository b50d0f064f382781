// The command line of the hosts' programs read with getopt_long, errors quoted short and escaped.
#include "host/common/command_line_reader.h"

#include <getopt.h>

#include <cstring>

#include "host/quoting/quoted_text.h"

namespace aromatics {
namespace {

// getopt_long's value for the option at an index: above any character, so that a long option
// cannot be confused with a short one.
constexpr int kFirstLongValue = 256;

// The option word as written, without any "=value".
std::string OptionName(const char* arg) {
  const char* equals = std::strchr(arg, '=');
  return equals ? std::string(arg, equals) : std::string(arg);
}

// The option getopt_long names by `value`: its value for a long option or a short option's letter.
const OptionDef* DefFor(int value, std::span<const OptionDef> defs) {
  if (value >= kFirstLongValue) return &defs[value - kFirstLongValue];
  for (const OptionDef& def : defs) {
    if (def.letter != 0 && def.letter == value) return &def;
  }
  return nullptr;
}

}  // namespace

ReadCommandLine ReadArguments(int argc, char** argv, std::span<const OptionDef> defs,
                              const OptionCheck& check) {
  std::vector<option> options;
  std::string letters = ":";  // a missing value is told apart from an unknown option
  for (size_t i = 0; i < defs.size(); ++i) {
    const OptionDef& def = defs[i];
    const int has_arg = def.value_kind ? required_argument : no_argument;
    options.push_back({def.name, has_arg, nullptr, kFirstLongValue + static_cast<int>(i)});
    if (def.letter != 0) {
      letters += def.letter;
      if (def.value_kind) letters += ':';
    }
  }
  options.push_back({nullptr, 0, nullptr, 0});

  ReadCommandLine line;
  auto fail = [&line](std::string message) {
    if (line.error.empty()) line.error = std::move(message);  // the first error is the one told
  };
  optind = 0;  // glibc: start afresh
  opterr = 0;  // every message is the program's own
  int c;
  while ((c = getopt_long(argc, argv, letters.c_str(), options.data(), nullptr)) != -1) {
    // The argument just read (getopt_long has moved past it).
    const char* arg = argv[optind - 1];
    if (const OptionDef* def = c == ':' || c == '?' ? nullptr : DefFor(c, defs)) {
      ReadOption read{def->id, def->value_kind && optarg ? optarg : ""};
      if (check) {
        const std::string wrong = check(read);
        if (!wrong.empty()) fail(wrong);
      }
      line.options.push_back(std::move(read));
      continue;
    }
    if (c == ':') {  // only an option that takes a value can miss it
      fail("option " + QuoteForMessage(OptionName(arg)) + " needs " +
           DefFor(optopt, defs)->value_kind);
    } else if (optopt >= kFirstLongValue) {
      fail("option " + QuoteForMessage(OptionName(arg)) + " takes no value");
    } else if (optopt != 0) {
      fail("unknown option " + QuoteForMessage(std::string("-") + static_cast<char>(optopt)));
    } else {
      fail("unknown option " + QuoteForMessage(arg));
    }
  }
  for (int i = optind; i < argc; ++i) line.operands.emplace_back(argv[i]);
  return line;
}

std::string UsageLine(const std::string& program, const std::string& what) {
  return program + ": " + what + "; see '" + program + " --help'";
}

}  // namespace aromatics
