#pragma once
// The window-position favourites: the preference files of a project that lie side by side in
// its folder. The dialog lists them, switches the preference sea to another file (asking the
// modules to save and reload their display state through "PreferencesChanging"), saves the
// current state as a new file, deletes files that are not in use, and copies them into a
// back-up and back. Modeless; main thread only.

#include "platform/core/CString.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "main-application/SonvaraMainExport.h"

class CCommandDispatcher;
class CSeaBase;

class SONVARAMAIN_EXPORT CPreferencesManageDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 327;
    enum : int {
        IdList = 1029,
        IdCreate = 1030,
        IdDelete = 1031,
        IdName = 1032,
        IdSwitch = 1033
    };

    explicit CPreferencesManageDlg(CWnd* parent = nullptr);
    ~CPreferencesManageDlg() override;

    void Attach(CSeaBase* seaBase, CCommandDispatcher* dispatcher);
    void ShowDialog();
    bool IsOpen() const { return m_open; }
    bool SwitchTo(const CString& name);
    bool BackupFiles(const wchar_t* folder);
    bool RestoreFiles(const wchar_t* folder);

    // The project folder (with separator); the seas' default path unless a test sets one.
    CString ProjectFolder() const;
    void SetProjectFolder(const CString& folder) { m_projectFolder = folder; }
    CListBox& List() { return m_list; }
    const CString& Name() const { return m_name; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FitLayoutToLanguage();
    void RefreshList();
    void OnCreateNew();
    void OnDeleteFile();
    void OnSelChange();
    void OnDoubleClick();
    void Changing(unsigned long number, const wchar_t* text) const;
    bool CopyFavourites(const wchar_t* folder, bool toFolder);
    void CloseWindow();

    bool m_open = false;
    CSeaBase* m_seaBase = nullptr;
    CCommandDispatcher* m_dispatcher = nullptr;
    CListBox m_list;
    CString m_name;
    CString m_projectFolder;
};
