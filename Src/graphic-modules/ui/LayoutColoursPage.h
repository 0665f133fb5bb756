#pragma once
// "Colours and Lines", the page of a layout page's sheet with the project's colour table (a
// line width per colour), the three line widths of curve plots with the point count above which
// they draw thin, and the format of picture export. The colour table can be edited only while
// the project saves layouts.

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleUiExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

#include "platform/ui/ToolTip.h"

class ORBELLEUI_EXPORT CLayoutFarbenPP : public CPropertyPage3d {
public:
    static constexpr unsigned int kTemplateId = 196;
    static constexpr int IdIndex = 1090;
    static constexpr int IdSpin = 1094;
    static constexpr int IdColours = 1270;
    static constexpr int IdThin = 1336;
    static constexpr int IdMedium = 1337;
    static constexpr int IdThick = 1338;
    static constexpr int IdForAll = 1339;
    static constexpr int IdNew = 1256;
    static constexpr int IdChange = 1258;
    static constexpr int IdDelete = 1257;
    static constexpr int IdThinWidth = 1340;
    static constexpr int IdMediumWidth = 1341;
    static constexpr int IdThickWidth = 1342;
    static constexpr int IdMaxLength = 1343;
    static constexpr int IdMaxLengthLabel = 1350;
    static constexpr int IdWmf = 1357;
    static constexpr int IdPng = 1359;
    static constexpr unsigned int kThinIcon = 218;
    static constexpr unsigned int kMediumIcon = 219;
    static constexpr unsigned int kThickIcon = 220;
    static constexpr int kMaxColours = 100;

    explicit CLayoutFarbenPP(CLayoutViewContainer& page);
    // The line widths, the point limit and the export format from the project.
    void Fill();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnApply() override;
    void OnReset() override;

    int ColourCount() const { return m_count; }
    COLORREF Colour(int index) const { return m_colours[index]; }
    int LineIndex(int index) const { return m_lines[index]; }
    int ColourIndex() const { return m_colourIndex; }
    int LineChoice() const { return m_choice; }
    bool TableModified() const { return m_tableModified; }
    CToolTipCtrl& Tips() { return m_tips; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int SelectedEntry() const;
    void Select(int index);
    void NewColour();
    void ChangeColour();
    void DeleteColour();
    void SetLineWidth();
    void SetLineWidthForAll();
    void ApplyTableAndPlots();
    void DrawEntry(DRAWITEMSTRUCT const& draw) const;

    CLayoutViewContainer& m_page;
    int m_colourIndex = 0;
    int m_choice = 0;
    CString m_widthTexts[3];
    int m_maxLength = 4100;
    int m_exportFormat = 0;
    int m_count = 0;
    COLORREF m_colours[kMaxColours] = {};
    int m_lines[kMaxColours] = {};
    float m_widths[3] = {0.03F, 0.07F, 0.15F};
    bool m_tableModified = false;
    CToolTipCtrl m_tips;
};
