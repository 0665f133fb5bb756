#pragma once
// Shared set-up of the result views' tests: the windowed layer on the offscreen platform, the
// in-memory seas, a host window for views, pictures for a look, and pixels of a window.

#include "platform/core/CString.h"
#include "platform/core/Wnd.h"

#include <string>

class CView;
class QImage;

namespace ravelintest {

void StartWindowsAndSeas();
// The folder for pictures (platform/testing/PictureFolder.h).
std::string PictureFolder();
CString PicturePath(const char* name);
// The window as it appears now (its children included).
QImage Grab(CWnd& wnd);

// A visible top-level window that hosts views as children.
class Host : public CWnd {
public:
    bool Make(int width, int height);
    // Creates the view as a child filling width x height at (0, 0) and runs its initial update.
    bool Place(CView* view, int width, int height);
};

}  // namespace ravelintest
