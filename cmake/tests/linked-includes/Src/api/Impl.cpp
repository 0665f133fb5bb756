#include "api/Impl.h"
int Impl() { return 2; }
