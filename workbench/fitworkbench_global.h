#pragma once

// Symbols of libFitWorkbench are hidden unless marked with this macro.
#define FITWORKBENCH_EXPORT __attribute__((visibility("default")))
