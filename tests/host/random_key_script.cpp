// The random key-script generator: weighted steps that move the course on, mixed with noise.
#include "random_key_script.h"

#include <cctype>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

namespace aromatics {
namespace {

// Every key name of the script format; f1 is left to the quit steps, so that a stray Y can
// only answer the questions the course itself asks.
const std::vector<std::string>& AnyKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {
        "f2",    "f3",     "f4",    "f5",    "f6",     "f7",       "f8",  "f9",   "f10",
        "esc",   "return", "enter", "space", "tab",    "del",      "bs",  "ins",  "help",
        "home",  "stop",   "copy",  "xfer",  "rollup", "rolldown", "up",  "down", "left",
        "right", "shift",  "ctrl",  "grph",  "kana",   "caps",     "kp*", "kp+",  "kp=",
        "kp,",   "kp.",    "kp-",   "kp/",   "-",      "^",        "yen", "@",    "[",
        ";",     ":",      "]",     ",",     ".",      "/",        "_"};
    for (char c = '0'; c <= '9'; ++c) k.push_back(std::string(1, c));
    for (char c = 'a'; c <= 'z'; ++c) k.push_back(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) k.push_back(std::string("kp") + c);
    return k;
  }();
  return keys;
}

// The keys the course reacts to: they carry it through problems, questions and explanations.
const std::vector<std::string> kCourseKeys = {"space", "esc",  "help", "return", "1", "2", "3",
                                              "4",     "5",    "6",    "7",      "8", "9", "del",
                                              "up",    "down", "left", "right",  "y", "n"};
const std::vector<std::string> kModifiers = {"shift", "ctrl", "grph"};

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  RandomKeyScript Make(int64_t key_events) {
    Line("# random key script, seed " + std::to_string(seed_of_rng_));
    Line("clock " + Two(Below(24)) + ":" + Two(Below(60)) + ":" + Two(Below(60)));
    while (events_ < key_events) Step();
    Finish();
    return {text_, events_};
  }

  uint32_t seed_of_rng_ = 0;

 private:
  uint32_t Below(uint32_t n) { return rng_() % n; }
  bool Chance(uint32_t percent) { return Below(100) < percent; }
  const std::string& Pick(const std::vector<std::string>& v) { return v[Below(v.size())]; }
  static std::string Two(uint32_t n) {
    char two[4];
    std::snprintf(two, sizeof two, "%02u", n % 100);
    return two;
  }

  void Line(const std::string& s) { text_ += s + "\n"; }
  // Key names and words in any letter case now and then.
  std::string Cased(std::string s) {
    if (Chance(10)) {
      for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
  }
  void Tap(const std::string& key) {
    Line(Cased("tap") + " " + Cased(key));
    events_ += 2;
  }
  void Press(const std::string& key) {
    Line("press " + Cased(key));
    held_.insert(key);
    ++events_;
  }
  void Release(const std::string& key) {
    Line("release " + Cased(key));
    held_.erase(key);
    ++events_;
  }
  void ReleaseAll() {
    while (!held_.empty()) Release(*held_.begin());
  }
  void Shot() { Line("shot s" + std::to_string(shots_++)); }

  void Step() {
    if (events_ >= next_shot_) {
      Shot();
      next_shot_ = events_ + 150 + Below(100);
    }
    const uint32_t r = Below(100);
    if (r < 42) {
      Tap(Pick(kCourseKeys));
    } else if (r < 55) {
      Tap(Pick(AnyKeys()));
    } else if (r < 63) {
      Chord();
    } else if (r < 67) {
      // A key held across waits and released later (or by a later chord or the end).
      const std::string& key = Pick(Chance(50) ? kCourseKeys : AnyKeys());
      if (held_.count(key)) {
        Release(key);
      } else {
        Press(key);
      }
    } else if (r < 70) {
      Line(std::string("lock ") + (Chance(50) ? "caps" : "kana") + (Chance(50) ? " on" : " off"));
      ++events_;
    } else if (r < 80) {
      Line(Chance(60) ? "wait" : "wait " + std::to_string(1 + Below(5)));
    } else if (r < 90) {
      Advance();
    } else if (r < 95) {
      QuitDeclined();
    } else if (r < 97) {
      ReleaseAll();
    } else {
      Type();
    }
  }

  void Chord() {
    std::vector<std::string> pressed;
    for (uint32_t n = 1 + Below(2); n > 0; --n) {
      const std::string& m = Chance(70) ? Pick(kModifiers) : Pick(AnyKeys());
      if (held_.count(m)) continue;
      Press(m);
      pressed.push_back(m);
    }
    for (uint32_t n = 1 + Below(3); n > 0; --n) Tap(Pick(Chance(60) ? kCourseKeys : AnyKeys()));
    for (const std::string& k : pressed) {
      if (Chance(85)) Release(k);
    }
  }

  void Advance() {
    const uint32_t r = Below(100);
    if (r < 50) {
      Line("advance " + std::to_string(1 + Below(999)) + "ms");
    } else if (r < 85) {
      Line("advance " + std::to_string(1 + Below(5)) + "." + std::to_string(Below(10)) + "s");
    } else if (r < 95) {
      Line("advance " + std::to_string(10 + Below(30)) + "s");
    } else {
      Line("advance " + std::to_string(Below(100000)) + "us");
    }
  }

  // f·1 (now and then with SHIFT), maybe some keys the question ignores, then N.
  void QuitDeclined() {
    ReleaseAll();  // CTRL held would turn the N into a control code
    const bool shifted = Chance(20) && !held_.count("shift");
    if (shifted) Press("shift");
    Tap("f1");
    if (shifted) Release("shift");
    if (Chance(70)) Line("wait");
    for (uint32_t n = Chance(40) ? 1 + Below(4) : 0; n > 0; --n) {
      std::string key;
      do key = Pick(AnyKeys());
      while (key == "y");
      Tap(key);
    }
    Tap("n");
  }

  void Type() {
    std::string line = "type ";
    static const char kChars[] = "0123456789 abcdefghijklmnopqrstuvwxyz";
    for (uint32_t n = 1 + Below(6); n > 0; --n) {
      char c = kChars[Below(sizeof kChars - 1)];
      if (c == 'y') c = 'n';  // Y could end the quit question a declined f·1 left open
      line += c;
      events_ += 2;
    }
    if (line[5] == ' ') line[5] = '5';  // the parser drops blanks at either end
    if (line.back() == ' ') line.back() = '5';
    Line(line);
  }

  void Finish() {
    Line("wait");
    Shot();
    ReleaseAll();
    const uint32_t r = Below(100);
    if (r < 25) {
      Line("close");
    } else {
      Tap("f1");
      Line("wait");
      if (r >= 75) {
        for (uint32_t n = 1 + Below(3); n > 0; --n) Tap(Chance(50) ? "x" : "space");
      }
      Tap(Chance(80) ? "y" : "Y");
    }
    Line("expect-exit 0");
  }

  std::mt19937 rng_;
  std::string text_;
  int64_t events_ = 0;
  int64_t next_shot_ = 0;
  int shots_ = 0;
  std::set<std::string> held_;
};

}  // namespace

RandomKeyScript MakeRandomKeyScript(uint32_t seed, int64_t key_events) {
  Generator g(seed);
  g.seed_of_rng_ = seed;
  return g.Make(key_events);
}

}  // namespace aromatics
