#pragma once
// Frame windows and what they hold: CFrameWnd (menu bar, control bars around the view, command
// routing view -> document -> frame -> application, update of the commands' user-interface
// state), the multiple-document frames, control bars (CToolBar, CStatusBar, CMFCToolBar) and
// docking panes (CDockablePane). Toolbar templates declared in C++ tables stand in for toolbar
// resources.
// New code includes the header of the class it uses.

#include "platform/core/List.h"
#include "platform/ui/BasePane.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/CreateContext.h"
#include "platform/ui/DockablePane.h"
#include "platform/ui/FrameIds.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MFCToolBar.h"
#include "platform/ui/MFCToolBarButton.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarTemplate.h"
#include "platform/ui/ToolBarsCustomizeDialog.h"
#include "platform/ui/WindowsManagerDialog.h"
