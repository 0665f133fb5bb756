#pragma once
// Shared set-up of the toolkit's tests: the windowed layer on the offscreen platform, an
// in-memory configuration store, and the folder where pictures for a look are written.

#include "platform/core/CString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDC;
class CMDIFrameWnd;
class CXListCtrl;
class CWnd;

namespace facettatest {

// The program's multiple-document main frame for window tests: made by Open (900 x 700 unless
// given), the application's main window until Close or the end of the object.
class MainFrame {
public:
    MainFrame() = default;
    ~MainFrame() { Close(); }
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;
    bool Open(int width = 900, int height = 700);
    // Destroys the frame and lets pending messages run.
    void Close();
    CMDIFrameWnd* Frame() const { return m_frame; }
    // The window manager's exit state of the main frame (CFensterManager::NowExit).
    static void SetExiting(bool exiting);

private:
    CMDIFrameWnd* m_frame = nullptr;
    void* m_hwnd = nullptr;
};

// Starts the windowed layer, and in-memory seas when there are none.
void StartWindowsAndSeas();
// The folder for pictures (platform/testing/PictureFolder.h).
std::string PictureFolder();
CString PicturePath(const char* name);

// The text of a dialog's control; empty when there is none.
CString ControlText(CWnd& window, int id);
// The text of the chosen item of a dialog's combo box; empty when none is chosen.
CString SelectedComboText(CWnd& window, int id);
// The control exists and is enabled.
bool ControlEnabled(CWnd& window, int id);
// A real click at the middle of a control, then the pending messages; false when there is none.
bool ClickControl(CWnd& window, int id);
// The first `columns` texts of a row of a dialog's list view; empty when there is no such row.
std::vector<std::wstring> ListRowTexts(CWnd& window, int listId, int row, int columns = 3);
// The column titles of a dialog's list view, left to right.
std::vector<std::wstring> ListColumnTitles(CWnd& window, int listId);
// A real click on a row of a dialog's list view, then the pending messages; false without it.
bool ClickListRow(CWnd& window, int listId, int row);
// Clicks a cell of an editable list, types the text into its in-place editor and ends the edit
// with the key (Return commits, Escape cancels); false when no editor opened or it stayed.
bool EditListCell(CXListCtrl& list, int row, int column, const wchar_t* text, unsigned key);
// The 32-bit pixels of a width x height memory bitmap filled white, after `paint` drew into it.
std::vector<unsigned char> PaintedPixels(int width, int height, const std::function<void(CDC& dc)>& paint);
// Renders the window to a PNG of that name in the picture folder; the file's size, 0 on failure.
std::uintmax_t RenderPicture(CWnd& window, const char* name);
// Runs `modal` (a call that shows a modal dialog) while a timer runs the steps one after the
// other inside its message loop; the number of steps that ran. A step may call it again for a
// dialog it opens: the outer steps go on once that one has closed.
size_t DuringModal(const std::function<void()>& modal, std::vector<std::function<void()>> steps);

}  // namespace facettatest

#include "platform/ui/UiTesting.h"

#include "platform/core/Geometry.h"

#include <ostream>

// Rectangles print as their edges in test failures.
inline void PrintTo(const CRect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}
inline void PrintTo(const CPoint& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }
