// Kestrim, the limit editor: the application object and the program's entry.
//
//   Kestrim [file] [-attachdebug ...] [-replay FILE] [--help]
//
// Without a display the program runs on Qt's offscreen platform, unattended: message boxes take
// their default button and the output pane's texts also go to the error output.

#include "limit-editor/KestrimApp.h"
#include "limit-editor/KestrimReplay.h"
#include "limit-editor/ui/CommitChangesDialog.h"
#include "limit-editor/ui/CreatePolygonDlg.h"
#include "limit-editor/ui/EditSubparamsDialog.h"
#include "limit-editor/ui/IndividPolyWizardDlg.h"
#include "limit-editor/ui/PastePolygonDlg.h"
#include "limit-editor/ui/KestrimFrame.h"

#include "platform/core/CodePage.h"
#include "platform/ui/Unattended.h"
#include "platform/ui/WinApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool Headless() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // A platform that is set and not empty decides alone: "xcb" counts as a display even without
    // DISPLAY. Only the beginning is compared, so a name followed by options, such as
    // "offscreen:...", matches as well.
    if (platform && *platform)
        return std::strncmp(platform, "offscreen", 9) == 0 || std::strncmp(platform, "minimal", 7) == 0;
    // A variable that is set but empty counts as absent.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            return false;
    return true;
}

void Complain(const CString& text) {
    std::fprintf(stderr, "Kestrim: %s\n", platform::WideToUtf8(text.GetString()).c_str());
}

class CKestrimProgram : public CWinApp {
public:
    CKestrimProgram() : CWinApp(L"Kestrim") {}

    // Has to be called before AfxWinMain, because InitInstance reads both values.
    void SetOptions(KestrimOptions options, bool headless) {
        m_options = std::move(options);
        m_headless = headless;
    }

    BOOL InitInstance() override {
        CWinApp::InitInstance();
        SetRegistryKey(L"Brenlo.Kestrim");
        // The dialogs are installed before the engine starts, so they are in place when it opens a
        // file or a replay runs.
        InstallCommitChangesDialog();
        InstallPastePolygonDialog();
        InstallCreatePolygonDialog();
        InstallIndividPolyWizardDialog();
        InstallEditSubparamsDialog();
        CKestrimApp::ApplyUiLanguage();
        auto* frame = new CMainFrame(m_engine);
        if (!frame->CreateFrame()) {
            // Deleted by hand only here, where the window was not created; the later failures end
            // the frame through DestroyWindow.
            delete frame;
            m_exitCode = 1;
            return FALSE;
        }
        m_pMainWnd = frame;
        // Installed before Start, so that texts put out while the file is opened reach the error
        // output as well as the pane.
        if (m_headless)
            PrWin::InstallOutputHandler([frame](PrWin::Category category, PrWin::Style style, const wchar_t* text) {
                std::fprintf(stderr, "%s", platform::WideToUtf8(text).c_str());
                frame->OutputWindow().PostTextMessage(text, category, style);
            });
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        if (!m_engine.Start(m_options)) {
            Complain(L"no file was opened; the program ends");
            m_exitCode = 1;
            frame->DestroyWindow();
            return FALSE;
        }
        // The replay runs to its end here, on the file that Start opened. A failure gives exit
        // code 1.
        if (!m_options.replay.IsEmpty() && !RunReplay()) {
            m_exitCode = 1;
            frame->DestroyWindow();
            return FALSE;
        }
        // Start or the replay may have asked for the end. m_exitCode stays 0 in this case, so the
        // result of the engine's Exit becomes the program's.
        if (m_engine.ExitRequested()) {
            frame->DestroyWindow();
            return FALSE;
        }
        return TRUE;
    }

    int ExitInstance() override {
        // The engine's Exit is called in any case and before the base class; its result counts
        // only when no earlier failure has set m_exitCode.
        const int restore = m_engine.Exit();
        CWinApp::ExitInstance();
        return m_exitCode != 0 ? m_exitCode : restore;
    }

private:
    bool RunReplay() {
        CKestrimReplay replay;
        auto* frame = static_cast<CMainFrame*>(m_pMainWnd);
        // The handler is set before Run, since the view actions belong to the frame, which the
        // engine passed to Run does not provide here.
        replay.SetViewHandler([frame](const CKestrimReplay::Action& action, CString& reason) {
            return frame->ReplayViewAction(action, reason);
        });
        CString error;
        // Run is reached only if the whole file could be loaded; either step leaves its reason in
        // error.
        if (!replay.Load(m_options.replay, error) || !replay.Run(m_engine, error)) {
            Complain(error);
            return false;
        }
        return true;
    }

    CKestrimApp m_engine;
    KestrimOptions m_options;
    bool m_headless = false;
    int m_exitCode = 0;
};

// A global object, as MFC expects: the application exists before main, which hands it the options
// later.
CKestrimProgram g_program;

}  // namespace

int main(int argc, char** argv) {
    std::vector<CString> words;
    for (int i = 1; i < argc; ++i)
        words.emplace_back(platform::Utf8ToWide(argv[i]).c_str());
    KestrimOptions options = ReadKestrimOptions(words);
    // Errors are looked at before help, so a faulty command line ends with the usage exit code
    // even if it also asks for --help.
    if (!options.error.empty()) {
        std::fprintf(stderr, "Kestrim: %s\n%s", options.error.c_str(), kKestrimUsage);
        return kKestrimExitUsage;
    }
    if (options.help) {
        std::fputs(kKestrimUsage, stdout);
        return 0;
    }
    const bool headless = Headless();
    // This must come before AfxWinMain, so that the platform is chosen before the user interface
    // starts. A platform named by the user, such as "minimal", is kept.
    if (headless) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        platform::ui::SetUnattended(true);
    }
    g_program.SetOptions(std::move(options), headless);
    return AfxWinMain(argc, argv);
}
