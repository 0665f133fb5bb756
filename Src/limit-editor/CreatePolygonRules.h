#pragma once
// The create-polygon dialog's rules for its OK: a name is given, an instrument is chosen, and no
// polygon of that instrument, of any usage, has the name already.

#include "platform/core/CString.h"
#include "limit-editor/KestrimEngineExport.h"

class CIpPolygonContainer;

namespace create_polygon {

// 0 when the polygon may be made; otherwise the message to show: 612 no name, 645 no
// instrument, 613 the name in use (filled with the name).
KESTRIMENGINE_EXPORT unsigned Refusal(const CIpPolygonContainer& store, const CString& name, int instrument);
// The refusal's text.
KESTRIMENGINE_EXPORT CString RefusalText(unsigned refusal, const CString& name);

}  // namespace create_polygon
