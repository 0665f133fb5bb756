#pragma once
// The alignment dialog ("Align") of an element: its edges and centre, and the actions that move
// or size it to given edges or centres. OK applies and closes only when applying succeeded;
// "Apply" applies, clears the action boxes and stays open.

#include "graphic-modules/GRectangle.h"

#include "dialog-toolkit/ui/Dialog3d.h"

class CAusrichtenDialog : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 194;
    static constexpr int IdTop = 1228;
    static constexpr int IdLeft = 1229;
    static constexpr int IdCenterX = 1230;
    static constexpr int IdCenterY = 1231;
    static constexpr int IdRight = 1232;
    static constexpr int IdBottom = 1233;
    static constexpr int IdAlignRight = 1235;
    static constexpr int IdCenterHorizontally = 1236;
    static constexpr int IdCenterVertically = 1237;
    static constexpr int IdAdjustWidth = 1238;
    static constexpr int IdAdjustHeight = 1239;
    static constexpr int IdAlignBottom = 1240;
    static constexpr int IdApply = 1241;

    explicit CAusrichtenDialog(CGRectangle& element, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    // Takes the controls' values and applies them; false (with the error box) when refused.
    bool Apply();
    void UpdateEnabling();

    CGRectangle& m_element;
    CGRectangle::Alignment m_values;
};
