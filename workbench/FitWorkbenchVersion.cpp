/*
 * Hands out the suite's version text, taken from the SUITE_VERSION macro.
 */
#include "FitWorkbenchVersion.h"

const char* fitWorkbenchVersion() { return SUITE_VERSION; }
