#include "lower/Lower.h"
int UsesLower() { return Lower(); }
