/*
 * Exported access to the suite's version text, for callers outside the library.
 */
#pragma once

#include "fitworkbench_global.h"

FITWORKBENCH_EXPORT const char* fitWorkbenchVersion();
