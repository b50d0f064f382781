// Running the real program in the headless host from a key script, for scenario tests.
#include "support/scenario.h"
