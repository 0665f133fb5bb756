#include "lower/Lower.h"
int Middle() { return Lower(); }
