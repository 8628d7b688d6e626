/*
 * Out-of-line destructor for the prompt interface, so its deletion through a base pointer is
 * defined in one place.
 */
#include "GeneratorPrompt.h"

GeneratorPrompt::~GeneratorPrompt() = default;
