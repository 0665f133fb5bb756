/*
 * Gives tests a windowed program whose message boxes, clock and main frame they control and can
 * read back. Windows, seas and picture paths come from facettatest. BoxRecorder and TestFrame take
 * over process-wide state, the message box hook and the main window, and let go of it in their
 * destructors.
 */
#include "MainTestSupport.h"

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/FensterManager.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"

#include <QImage>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace maintest {

void StartWindowsAndSeas() { facettatest::StartWindowsAndSeas(); }

void FollowSeas() { CFensterManager refresh(L"Mainframe", CFensterManager::mainFrame); }

void ForgetEntries(const std::vector<const wchar_t*>& applicationKeys) {
    for (const wchar_t* key : applicationKeys)
        CSeaBase::ApplicationSea()->Delete(key);
}

struct BoxRecorder::Saved {
    platform::MessageBoxHook previous;
};

BoxRecorder::BoxRecorder() : m_saved(new Saved) {
    // The hook holds this, so the recorder must stay alive while it is installed. Nested recorders
    // must end in reverse order, since each puts back the hook it found.
    m_saved->previous = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
        m_texts.push_back(text);
        return IDOK;
    });
}

BoxRecorder::~BoxRecorder() {
    platform::SetMessageBoxHook(m_saved->previous);
    delete m_saved;
}

CLogfileDialog::Clock FakeClock::Seam() {
    // Both functions read the members at each call, so moving tick from 1000 to 1500 shows at once
    // through a clock handed out earlier. The FakeClock must outlive it.
    return {[this] { return now; }, [this] { return tick; }};
}

int RunPython(const char* script, const std::vector<std::string>& arguments, std::string& output) {
    const char* testdata = std::getenv("SONVARA_TESTDATA");
    std::string command = std::string(SONVARA_PYTHON) + " '" + (testdata ? testdata : "testdata") + "/" + script + "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    // Error output joins the captured text, so a Python traceback appears in the failing test's
    // message.
    command += " 2>&1";
    return platform::testing::RunCommand(command, output);
}

BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

bool TestFrame::Make(int width, int height) {
    if (!Create(nullptr, L"Sonvara test frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, width, height)))
        return false;
    EnableDocking(CBRS_ALIGN_ANY);
    AfxSetMainWnd(this);
    return true;
}

TestFrame::~TestFrame() {
    if (AfxGetMainWnd() == this)
        AfxSetMainWnd(nullptr);
    if (IsWindow())
        DestroyWindow();
}

void TestFrame::OnClose() { ++closeRequests; }

BOOL TestFrame::OnCommand(WPARAM wParam, LPARAM) {
    commands.push_back(LOWORD(wParam));
    return TRUE;
}

CString PicturePath(const char* name) { return facettatest::PicturePath(name); }

unsigned int PixelOf(const CString& png, int x, int y) {
    QImage image;
    if (!image.load(QString::fromStdString(platform::NativePath(png))) || x >= image.width() || y >= image.height())
        return 0xFFFFFFFFu;
    const QRgb pixel = image.pixel(x, y);
    // RGB leaves the top byte 0, so no real pixel equals 0xFFFFFFFF: RGB(50, 50, 80) is
    // 0x00503232.
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

std::string ReadFile(const CString& path) { return platform::testing::ReadBytes(platform::NativePath(path)); }

std::string Narrow(const CString& text) { return platform::ToUtf8(text); }

CResourceSea& App() { return *CSeaBase::ApplicationSea(); }

}  // namespace maintest
