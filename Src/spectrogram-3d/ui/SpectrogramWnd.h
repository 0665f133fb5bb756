#pragma once
// An array of spectra as a colour map: every spectrum resampled onto one column (or row) of
// pixels, each value one of 32 colours, two sections drawn as dotted lines. The mouse reads
// the value under the cursor and zooms; a context menu chooses colour tables, orientation,
// the cursor marker and the sections. A hosting module takes over as the window's user.

#include "spectrogram-3d/ui/DibWindow.h"
#include "spectrogram-3d/ui/SpektrogrammDialogs.h"
#include "spectrogram-3d/TrivoltExport.h"

#include "Sibrant/SigCurveArray.h"

#include <memory>

class CResourceSea;
class CSimpleCurveArea;

// What the hosting module hears from the window; every call does nothing by default.
class TRIVOLT_EXPORT CSpectrogramWndUser {
public:
    virtual ~CSpectrogramWndUser() = default;
    virtual void NeueOrientierung(unsigned /*unused*/) {}
    virtual void NeuerBereich(unsigned /*unused*/) {}
    virtual void NeuerSchnitt(float /*t*/, float /*x*/, int /*curve*/, unsigned /*show*/) {}
    virtual void NeuerDatenpunkt(float /*t*/, float /*x*/, float /*z*/, unsigned /*curve*/) {}
    virtual void EigenschaftenAufruf() {}
    virtual void ContextAufruf(unsigned /*flags*/, CPoint /*screen*/) {}
    virtual void MoveAufruf(unsigned /*flags*/, CPoint /*screen*/) {}
    virtual void KeyPressed(UINT /*key*/, UINT /*repeat*/, UINT /*flags*/) {}
    virtual void KeyReleased(UINT /*key*/, UINT /*repeat*/, UINT /*flags*/) {}
    // 0 ends the window's own handling of the move.
    virtual int Mausbewegung(unsigned /*flags*/, int /*x*/, int /*y*/) { return 1; }
};

class TRIVOLT_EXPORT CSpectrogramWnd : public CDibWindow, public CSpektrogrammWDialog::Owner {
public:
    static constexpr unsigned kContextMenu = 134;
    enum Command : UINT {
        CmdStandard = 2776,
        CmdGold = 2777,
        CmdTemperature = 2778,
        CmdGrey = 2779,
        CmdOcean = 2794,
        CmdEarth = 2796,
        CmdGreyInverted = 2797,
        CmdUser = 2798,
        CmdLoadTable = 2799,
        CmdRange = 2783,
        CmdLeftRight = 2784,
        CmdBottomUp = 2785,
        CmdMarkerOn = 2800,
        CmdMarkerOff = 2801,
        CmdSectionHorizontal = 2791,
        CmdSectionVertical = 2792,
        CmdSectionBoth = 2786,
        CmdSectionNone = 2787,
        CmdSectionAt = 2788,
        CmdProperties = 32771,
        CmdEditLayout = 2793,
        CmdDataInfo = 2775
    };
    static constexpr unsigned kNoCurve = 0xFFFF;

    CSpectrogramWnd();
    ~CSpectrogramWnd() override;

    // The colour index of a value: 0 to 31; NaN gives 32 (background), infinities the ends.
    static unsigned char ColourIndex(float value, float from, float span);

    void SetDataArray(CSigCurveArray const* data) { m_data = data; }
    CSigCurveArray const* DataArray() const { return m_data; }
    CSigCurveArray const& DemoArray() const { return m_demo; }
    void SetData(int option);
    void Render(int option);
    void SetTRange(float from, float to);
    void SetXRange(float from, float to);
    void SetZRange(float from, float to);
    void SetSections(float x, float t, bool xSection, bool tSection);
    void SetOrientation(int orientation);
    void SetColourTables(int kind);
    bool PixelToValues(int px, int py, float& t, float& x, int& curve) const;
    bool ValuesToPixel(float t, float x, int& px, int& py) const;
    void ReportCursorValue();
    void LookupParams(CResourceSea* sea, CString const& prefix, int mode);
    void OpenRangeDialog();
    void ApplyRangeDialog(CSpektrogrammWDialog& dialog);
    void ApplyRanges(CSpektrogrammWDialog& dialog) override { ApplyRangeDialog(dialog); }

    void SetUser(CSpectrogramWndUser* user) { m_user = user; }
    void SetSectionPlots(CSimpleCurveArea* horizontal, CSimpleCurveArea* vertical) {
        m_horizontalPlot = horizontal;
        m_verticalPlot = vertical;
    }
    void SetColourScale(CDibArea* scale) { m_colourScale = scale; }
    void SetTMirror(bool mirror) { m_tMirror = mirror; }
    void SetDotStep(int step) { m_dotStep = step; }
    void SetPrefixPower(int power) { m_prefixPower = power; }
    void SetKeepRange(int keep) { m_keepRange = keep != 0 ? 1 : 0; }

    float TFrom() const { return m_tFrom; }
    float TTo() const { return m_tTo; }
    float XFrom() const { return m_xFrom; }
    float XTo() const { return m_xTo; }
    float ZFrom() const { return m_zFrom; }
    float ZTo() const { return m_zTo; }
    float ZSpan() const { return m_zSpan; }
    float ZDataMin() const { return m_zDataMin; }
    float ZDataMax() const { return m_zDataMax; }
    float SamplesInXRange() const { return m_xSamples; }
    int XIndexFrom() const { return m_xIndexFrom; }
    int XIndexTo() const { return m_xIndexTo; }
    int Orientation() const { return m_orientation; }
    int AutoscaleMode() const { return m_autoscaleMode; }
    float AutoscaleAmount() const { return m_autoscaleAmount; }
    unsigned AutoscalePercent() const { return m_autoscalePercent; }
    int KeepRange() const { return m_keepRange; }
    int KeepRangeInForce() const { return m_keepRangeInForce; }
    bool TSectionShown() const { return m_tSection; }
    bool XSectionShown() const { return m_xSection; }
    float TSectionValue() const { return m_tSectionValue; }
    float XSectionValue() const { return m_xSectionValue; }
    int TSectionCurve() const { return m_tSectionCurve; }
    bool XSectionValid() const { return m_xSectionValid; }
    CSigCurveExt const& XSectionCurve() const { return m_xSectionCurve; }
    bool MarkerSet() const { return m_marker; }
    CString const& TUnitText() const { return m_tUnit; }
    CString const& XUnitText() const { return m_xUnit; }
    CString const& ZUnitText() const { return m_zUnit; }
    bool SelectionPending() const { return m_selecting; }

    void OnSizeChanged() override;
    void FillContent() override;
    using CDibWindow::OnLButtonDblClk;
    using CDibWindow::OnLButtonDown;
    using CDibWindow::OnLButtonUp;
    using CDibWindow::OnMouseMove;
    void OnMouseMove(UINT flags, int x, int y) override;
    void OnLButtonDown(UINT flags, int x, int y) override;
    void OnLButtonUp(UINT flags, int x, int y) override;
    void OnLButtonDblClk(UINT flags, int x, int y) override;

protected:
    void OnRButtonDown(UINT flags, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    bool HasData() const;
    void DrawCurve(CSigCurveExt const& curve, int line, int option);
    void UpdateSectionPlots();
    void UpdateXIndices();
    void ZDataRange();
    void Changed();
    void InvalidateParent();
    void SectionCommand(UINT command);
    void SectionsAt();
    void ShowContextMenu(CPoint client);
    CPoint ToScreen(CPoint client) const;

    bool m_tSection = false;
    bool m_xSection = false;
    float m_tSectionValue = 0.0f;
    float m_xSectionValue = 0.0f;
    CSigCurveArray const* m_data = nullptr;
    CSigCurveArray m_demo;
    int m_orientation = 1;
    CPoint m_anchor;
    CPoint m_current;
    CPoint m_contextPoint;
    CSigCurveExt m_work;
    float m_tFrom = 0.0f, m_tTo = 1.0f;
    float m_xFrom = 0.0f, m_xTo = 1.0f;
    float m_xSamples = 0.0f;
    int m_xIndexFrom = 0, m_xIndexTo = 0;
    bool m_tMirror = false;
    float m_zFrom = 0.0f, m_zTo = 1.0f, m_zSpan = 1.0f;
    float m_zDataMin = 0.0f, m_zDataMax = 1.0f;
    float m_xDataMin = 0.0f, m_xDataMax = 1.0f;
    float m_tDataMin = 0.0f, m_tDataMax = 1.0f;
    int m_keepRange = 0;
    int m_keepRangeInForce = 0;
    int m_autoscaleMode = 0;
    float m_autoscaleAmount = 20.0f;
    unsigned m_autoscalePercent = 70;
    int m_prefixPower = 0;
    CSpectrogramWndUser* m_user = nullptr;
    CSimpleCurveArea* m_horizontalPlot = nullptr;
    CSimpleCurveArea* m_verticalPlot = nullptr;
    CDibArea* m_colourScale = nullptr;
    CString m_tUnit, m_xUnit, m_zUnit;
    int m_tSectionCurve = -1;
    CSigCurveExt m_xSectionCurve;
    bool m_xSectionValid = false;
    int m_dotStep = 1;
    bool m_marker = false;
    bool m_selecting = false;
    int m_cursorX = 0, m_cursorY = 0;
};
