/*
 * Marks a symbol for export under GCC/Clang default symbol visibility.
 */
#pragma once

#define SIMKERNEL_EXPORT __attribute__((visibility("default")))
