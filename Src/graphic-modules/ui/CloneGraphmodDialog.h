#pragma once
// The copy dialog ("Copy Module"): the name of the copy, whether it is made as a sub-module of
// the module copied and whether the sub-modules are copied too. An empty name keeps it open.

#include "graphic-modules/OrbelleWindows.h"

#include "dialog-toolkit/ui/Dialog3d.h"

class CCloneGraphmodDialog : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 180;
    static constexpr int IdPrompt = 1036;
    static constexpr int IdNewName = 1184;
    static constexpr int IdAsSubModule = 1185;
    static constexpr int IdRecursive = 1186;

    explicit CCloneGraphmodDialog(orbelle::CopyDialogValues& values, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    orbelle::CopyDialogValues& m_values;
    CString m_prompt = L"Name für das neue Modul:";
};
