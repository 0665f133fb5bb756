#pragma once
// CGCoverPointsPP, the "Flächendefinition" page of a cover spectrogram: the area's points with
// x, y and full width, edits to insert, change and delete them, and the sum the cover computed.
// Every change is refused while the cover is locked.

#include "spectrogram-3d/TrivoltExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

#include "platform/ui/ToolTip.h"

class CGCoverSpektro;

class TRIVOLT_EXPORT CGCoverPointsPP : public CPropertyPage3d {
public:
    static constexpr unsigned int kTemplateId = 150;
    static constexpr int IdList = 1087;
    static constexpr int IdX = 1088;
    static constexpr int IdY = 1089;
    static constexpr int IdWidth = 1090;
    static constexpr int IdNew = 1091;
    static constexpr int IdDelete = 1092;
    static constexpr int IdChange = 1093;
    static constexpr int IdSum = 1098;

    explicit CGCoverPointsPP(CGCoverSpektro& module);
    // The result and, with the page open, the list and the edits.
    void Fill();
    // Row i selected, made visible and shown in the edits.
    void SelectPoint(int i);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnApply() override;
    BOOL PreTranslateMessage(MSG* message) override;
    CString const& SumText() const { return m_sum; }
    CToolTipCtrl const& Tips() const { return m_tips; }

private:
    void ShowPoint(int i);
    // The point of the first selected row, -1 without one.
    int Selected() const;
    bool EditsToPoint(float& x, float& y, float& halfWidth);
    void Act(int id);

    CGCoverSpektro& m_module;
    CString m_sum;
    CToolTipCtrl m_tips;
};
