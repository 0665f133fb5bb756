#pragma once
// CAboutDlg: the About box with the program's version, build and legal notice, and a link to
// the online manuals that the desktop opens.

#include "platform/ui/Dialog.h"
#include "main-application/SonvaraMainExport.h"

class SONVARAMAIN_EXPORT CAboutDlg : public CDialogEx {
public:
    static constexpr UINT kTemplateId = 100;
    static constexpr int kTextId = 1025;
    static constexpr int kLinkId = 1042;

    explicit CAboutDlg(const CString& fileVersion, CWnd* parent = nullptr);

    // The text of the read-only field.
    const CString& Text() const { return m_text; }
    static CString ManualsAddress();
    static CString HelpFile();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CString m_text;
};
