#pragma once
// "Carbon Copies", the page of an output-window container that chooses the sibling pages drawn
// under its modules: "<<" (or a double click) attaches the page chosen among the available ones,
// ">>" detaches one, and the check box hides them at once. In edit mode 1 it is disabled.

#include "graphic-modules/GOutputWndContainer.h"
#include "graphic-modules/OrbelleUiExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

class ORBELLEUI_EXPORT CCarbonCopyPP : public CPropertyPage3d {
public:
    static constexpr unsigned int kTemplateId = 214;
    static constexpr int IdShown = 1312;
    static constexpr int IdAttach = 1313;
    static constexpr int IdDetach = 1314;
    static constexpr int IdHide = 1315;
    static constexpr int IdAvailable = 1316;

    explicit CCarbonCopyPP(CGOutputWndContainer& page);
    // The hide flag from the container, into the check box when the page is open.
    void Fill();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnReset() override;

private:
    void FillLists();
    // The page of the selected item of a list, or null.
    CGOutputWndContainer* Selected(int listId);

    CGOutputWndContainer& m_page;
    int m_hide = 0;
};
