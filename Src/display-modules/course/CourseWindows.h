#pragma once
// The window side of the test course, reached through a hook that PanoretUi fills when it
// loads: the frame with the tile view, and the options dialog. Without PanoretUi the course
// keeps its data and opens no window. Main thread only.

#include "platform/core/CString.h"

#include "display-modules/PanoretEngineExport.h"

class CCmdUI;
class CMenu;
class CTestVerlaufsModul;

namespace panoret {

// The tile view of an open frame; it reads the module's tiles and groups in place.
class PANORETENGINE_EXPORT CourseView {
public:
    virtual ~CourseView();
    // Takes the colour-by-group flag and the font; the fonts are made anew at the next paint.
    virtual void TakeSettings(bool colourByGroup, CString const& fontName, int fontSize) = 0;
    // Repaints (erasing the background).
    virtual void Invalidate() = 0;
    // The results of the current test object changed.
    virtual void Update() = 0;
};

class PANORETENGINE_EXPORT CourseWindows {
public:
    virtual ~CourseWindows();
    // Makes the frame titled `title` with the tile view, the module its user (the frame calls
    // CTestVerlaufsModul::BeiFrameAbleben while it is destroyed). The view, or null when the
    // frame could not be made.
    virtual CourseView* Open(CTestVerlaufsModul& module, CString const& title) = 0;
    virtual void BringToFront(CTestVerlaufsModul& module) = 0;
    // Destroys the frame (which calls the module as it goes).
    virtual void Close(CTestVerlaufsModul& module) = 0;
    virtual void SavePosition(CTestVerlaufsModul& module) = 0;
    virtual void LoadPosition(CTestVerlaufsModul& module) = 0;
    // Whether the program is exiting (the window manager's NowExit).
    virtual bool NowExit() const = 0;
    virtual void SetCheck(CCmdUI* command, bool checked) = 0;
    // Inserts `display` at position 0 with the id of the menu's first item plus 1 and appends
    // `settings` with that id plus 2.
    virtual void AddMenuItems(CMenu* menu, CString const& display, CString const& settings) = 0;
    // The options dialog: made and shown, or brought to the front with its controls refreshed.
    virtual void ShowOptions(CTestVerlaufsModul& module) = 0;
    // The module ends: its window and dialog go without calling it again.
    virtual void Forget(CTestVerlaufsModul const& module) = 0;
};

PANORETENGINE_EXPORT void RegisterCourseWindows(CourseWindows* windows);
PANORETENGINE_EXPORT CourseWindows* GetCourseWindows();

}  // namespace panoret
