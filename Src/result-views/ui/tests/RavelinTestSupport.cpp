/*
 * Prepares the windows and seas that the view tests run on and turns windows into images. A test
 * calls StartWindowsAndSeas first, then makes a Host and places a view in it; Place returns after
 * the initial update and the pending messages, so the view is ready to be used or grabbed.
 */
#include "RavelinTestSupport.h"

#include <QImage>

#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/View.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/PictureFolder.h"

#include <cstdlib>
#include <filesystem>

namespace ravelintest {

void StartWindowsAndSeas() {
    platform::ui::StartForTests();
    // The program's seas, in memory, unless a test has seas of its own or the program has them.
    if (CSeaBase().BaseSea() == nullptr)
        CSeaBase().InitMemoryOnly();
}

std::string PictureFolder() { return platform::testing::PictureFolder("ravelin").string(); }

CString PicturePath(const char* name) {
    return platform::FromNativePath((std::filesystem::path(PictureFolder()) / name).string());
}

QImage Grab(CWnd& wnd) {
    platform::testing::TempFolder temp;
    const std::string path = (temp / "window.png").string();
    if (!platform::ui::RenderToPng(wnd, platform::FromNativePath(path)))
        return {};
    // Loads the picture into memory before temp goes out of scope with its folder. The fixed RGB32
    // format gives callers one pixel layout; a failed rendering gives a null image instead.
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

bool Host::Make(int width, int height) {
    return CreateEx(0, nullptr, L"Host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr) != FALSE;
}

bool Host::Place(CView* view, int width, int height) {
    if (!view->Create(nullptr, L"view", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), this, 1000, nullptr))
        return false;
    view->OnInitialUpdate();
    platform::ui::PumpPending();
    return true;
}

}  // namespace ravelintest
