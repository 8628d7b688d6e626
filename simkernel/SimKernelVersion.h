/*
 * Declares the exported function that reports the library's version string.
 */
#pragma once

#include "simkernel_global.h"

SIMKERNEL_EXPORT const char* simKernelVersion();
