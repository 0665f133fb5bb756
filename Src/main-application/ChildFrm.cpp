// The program's child frame.

#include "main-application/ChildFrm.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
