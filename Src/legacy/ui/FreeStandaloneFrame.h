#pragma once
// A plain top-level frame owned by the application's main window that shows one view of a
// given class, keeps its position under its title through the window manager, and tells one
// registered user of its end and of mouse double-clicks. Deletes itself when its window ends.
// Main thread.

#include "platform/core/ExtensionModule.h"
#include "platform/ui/FrameWnd.h"

#include <memory>

#include "legacy/ui/AntrelUiExport.h"

class CFensterManager;
class CStandaloneFrameUser;

class ANTRELUI_EXPORT CFreeStandaloneFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CFreeStandaloneFrame)
public:
    // The title of a frame made without one.
    static constexpr wchar_t kUntitled[] = L"Ohne Titel";

    CFreeStandaloneFrame();
    ~CFreeStandaloneFrame() override;

    // Makes the window with one view of `viewClass`; 1 on success, 0 when it failed.
    int Erzeugen(CString title, CRuntimeClass* viewClass);
    // The same with the menu `menuId` of the extension library.
    int Erzeugen(CString title, CRuntimeClass* viewClass, AFX_EXTENSION_MODULE extension, unsigned int menuId);
    void BitteUmNachricht(CStandaloneFrameUser* user);
    void MenueKommando(int command);

    CString const& Title() const { return m_title; }
    CFensterManager& FensterManager() { return *m_fensterManager; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CFensterManager> m_fensterManager;
    CString m_title;
    BOOL m_notify = FALSE;
    CStandaloneFrameUser* m_user = nullptr;
};
