#pragma once
// "Change order": module A from the modules at the click point, module B from the page's module
// tree, and what becomes of A (below B, in front of or behind B, to the front or the back of its
// own list). A choice that would put A below itself is refused and the dialog stays open.

#include "graphic-modules/GraphMod.h"
#include "graphic-modules/OrbelleUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include <vector>

class ORBELLEUI_EXPORT CReihenfolgeGMDialog : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 181;
    static constexpr int IdA = 1187;
    static constexpr int IdB = 1188;
    // Radio buttons of the operations 0 (no change) to 5.
    static constexpr int IdFirstOperation = 1189;

    explicit CReihenfolgeGMDialog(CWnd* parent = nullptr);

    // Set before DoModal.
    std::vector<CGraphMod*> candidates;
    CGraphMod* top = nullptr;
    // Read afterwards.
    CGraphMod* moduleA = nullptr;
    CGraphMod* moduleB = nullptr;
    int operation = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void AddBelow(CGraphMod& module, CString const& prefix);
};
