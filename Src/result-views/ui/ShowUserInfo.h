#pragma once
// A modeless, resizable dialog that shows the operator one picture from a bitmap file. A new
// picture given while the dialog is shown replaces the one shown. A file that cannot be loaded
// leaves the picture empty and is reported on the output channel. Main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/Gdi.h"
#include "result-views/RavelinExport.h"

class RAVELIN_EXPORT CShowUserInfo : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 161;
    static constexpr int kPictureId = 1072;

    explicit CShowUserInfo(CWnd* parent = nullptr);
    ~CShowUserInfo() override;

    void AufDenSchirm(CString pictureFile);
    void FensterSchliessen();
    bool IsShown() const { return m_shown; }
    // The bitmap the picture control shows; null when none could be loaded.
    HBITMAP Picture() const;

    BOOL OnInitDialog() override;
    void OnOK() override { FensterSchliessen(); }
    void OnCancel() override { FensterSchliessen(); }

private:
    void LoadPicture();

    bool m_shown = false;
    CString m_pictureFile;
    CWnd* m_picture = nullptr;
};
