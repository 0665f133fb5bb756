#pragma once
// The window of the binary file reader: the file (with a browse button), the block length and the
// button that sends the file; Apply and OK hand the fields to the module. Main thread only.

#include "basic-modules/MirrorWindows.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "basic-modules/StemwoodUiExport.h"

class STEMWOODUI_EXPORT CFileReaderDlg : public CDialog3d, public stemwood::ModuleWindow {
public:
    static constexpr UINT kTemplateId = 1009;
    enum : int {
        IdApply = 1017,
        IdFile = 1046,
        IdBrowse = 1047,
        IdSend = 1048,
        IdBlockLength = 1049
    };

    explicit CFileReaderDlg(CFileReaderMDlg& module);
    ~CFileReaderDlg() override;

    void Open() override;
    bool IsOpen() const override { return GetSafeHwnd() != nullptr; }
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    bool OnApply();
    void OnBrowseFile();

    CFileReaderMDlg& m_module;
    CString m_file;
    int m_blockLength = 0;
};
