#pragma once
// The configuration builder's dialog: names the working directory, base and result file, the
// search folders and additional commands; "Do it!" runs the preprocessor into a temporary file
// and moves it over the result. The message field shows the outcome on neutral, red or green.

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/EditBrowse.h"
#include "platform/ui/GdiClasses.h"

enum : UINT {
    IDD_SETWRIGHT_DIALOG = 102,
    IDS_CLOSE = 102,
    IDS_CREATED = 103,
    IDS_NAMES_MISSING = 104,
    IDS_SAME_FILE = 105,
    IDS_NO_SOURCE = 106,
    IDS_RESULT_READ_ONLY = 107,
    IDS_TEMPORARY_READ_ONLY = 108,
    IDS_NOT_RENAMED = 109,
    IDR_MAINFRAME = 128,
    IDC_BASE_FILE = 1000,
    IDC_RESULT_FILE = 1001,
    IDC_GENERAL_FOLDERS = 1002,
    IDC_ADDITIONAL_FOLDERS = 1003,
    IDC_WORKING_DIR = 1004,
    IDC_DO_IT = 1005,
    IDC_MESSAGE = 1006,
    IDC_ADDITIONAL_COMMANDS = 1007,
};

// The template in the user's language (German or English).
const DialogTemplate& SetwrightDialogTemplate();

class CSetwrightDlg : public CDialogEx {
public:
    enum ResultState {
        stateNeutral = 0,
        stateFailed = 1,
        stateSucceeded = 2
    };

    explicit CSetwrightDlg(CWnd* pParent = nullptr);

    INT_PTR DoModal() override;
    // Modeless, for driving the dialog without a modal loop.
    BOOL CreateModeless(CWnd* pParent = nullptr);
    // The run of "Do it!".
    void Run();

    int m_nResultState = stateNeutral;
    CBrush m_brushes[3];
    HICON m_hIcon = nullptr;
    CString m_strWorkingDir = L"C:\\Brenlo\\Measurement\\Zentavo\\";
    CMFCEditBrowseCtrl m_editWorkingDir;
    CString m_strBaseFile = L"Conf_Include.sea";
    CString m_strResultFile = L"Configuration.sea";
    CString m_strGeneralFolders = L"C:\\Brenlo\\Measurement\\Zentavo\\Configuration\\";
    CMFCEditBrowseCtrl m_editGeneralFolders;
    CString m_strAdditionalFolders = L"..\\Configuration\\";
    CString m_strAdditionalCommands;
    CMFCEditBrowseCtrl m_editAdditionalFolders;
    CString m_strMessage;
    CString m_strTempFileToDelete;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPaint();
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnDoIt();
    DECLARE_MESSAGE_MAP()

private:
    void ShowMessage(const CString& text, ResultState state);
    bool SameFile(const CString& workingDir) const;
    // Runs the preprocessor into the temporary file; false with the message on failure.
    bool Preprocess(const CString& source, const CString& temporary, const CString& generalFolders,
                    const CString& additionalFolders, CString& message, bool& fileError);
};
