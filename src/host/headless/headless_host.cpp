// Placeholder until the headless host exists.
#include "host/headless/headless_host.h"
