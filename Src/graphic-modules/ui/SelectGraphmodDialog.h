#pragma once
// "Select graphics module": the graphic modules below a root module, indented by their depth,
// one to choose. OK without a choice only beeps; a double click chooses.

#include "graphic-modules/GraphMod.h"
#include "graphic-modules/OrbelleUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

class ORBELLEUI_EXPORT CSelectGraphmodDialog : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 187;
    static constexpr int IdList = 1191;

    explicit CSelectGraphmodDialog(CWnd* parent = nullptr);

    // Set before DoModal; the choice is read afterwards (null when none was made).
    CGraphMod* root = nullptr;
    CGraphMod* selected = nullptr;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Add(CGraphMod& module, int depth);
};
