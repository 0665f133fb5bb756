#include "evaluation/QEvStoreServer.h"

#include "evaluation/QEvValueStore.h"

template class CEvStoreServer<CQEvValueStore>;
