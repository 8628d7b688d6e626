#pragma once

#include "usermodelkit_global.h"

// Version of the user-model library, as written into exported documents.
USERMODELKIT_EXPORT const char* usermodelkitVersion();
