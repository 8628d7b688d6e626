#include "FileAccess.h"

#include <clocale>
#include <sys/stat.h>

#include <gsl/gsl_errno.h>

namespace platform {

std::string nativePath(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool pathExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(nativePath(path).c_str(), &st) == 0;
}

void useCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace platform

// GSL's default handler aborts the process on a bad argument; the library
// checks arguments itself and treats GSL status codes as failures instead.
__attribute__((constructor)) static void statfitLibraryInit() { gsl_set_error_handler_off(); }
