// Running the real program in the headless host from a key script, for scenario tests.
#pragma once
