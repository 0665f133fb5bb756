#pragma once
// Operations on visualisation items of any kind: cloning and copying by kind.

#include "Sibrant/VisDataItem.h"

class CVisDataHelper
{
public:
    // A new item of the same kind (vector, polygon, array or grid) owned by the caller; null for
    // other kinds, a null item or a failed allocation.
    static CVisDataItem* Clone(CVisDataItem const* item);
    // Assigns source to target when both are of the same kind (vector, polygon, array or grid).
    static bool Copy(CVisDataItem* target, CVisDataItem const* source);
};
