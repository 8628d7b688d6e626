#pragma once

#include <string>

#include "../statfit_global.h"

namespace platform {

// The platform's path separator wherever a path is written with '\'.
STATFIT_EXPORT std::string nativePath(const std::string& path);

// _access(path, 0): the file or folder exists.
STATFIT_EXPORT bool pathExists(const std::string& path);

// Numbers are read and written with '.' whatever the user's locale: call
// right after creating the application object (which adopts the system
// locale on Unix).
STATFIT_EXPORT void useCNumericLocale();

}  // namespace platform
