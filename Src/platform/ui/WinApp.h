#pragma once
// CWinApp: the program object of a windowed program (one per program, usually a global). Its
// thread is the main thread; InitInstance makes the windows, Run pumps the one message loop
// that serves Qt and the queues, ExitInstance gives the exit code. Profile settings live in
// the registry under HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>.

#include "platform/core/Registry.h"
#include "platform/core/Thread.h"
#include "platform/ui/Window.h"

#include <memory>
#include "platform/ui/PlatformUiExport.h"

class CDocTemplate;
class CDocument;
class CDocManager;

class PLATFORMUI_EXPORT CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;

    // Settings. Without SetRegistryKey they go under Software\<profile name>.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
    // The key of the application (or of one section); the caller closes it. Null on failure.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCTSTR lpszSection);

    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    // An icon of the resources (32 x 32): the current resource module's, else that of the library
    // loaded last that has it. Null with ERROR_RESOURCE_NAME_NOT_FOUND when none has it.
    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;

    // Documents and their templates (defined with the document classes, Document.cpp).
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    void OnFileNew();
    // The standard print set-up command (platform/ui/ViewPrinting.h).
    void OnFilePrintSetup();
    // On idle the main frame updates its bars' command states (Frame.cpp).
    BOOL OnIdle(LONG lCount) override;
    struct DocManagerDeleter {
        void operator()(CDocManager* manager) const;
    };
    std::unique_ptr<CDocManager, DocManagerDeleter> m_pDocManager;

    CString m_strAppName;
    CString m_strRegistryKey;
    CString m_strProfileName;
    CString m_strExeName;
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    // Whether frames keep their layout in the settings: each frame loaded from a resource
    // restores it when loaded and saves it when destroyed (CFrameWnd::RestoreLayout).
    BOOL m_bSaveState = FALSE;

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_commandLine;
    friend int AfxWinMain(int argc, char** argv);
};

// The program object; null before one exists.
PLATFORMUI_EXPORT CWinApp* AfxGetApp();
PLATFORMUI_EXPORT LPCTSTR AfxGetAppName();

// The program's start: the windowed layer on the calling (main) thread, then the program
// object's InitInstance, Run (when InitInstance succeeded) or ExitInstance. Returns the exit
// code; -1 when there is no program object.
PLATFORMUI_EXPORT int AfxWinMain(int argc, char** argv);
