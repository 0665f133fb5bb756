#pragma once
// "Gruppe", the page of a text-box grid group: its arrangement range, tolerance, kind and number,
// the member count, and the buttons that rebuild, line up, size, distribute, stretch and halve
// the members. Each button first takes the page into the group. Kind and number are editable
// only for a group that stands alone.

#include "graphic-modules/GTextBoxGridGroup.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

class ORBELLEUI_EXPORT CGTextBoxGridGroupPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 206;
    static constexpr int IdFrom = 1285, IdTo = 1286, IdTolerance = 1291, IdCount = 1295, IdNumber = 1298;
    // "Spalte" (kind 0) and "Zeile" (kind 1).
    static constexpr int IdColumn = 1296, IdRow = 1297;
    static constexpr int IdRebuild = 1269, IdAlign = 1227, IdSameSize = 1282, IdDistribute = 1287, IdMaxSize = 1288,
                         IdFirstHalf = 1299, IdSecondHalf = 1300;

    explicit CGTextBoxGridGroupPP(CGTextBoxGridGroup& group);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;
    void OnReset() override;

private:
    // The page into the group: false, with a message, for a tolerance that is no number of at
    // least 0 (the group keeps its own).
    bool TakePage();
    void Run(int button);

    CGTextBoxGridGroup& m_group;
    int m_to = -1;
    int m_from = 0;
    CString m_tolerance;
    int m_count = 0;
    int m_number = 0;
    int m_kind = 1;
};
