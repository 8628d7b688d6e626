#pragma once

#include "modalitykit_global.h"

MODALITYKIT_EXPORT const char* modalityKitVersion();
