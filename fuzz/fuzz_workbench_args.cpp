// Any argument list for the fit workbench's host program: a mode, and an
// error text exactly when the mode is Invalid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzArguments.h"
#include "WorkbenchCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WorkbenchCommandLine line = WorkbenchCommandLine::parse(fuzzargs::split(data, size));
    if ((line.mode() == WorkbenchCommandLine::Invalid) == line.error().empty()) std::abort();
    if (line.mode() == WorkbenchCommandLine::Help) WorkbenchCommandLine::usage("fitworkbench");
    return 0;
}
