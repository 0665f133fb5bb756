#pragma once
// CChildFrame: the plain child frame of the program's document template.

#include "platform/ui/Frame.h"
#include "main-application/SonvaraMainExport.h"

class SONVARAMAIN_EXPORT CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame() = default;
};
