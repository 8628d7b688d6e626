#include "KCnode.h"

#include "KMfilterCenters.h"

void KCnode::addToCenter(KMfilterCenters& ctrs, int c) const { ctrs.addPoints(c, count, sum, sumSq); }
