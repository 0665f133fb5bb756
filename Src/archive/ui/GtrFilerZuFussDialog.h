#pragma once
// Manual gluing: a folder whose archives are all glued, or one chosen archive glued at once.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "archive/CairnelUiExport.h"

class CGtrFiler;

class CAIRNELUI_EXPORT CGtrFilerZuFussDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 158;
    enum : UINT {
        IdFolder = 1066,
        IdChooseFolder = 1067,
        IdChooseFile = 1090
    };

    explicit CGtrFilerZuFussDialog(CGtrFiler* filer);
    ~CGtrFilerZuFussDialog() override;

    CString m_folder;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnChooseFolder();
    void OnChooseFile();

    CGtrFiler* m_filer;
};
