#pragma once

// Symbols of libstatfit are hidden unless marked; the marked ones are the
// library's exported interface.
#if defined(STATFIT_BUILD)
#  define STATFIT_EXPORT __attribute__((visibility("default")))
#else
#  define STATFIT_EXPORT __attribute__((visibility("default")))
#endif
