/*
 * Sets the direct-print flag just for the DoPreparePrinting call, then restores the value the
 * caller had.
 */
#include "result-views/DruckVorbereitung.h"

#include "platform/ui/ViewPrinting.h"

BOOL DruckVorbereiten(CView& view, CPrintInfo* info, bool direkt) {
    const BOOL vorher = info->m_bDirect;
    if (direkt)
        info->m_bDirect = TRUE;
    const BOOL result = view.DoPreparePrinting(info);
    info->m_bDirect = vorher;
    return result;
}
