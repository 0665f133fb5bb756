#pragma once
// The file pages of the picture and the metafile element: "Picture file" edits the picture's
// file name, "Windows Metafile" the metafile's name, its proportion mode and fixed ratio. Apply
// hands the name to the element (which loads it when it changed), redraws it and makes it
// write its setting; Cancel takes the element's values again.

#include "graphic-modules/GBmp.h"
#include "graphic-modules/GWmf.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

class ORBELLEUI_EXPORT CGBmpPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 144;
    static constexpr int IdBrowse = 1021;
    static constexpr int IdFileName = 1022;

    explicit CGBmpPP(CGBmp& element);
    void Fill();
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CGBmp& m_element;
    CString m_fileName;
};

class ORBELLEUI_EXPORT CGWmfPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 135;
    static constexpr int IdBrowse = 1021;
    static constexpr int IdFileName = 1022;
    // The radio buttons of modes 0 to 2, and the ratio edit of mode 2.
    static constexpr int IdFree = 1320;
    static constexpr int IdRatio = 1323;

    explicit CGWmfPP(CGWmf& element);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void EnableRatio();

    CGWmf& m_element;
    CString m_fileName;
    int m_mode = -1;
    CString m_ratio;
};
