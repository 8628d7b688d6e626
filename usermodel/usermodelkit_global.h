#pragma once

// Symbols of libusermodelkit are hidden unless marked with this macro.
#define USERMODELKIT_EXPORT __attribute__((visibility("default")))
