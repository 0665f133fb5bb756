#pragma once
// CChildFrame: the plain child frame of the program's document template.

#include "platform/ui/Frame.h"

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame() = default;
};
