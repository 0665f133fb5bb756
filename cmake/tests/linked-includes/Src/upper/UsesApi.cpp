#include "api/Api.h"
int UsesApi() { return 3; }
