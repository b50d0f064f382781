// Leak checking is off in the desktop host's tests: the system graphics libraries that SDL loads
// and unloads leave allocations behind at exit. Accesses are still checked, and the headless
// tests check the program's own leaks.
extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}
