#pragma once

#define MODALITYKIT_EXPORT __attribute__((visibility("default")))
