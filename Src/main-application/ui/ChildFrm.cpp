// The program's child frame.

#include "main-application/ui/ChildFrm.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
