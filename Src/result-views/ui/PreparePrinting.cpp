#include "result-views/ui/internal/PreparePrinting.h"

#include "platform/ui/ViewPrinting.h"

BOOL PreparePrinting(CView& view, CPrintInfo* info, bool direct) {
    const BOOL previous = info->m_bDirect;
    if (direct)
        info->m_bDirect = TRUE;
    const BOOL result = view.DoPreparePrinting(info);
    info->m_bDirect = previous;
    return result;
}
