#pragma once
// The modal dialog that tells the user a file was not found and lets the user choose another
// search folder, by hand or from the folder of an archive chosen with "Suchen...".

#include "dialog-toolkit/ui/Dialog3d.h"

#include "archive/CairnelUiExport.h"

class CAIRNELUI_EXPORT CFileSucheDialog : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 145;
    enum : int {
        IdFile = 1000,
        IdFolder = 1026,
        IdSearch = 1028
    };

    CFileSucheDialog();
    ~CFileSucheDialog() override;

    void Setzen(CString const& file, CString const& folder);
    CString const& Suchpfad() const { return m_folder; }
    // The folder of a chosen file: its path up to and including the last separator ("/" for a
    // file in the root folder); empty without a separator.
    static CString OrdnerVon(CString const& path);
    // The dialog on screen; null while none is shown.
    static CFileSucheDialog* Shown() { return s_shown; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnSearch();

    CString m_file;
    CString m_folder;
    static CFileSucheDialog* s_shown;
};
