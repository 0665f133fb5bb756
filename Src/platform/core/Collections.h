#pragma once
// The MFC collections: arrays, lists and maps with POSITION iteration.

#include "platform/core/Array.h"
#include "platform/core/List.h"
#include "platform/core/Map.h"
