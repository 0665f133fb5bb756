// The program object: start-up, the main loop and the profile settings.

#include "platform/ui/WinApp.h"
#include "platform/ui/Icons.h"

#include "platform/ui/internal/Peer.h"

#include "platform/core/ApplicationEnd.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"

#include <QApplication>

#include <vector>

namespace {
// The constructor sets this and AfxGetApp reads it. A CWinApp built later replaces the earlier
// one, so the destructor clears it only while it still points to the object being destroyed.
CWinApp* g_app = nullptr;

// Opens (creating when asked) a key below HKEY_CURRENT_USER; null when it cannot.
HKEY OpenUserKey(const CString& path, bool create) {
    HKEY key = nullptr;
    const LSTATUS status =
        create ? RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
               : RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    return status == ERROR_SUCCESS ? key : nullptr;
}
}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    g_app = this;
    // The object is usually a global, so the thread code must not delete it when the thread ends.
    m_bAutoDelete = FALSE;
    if (lpszAppName)
        m_strAppName = lpszAppName;
    else
        m_strAppName = platform::ModuleName(nullptr);
    // Only a dot after the first character cuts the name: "tool.exe" gives "tool", while ".tool"
    // stays whole. A name passed in keeps its dot in m_strAppName and loses the ending only in
    // m_strExeName.
    const int dot = m_strAppName.ReverseFind(L'.');
    m_strExeName = dot > 0 ? m_strAppName.Left(dot) : m_strAppName;
    if (!lpszAppName)
        m_strAppName = m_strExeName;
    m_strProfileName = m_strAppName;
    // These pointers look into the strings' own buffers, so each must be taken again whenever its
    // string is assigned, as SetRegistryKey does.
    m_pszAppName = m_strAppName.GetString();
    m_pszProfileName = m_strProfileName.GetString();
    m_pszExeName = m_strExeName.GetString();
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
    // The thread slot may still hold this object from AfxWinMain; clearing it keeps AfxGetThread
    // from returning a destroyed object.
    if (AfxGetThread() == this)
        platform::SetCurrentThreadObject(nullptr);
}

BOOL CWinApp::InitInstance() { return TRUE; }

// The last message taken is WM_QUIT when the loop ends normally, and its wParam carries the code
// given to PostQuitMessage.
int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinApp::Run() { return CWinThread::Run(); }

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : L"";
    m_pszRegistryKey = m_strRegistryKey.GetString();
    // The profile name goes back to the application name, so a different profile name has to be
    // set after this call.
    m_strProfileName = m_strAppName;
    m_pszProfileName = m_strProfileName.GetString();
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString key;
    platform::LoadStringResource(nIDRegistryKey, key);
    SetRegistryKey(key);
}

HKEY CWinApp::GetAppRegistryKey() {
    // With registry key "Maker" and profile name "Tool" the path is Software\Maker\Tool; with no
    // registry key it is Software\Tool. The key is created when it does not exist, for reads too.
    CString path = L"Software\\";
    if (!m_strRegistryKey.IsEmpty())
        path += m_strRegistryKey + L"\\";
    path += m_strProfileName;
    return OpenUserKey(path, true);
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
    HKEY app = GetAppRegistryKey();
    // Without a section the application's own key is the result, so its entries lie directly under
    // the profile name.
    if (!app || !lpszSection)
        return app;
    HKEY section = nullptr;
    if (RegCreateKeyExW(app, lpszSection, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &section, nullptr) != ERROR_SUCCESS)
        section = nullptr;
    // The section handle does not depend on its parent's, so the parent is closed here on success
    // and on failure; the caller has one handle to close.
    RegCloseKey(app);
    return section;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    const CString fallback = lpszDefault ? lpszDefault : L"";
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    CString value = fallback;
    if (RegQueryValueExW(key, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // The size is in bytes and the extra zeroed element ends the text even if it was stored
        // without a terminator. "ab" with its terminator takes 6 bytes, so the buffer has 4
        // elements. If the second query fails, the fallback stays.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) ==
            ERROR_SUCCESS)
            value = buffer.data();
    }
    RegCloseKey(key);
    return value;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return static_cast<UINT>(nDefault);
    DWORD type = 0;
    DWORD value = 0;
    // The size goes in as the room available, so a longer value fails instead of overrunning. A
    // value of another type counts as not found, and a default of -1 comes back as 4294967295.
    DWORD size = sizeof(value);
    const bool found =
        RegQueryValueExW(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD;
    RegCloseKey(key);
    return found ? value : static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    // A null section must stop here: GetSectionKey would give the application's key, and the
    // delete below would then work on all its settings.
    if (!lpszSection)
        return FALSE;
    if (!lpszEntry) {
        // No entry: the whole section goes.
        HKEY app = GetAppRegistryKey();
        if (!app)
            return FALSE;
        const LSTATUS status = RegDeleteTreeW(app, lpszSection);
        RegCloseKey(app);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return FALSE;
    LSTATUS status;
    if (!lpszValue) {
        status = RegDeleteValueW(key, lpszEntry);
        // Deleting an entry that does not exist counts as success, as it does for a whole section
        // above.
        if (status == ERROR_FILE_NOT_FOUND)
            status = ERROR_SUCCESS;
    } else {
        // The stored size counts the terminator: "ab" is written as 6 bytes.
        const std::wstring text(lpszValue);
        status = RegSetValueExW(key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return FALSE;
    const DWORD value = static_cast<DWORD>(nValue);
    const LSTATUS status =
        RegSetValueExW(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
    if (!ppData || !pBytes)
        return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return FALSE;
    DWORD type = 0;
    DWORD size = 0;
    BOOL found = FALSE;
    // An empty value still gets a one-byte block, so success always gives a non-null pointer the
    // caller must free, with *pBytes 0. On failure both outputs stay cleared.
    if (RegQueryValueExW(key, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
        // The caller frees the data with delete[], as with the class library.
        *ppData = new BYTE[size > 0 ? size : 1];
        if (RegQueryValueExW(key, lpszEntry, nullptr, &type, *ppData, &size) == ERROR_SUCCESS) {
            *pBytes = size;
            found = TRUE;
        } else {
            delete[] * ppData;
            *ppData = nullptr;
        }
    }
    RegCloseKey(key);
    return found;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return FALSE;
    const LSTATUS status = RegSetValueExW(key, lpszEntry, 0, REG_BINARY, pData, nBytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
    return ::MessageBoxW(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, lpszPrompt, m_strAppName, nType);
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
    HINSTANCE module = platform::ui::FindImageResourceModule(platform::ui::ImageResourceKind::Icon, lpszResourceName);
    // The error is set here because LoadIconW is not reached when no module has the icon.
    if (module == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return ::LoadIconW(module, lpszResourceName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCEW(nIDResource)); }

CWinApp* AfxGetApp() { return g_app; }

LPCTSTR AfxGetAppName() { return g_app ? g_app->m_pszAppName : nullptr; }

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = g_app;
    if (!app)
        return -1;
    platform::SetMainThread();
    // The thread identity and the Qt application must be in place before InitInstance, which
    // creates windows.
    platform::SetCurrentThreadObject(app);
    platform::ui::EnsureApplication();
    if (argc > 0 && argv) {
        CString line;
        // argv[0], the program's path, is left out, and the others are joined with one space:
        // "tool", "/open", "a.txt" give "/open a.txt".
        for (int i = 1; i < argc; ++i) {
            if (i > 1)
                line += L" ";
            line += platform::FromUtf8(argv[i]);
        }
        // m_lpCmdLine points into m_commandLine, which therefore lives in the object and must not
        // change while the pointer is used.
        app->m_commandLine = line;
        app->m_lpCmdLine = app->m_commandLine.GetBuffer();
    }
    app->m_hInstance = AfxGetInstanceHandle();
    app->m_nThreadID = GetCurrentThreadId();
    platform::SetMessageBoxCaption(app->m_strAppName);
    if (QCoreApplication::instance())
        QCoreApplication::setApplicationName(platform::ui::ToQString(app->m_strAppName));
    // The exit code is kept before the end-of-application work runs, so that work cannot change
    // it.
    const int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    platform::RunApplicationEnd();
    return code;
}
