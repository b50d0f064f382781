// Leak checking is off inside the desktop host's test program: its windows go through SDL's
// texture framebuffer, which loads Mesa, and Mesa's memory is freed with a library unloaded
// before the check. Accesses are still checked; the runs of the real program (command line,
// X server) check leaks at exit, and the headless tests check the program's own.
extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}
