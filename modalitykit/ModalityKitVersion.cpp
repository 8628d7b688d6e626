#include "ModalityKitVersion.h"

const char* modalityKitVersion() { return SUITE_VERSION; }
