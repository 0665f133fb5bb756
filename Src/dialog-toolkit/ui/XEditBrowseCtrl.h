#pragma once
// An edit with a browse button that picks a file (open or save-as, single or multiple) or a set
// of ids from an id/name list (shown as the chosen names). A choice is reported to the parent
// with WM_XEDITBROWSE_COMPLETED (wParam: the notify tag).

#include "dialog-toolkit/ui/IdNameMultiselect.h"

#include "platform/core/List.h"
#include "platform/ui/EditBrowse.h"

#include <map>
#include <set>
#include "dialog-toolkit/FacettaExport.h"

extern FACETTA_EXPORT UINT WM_XEDITBROWSE_COMPLETED;

class FACETTA_EXPORT CXEditBrowseCtrl : public CMFCEditBrowseCtrl {
    DECLARE_DYNAMIC(CXEditBrowseCtrl)
public:
    static constexpr UINT kBrowseNow = WM_USER + 29;

    CXEditBrowseCtrl();
    ~CXEditBrowseCtrl() override;

    void PrepareFileOpenBrowser(const CString& filter, const wchar_t* defaultExtension, const wchar_t* initialFolder);
    void PrepareFileSaveAsBrowser(const CString& filter, const wchar_t* defaultExtension, const wchar_t* initialFolder);
    void SetDefaultFilename(const wchar_t* name);
    // The folder the next file dialog starts in (null or empty: the dialog's own choice).
    void SetInitialFolder(const wchar_t* folder);
    void SetDlgTitle(const CString& title) { m_title = title; }
    void SetAdditionalFileFlags(unsigned long flags) { m_additionalFlags |= flags; }
    void SetMustExist(bool on) { m_mustExist = on; }
    void SetMultipleSelection(bool on) { m_multiple = on; }
    void SetOverwritePrompt(bool on) { m_overwritePrompt = on; }
    void BrowseNow();
    const CStringList& ChosenFiles() const { return m_chosen; }
    // The flags of the last file dialog.
    unsigned long FileDialogFlags() const { return m_flags; }

    void PrepareIdNameBrowser();
    void PrepareLongIdNameBrowser();
    void ResetTheMap() { m_dialog.m_control.ResetTheMap(); }
    void AddItem(int id, const CString& name) { m_dialog.m_control.AddItem(id, name); }
    void SetTheMap(const std::map<int, CString>& map) { m_dialog.m_control.SetTheMap(map); }
    void SetSelectionNone() { m_selection.clear(); }
    void SetSelection(const std::set<int>& selection) { m_selection = selection; }
    void SetSelection(int id) { m_selection = {id}; }
    void SetSelectionAll() { m_selection = {-1}; }
    const std::set<int>& TheSelection() const { return m_selection; }
    void UpdateSelectionText();
    bool SelectionChanged() const { return m_changed; }
    void SelectionAcknowledged() { m_changed = false; }
    void SetNotifyTag(unsigned tag) { m_notifyTag = tag; }
    CIdNameMultiselectDlg& Dialog() { return m_dialog; }

    void OnBrowse() override;

protected:
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnBrowseNow(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void BrowseFile();
    void BrowseIdName();
    void Completed();
    void UseBrowseIcon();

    bool m_open = true;
    CString m_filter;
    wchar_t m_defaultExtension[261] = {};
    wchar_t m_defaultName[261] = {};
    wchar_t m_initialFolder[261] = {};
    CString m_title;
    unsigned long m_flags = 0;
    bool m_mustExist = true;
    bool m_multiple = false;
    bool m_overwritePrompt = true;
    unsigned long m_additionalFlags = 0;
    CStringList m_chosen{10};
    bool m_idName = false;
    CIdNameMultiselectDlg m_dialog;
    std::set<int> m_selection;
    float m_heightFactor = 1.1f;
    bool m_changed = false;
    unsigned m_notifyTag = 0;
};
