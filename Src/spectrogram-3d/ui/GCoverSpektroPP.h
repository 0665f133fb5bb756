#pragma once
// CGCoverSpektroPP, the "Flächenbezeichnung" page of a cover spectrogram: the sections file,
// the named area (saved, loaded or made, deleted), the colours, point size, line width, hatch
// and point shape. Saving, loading and deleting are refused while the cover is locked.

#include "spectrogram-3d/TrivoltExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

#include "platform/ui/ToolTip.h"

class CGCoverSpektro;

class TRIVOLT_EXPORT CGCoverSpektroPP : public CPropertyPage3d {
public:
    static constexpr unsigned int kTemplateId = 149;
    static constexpr int IdFile = 1084;
    static constexpr int IdSave = 1086;
    static constexpr int IdLoad = 1087;
    static constexpr int IdChoose = 1088;
    static constexpr int IdDelete = 1089;
    static constexpr int IdName = 1131;
    static constexpr int IdLineColour = 1093;
    static constexpr int IdFillColour = 1094;
    static constexpr int IdLineSample = 1095;
    static constexpr int IdFillSample = 1096;
    static constexpr int IdPointSize = 1097;
    static constexpr int IdLineWidth = 1098;
    static constexpr int IdHatch = 1010;
    static constexpr int IdCircle = 1099;  // then cross, square, filled circle

    explicit CGCoverSpektroPP(CGCoverSpektro& module);
    void Fill();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    BOOL PreTranslateMessage(MSG* message) override;
    CToolTipCtrl const& Tips() const { return m_tips; }

    // The buttons' actions (also for tests); the file choice takes the chosen path.
    void ChooseFile(CString const& path);
    void LoadOrCreate();
    void SaveArea();
    void DeleteArea();
    CString const& NameText() const { return m_name; }
    COLORREF LineColour() const { return m_lineColour; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool RefusedWhileLocked();
    void FillList();
    void ChooseColour(COLORREF& colour, int sampleId);

    CGCoverSpektro& m_module;
    CString m_file, m_name, m_pointSize, m_lineWidth;
    COLORREF m_lineColour = 0, m_fillColour = 0;
    int m_hatch = 1, m_shape = 1;
    CToolTipCtrl m_tips;
};
