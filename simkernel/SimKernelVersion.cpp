/*
 * Returns the version string the build defines as SUITE_VERSION.
 */
#include "SimKernelVersion.h"

const char* simKernelVersion() { return SUITE_VERSION; }
