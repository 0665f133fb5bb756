#pragma once
// What a frame is given to make its view (and what a document template fills in).

#include "platform/ui/PlatformUiExport.h"
#include "platform/ui/Window.h"

class CView;
class CDocument;
class CDocTemplate;
class CFrameWnd;

struct PLATFORMUI_EXPORT CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
