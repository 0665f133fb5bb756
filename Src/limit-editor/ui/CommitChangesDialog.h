#pragma once
// The Commit Changes dialog (318): whether the changes to the parameter database are kept, and
// a short comment for the new version. At program exit it has no Cancel button and Escape does
// nothing. InstallCommitChangesDialog makes the document ask through it.

#include "limit-editor/KestrimDoc.h"

#include "platform/ui/Dialog.h"

#include "limit-editor/ui/KestrimUiExport.h"

class KESTRIMUI_EXPORT CCommitChangesDialog : public CDialogEx {
public:
    enum : UINT {
        IDD = 318,
        IdKeep = 1048,
        IdDiscard = 1050,
        IdDiscardText = 1051,
        IdCommentGroup = 1052,
        IdComment = 1053,
        IdVersionText = 1056
    };

    explicit CCommitChangesDialog(const CKestrimDoc::CommitRequest& request, CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    BOOL CreateModeless(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnChoice();

    // After OK.
    CKestrimDoc::CommitAnswer Answer() const { return m_answer; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    CKestrimDoc::CommitRequest m_request;
    CKestrimDoc::CommitAnswer m_answer;
};

// The document's commit question goes to the dialog from now on.
KESTRIMUI_EXPORT void InstallCommitChangesDialog();
