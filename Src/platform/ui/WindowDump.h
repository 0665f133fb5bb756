#pragma once
// What the program's windows show, as JSON, for tests that drive a running program from outside
// and judge its texts by the program's own instead of by a picture of the screen.
//
// Off unless SONVARA_WINDOW_DUMP names a folder when the window system starts. The program then
// makes the FIFO <folder>/<pid>.request and, for each line written to it, writes WindowDumpJson
// with that line as its "request" to <folder>/<pid>.json (written aside, then renamed into place).

#include <string>

#include "platform/ui/PlatformUiExport.h"

namespace platform::ui {

// The visible top-level windows (popup menus and message boxes among them) with everything
// inside them, as one JSON object {"request", "pid", "windows": [...]}. Each window: "class"
// (the window object's class, null for a part without a handle of its own), "widget" (the Qt
// class), "handle", "id", "title", "rect" ([x, y, width, height] on the screen), "visible",
// "enabled", "focus", and what it shows: "text" of labels, buttons, edits; "checked";
// "rows" of lists, trees and tables ("texts" per column, "selected", "rect", a table's "cells"
// places, nested "rows" of a tree's children, "expanded"), "columns" and "viewport"; a combo box's "items" and "current";
// tabs ("tabs", "current"); menu bar and menu entries ("actions": "text", "enabled", "checked",
// "separator", "rect", nested "actions"); "children". A top-level window adds "frame" (with
// the system's frame), "active", "maximized" and "cut" (CutTexts).
PLATFORMUI_EXPORT std::string WindowDumpJson(const std::string& request = {});

// Starts answering requests as above when SONVARA_WINDOW_DUMP is set (GUI thread, once the Qt
// application exists); false when it is not set or the FIFO cannot be made (said on stderr).
// The window system calls it when it starts.
PLATFORMUI_EXPORT bool StartWindowDumpOnRequest();

}  // namespace platform::ui
