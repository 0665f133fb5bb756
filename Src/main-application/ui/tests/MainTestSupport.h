#pragma once
// Shared set-up of the main program's tests: windows and in-memory seas, a recording message
// box, a fake clock for the log files, and a run of Debian's python3 over a script of testdata.

#include "main-application/ui/LogfileDialog.h"

#include "platform/core/CString.h"
#include "platform/ui/Frame.h"

#include <string>
#include <vector>

class CResourceSea;

namespace maintest {

// Starts the windowed layer and the in-memory seas; empties the application and messages seas'
// entries that the tests use.
void StartWindowsAndSeas();
void ForgetEntries(const std::vector<const wchar_t*>& applicationKeys);
// After a test replaced the process's seas (a project of its own, then the in-memory seas
// again): the window managers take the preference sea that is open now.
void FollowSeas();

// Every message box is answered with its default (OK) and its text recorded.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    const std::vector<CString>& Texts() const { return m_texts; }

private:
    std::vector<CString> m_texts;
    struct Saved;
    Saved* m_saved;
};

// A clock the tests move: local time and tick count.
struct FakeClock {
    SYSTEMTIME now{2024, 1, 3, 31, 12, 34, 56, 789};
    DWORD tick = 1000;
    CLogfileDialog::Clock Seam();
};

// Runs /usr/bin/python3 with a script of testdata and its arguments; returns the exit code and
// puts what it printed into output.
int RunPython(const char* script, const std::vector<std::string>& arguments, std::string& output);

// Stands in for the main frame: records close requests and commands instead of acting on them.
class TestFrame : public CFrameWnd {
public:
    // Creates the visible frame and makes it the main window.
    bool Make(int width, int height);
    ~TestFrame() override;
    int closeRequests = 0;
    std::vector<UINT> commands;

protected:
    void OnClose();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()
};

// The folder for pictures, and a picture's path in it.
CString PicturePath(const char* name);
// The colour of a pixel of a PNG file (COLORREF), or 0xFFFFFFFF when it cannot be read.
unsigned int PixelOf(const CString& png, int x, int y);

std::string ReadFile(const CString& path);
std::string Narrow(const CString& text);
// The application sea.
CResourceSea& App();

}  // namespace maintest
