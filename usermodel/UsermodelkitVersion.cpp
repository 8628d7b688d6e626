/*
 * Gives the library's version text for exported documents.
 */
#include "UsermodelkitVersion.h"

const char* usermodelkitVersion() { return SUITE_VERSION; }
