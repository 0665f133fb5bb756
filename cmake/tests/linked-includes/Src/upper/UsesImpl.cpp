#include "api/Impl.h"
int UsesImpl() { return Impl(); }
