#include "Sibrant/VisDataHelper.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include <new>

namespace {

template <class Kind>
CVisDataItem* CloneAs(CVisDataItem const* item)
{
    return new (std::nothrow) Kind(static_cast<Kind const&>(*item));
}

template <class Kind>
bool CopyAs(CVisDataItem* target, CVisDataItem const* source)
{
    static_cast<Kind&>(*target) = static_cast<Kind const&>(*source);
    return true;
}

} // namespace

CVisDataItem* CVisDataHelper::Clone(CVisDataItem const* item)
{
    if (!item)
        return nullptr;
    switch (item->DataType())
    {
    case CVisDataItem::dtVector:
        return CloneAs<CVisDataVector>(item);
    case CVisDataItem::dtPolygon:
        return CloneAs<CVisDataPolygon>(item);
    case CVisDataItem::dtArray:
        return CloneAs<CVisDataArray>(item);
    case CVisDataItem::dtGrid:
        return CloneAs<CVisDataGrid>(item);
    default:
        return nullptr;
    }
}

bool CVisDataHelper::Copy(CVisDataItem* target, CVisDataItem const* source)
{
    if (!target || !source || !target->DtSameAs(*source))
        return false;
    switch (source->DataType())
    {
    case CVisDataItem::dtVector:
        return CopyAs<CVisDataVector>(target, source);
    case CVisDataItem::dtPolygon:
        return CopyAs<CVisDataPolygon>(target, source);
    case CVisDataItem::dtArray:
        return CopyAs<CVisDataArray>(target, source);
    case CVisDataItem::dtGrid:
        return CopyAs<CVisDataGrid>(target, source);
    default:
        return false;
    }
}
