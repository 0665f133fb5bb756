#include "lower/Lower.h"
int Lower() { return 1; }
