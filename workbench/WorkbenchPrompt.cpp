/*
 * Defines the interface's virtual destructor out of line, in the library.
 */
#include "WorkbenchPrompt.h"

WorkbenchPrompt::~WorkbenchPrompt() = default;
