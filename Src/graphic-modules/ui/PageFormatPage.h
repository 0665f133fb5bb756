#pragma once
// "Page", the page of a layout page's sheet with its paper: the size from the project's paper
// list (or the page's own size and its rotation when none matches), the unit of all lengths,
// page borders, multi-page printing, the print scaling and the paper colour.

#include "graphic-modules/GOutputWndContainer.h"
#include "graphic-modules/OrbelleUiExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

#include <vector>

class ORBELLEUI_EXPORT CPageFormatPP : public CPropertyPage3d {
public:
    static constexpr unsigned int kTemplateId = 160;
    static constexpr int IdPaper = 1003;
    static constexpr int IdUnit = 1023;
    static constexpr int IdBorders = 1054;
    static constexpr int IdMultiPage = 1333;
    static constexpr int IdScaling = 1359;
    static constexpr int IdSpin = 1360;
    static constexpr int IdColour = 1017;
    static constexpr int IdChangeColour = 1018;
    static constexpr int kMaxPapers = 46;

    explicit CPageFormatPP(CGOutputWndContainer& page);
    void Fill();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnApply() override;
    void OnReset() override;

    struct Paper {
        CString label;
        float width = 0.0F;
        float height = 0.0F;
    };
    std::vector<Paper> const& Papers() const { return m_papers; }
    int PaperIndex() const { return m_paperIndex; }
    int PrintScaling() const { return m_scaling; }

private:
    void FillPapers();

    CGOutputWndContainer& m_page;
    int m_paperIndex = -1;
    CString m_unit = L"cm";
    int m_borders = 0;
    int m_multiPage = 0;
    int m_scaling = 100;
    COLORREF m_paperColour = 0xFFFFFF;
    std::vector<Paper> m_papers;
};
