#pragma once
// CGArrayManager, the root of the graphic modules that show a two-dimensional array of curves
// (spectra over time, speed or test step): it holds a data array and a limit array, derives
// their dimensions, ranges and units, brings every curve onto one X range and one length, takes
// whole arrays (the sender keeps them) or single curves (into arrays it owns), and tells its
// sub-modules "ArrayManager:NeueArrayDaten" after new data. It draws nothing itself. Inside the
// array classes X is a curve's abscissa, Y its value and Z the row axis. Main thread only.

#include "graphic-modules/GFrame.h"

#include "spectrogram-3d/TrivoltExport.h"

#include <memory>

class CSigCurveArray;
class CSigCurveExt;
class CSigCurve;
class CSignal;

class TRIVOLT_EXPORT CGArrayManager : public CGFrame {
    DECLARE_DYNCREATE(CGArrayManager)
public:
    // The data-source kinds: whole arrays, single curves.
    static constexpr unsigned int kWholeArrays = 4;
    static constexpr unsigned int kSingleCurves = 8;
    // The title text box name is kept in a field of 80 characters.
    static constexpr int kBoxNameLength = 79;
    // Bounds on what settings and pages may ask for: rows of the owned arrays, points a curve
    // is resampled to.
    static constexpr unsigned kMaxRows = 65536;
    static constexpr unsigned kMaxCurveLength = 1u << 20;
    // Points of all rows together after resampling (512 MB of floats).
    static constexpr unsigned long long kMaxPoints = 1ull << 27;

    // The values of the "Datenverarbeitung" page.
    struct ArrayParams {
        unsigned curveLength = 0;
        int curveCount = 0;
        float xMax = 0.0F, xMin = 0.0F, zMin = 0.0F, zMax = 0.0F;
        int acceptMode = -1;
        int autoXDimensions = 1;
        int autoCurveLength = 1;
    };

    CGArrayManager();
    ~CGArrayManager() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    CString ModuleName() const override { return L"CGArrayManager"; }
    unsigned int SupportedDataSource() const override { return m_dataSourceKind; }
    void Save() override;
    void LoadSettings(CResourceSea* sea) override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;

    // A press at the screen point handed to the layout page's window, the flags as its key
    // state: a left-button press, with which the page starts dragging the module, or a
    // right-button press, with which it opens the module's context menu. Nothing while the page
    // has no window.
    void MoveGraphMod(unsigned flags, CPoint screenPoint);
    void ContextMenu(unsigned flags, CPoint screenPoint);

    // Single-curve mode only: the row takes copies of the curve and the limit (the placeholder
    // for a missing one). A row at or beyond the curve count is refused with a report.
    virtual void EnterCurves(unsigned row, CSigCurveExt* curve, CSigCurveExt* limit);
    virtual void EnterCurve(CSignal*, int) {}
    virtual void EnterCurve(CSigCurve*, int) {}
    // Whole-array mode: the arrays stay the sender's. In single-curve mode their contents are
    // copied into the owned arrays instead.
    virtual void PlotSigCurveArray(CSigCurveArray* data, CSigCurveArray* limits);
    virtual void PlotLimitCurveArray(CSigCurveArray* limits);

    CSigCurveArray* DieDaten() const { return m_data; }
    CSigCurveArray* DieGrenzen() const { return m_limits; }
    bool HatDaten() const;
    bool HatGrenzen() const;
    int Kurvenzahl() const;
    // The X step and the Z step; 0 before data (no curve length, no rows).
    float DX() const;
    float DZ() const;
    float YMin() const;
    float YMax() const;

    // The page's values from the module, and the page applied.
    ArrayParams LoadArrayParams() const;
    void SetArrayParams(ArrayParams const& page);
    void SetPlotTitle();

    // ---- Read access ----
    float XMin() const { return m_xMin; }
    float XMax() const { return m_xMax; }
    float ZMin() const { return m_zMin; }
    float ZMax() const { return m_zMax; }
    float DataMin() const { return m_dataMin; }
    float DataMax() const { return m_dataMax; }
    float LimitMin() const { return m_limitMin; }
    float LimitMax() const { return m_limitMax; }
    unsigned CurveLength() const { return m_curveLength; }
    int DataCurveCount() const { return m_dataCount; }
    int LimitCurveCount() const { return m_limitCount; }
    CString const& XUnitText() const { return m_xUnit; }
    CString const& YUnitText() const { return m_yUnit; }
    CString const& ZUnitText() const { return m_zUnit; }
    CString const& Title() const { return m_title; }
    void SetTitle(CString const& title) { m_title = title; }
    void SetUnitTexts(CString const& x, CString const& y, CString const& z) {
        m_xUnit = x;
        m_yUnit = y;
        m_zUnit = z;
    }
    bool ZIsTestStep() const { return m_zIsTestStep; }
    int AcceptMode() const { return m_acceptMode; }
    int AutoXDimensions() const { return m_autoX; }
    int AutoCurveLength() const { return m_autoLength; }
    int LastEnteredRow() const { return m_lastRow; }
    bool OwnsArrays() const { return m_owned != nullptr; }
    CSigCurveExt const* Placeholder() const { return m_placeholder.get(); }
    CGraphMod* TitleTextBox() const { return m_titleBox; }
    void SetTitleTextBox(CGraphMod* box) { m_titleBox = box; }
    CString const& TitleBoxName() const { return m_titleBoxName; }
    int SettingsPageEnabled() const { return m_pageEnabled; }
    unsigned DataDisplayAttribute() const { return m_dataAttribute; }
    unsigned LimitDisplayAttribute() const { return m_limitAttribute; }

protected:
    void ArrayOrCurveDependencies();
    void ResetArrayParams();
    void CheckArrayDimensions();
    bool GetXDimensions();
    bool GetKurvenlaenge();
    void CutOrExpandArrays(unsigned count);
    int AdaptXParams(float min, float max);
    void AdaptZParams(float min, float max);
    void GetTBereich(CSigCurveArray* array);
    void AdaptDLen();
    void Informieren(int mode);

private:
    void PressOnPage(UINT message, unsigned flags, CPoint screenPoint);
    struct OwnedArrays;
    void SendToSubModules(wchar_t const* name);
    // The "Datenverarbeitung" page of an open property sheet takes the module's values again.
    void ReloadSettingsPage();
    void ResolveTitleBox();
    void TakeAxes(CSigCurveArray& array);

    float m_zMin = 0.0F, m_zMax = 0.0F;
    float m_dataMin = 0.0F, m_dataMax = 0.0F;
    float m_limitMin = 0.0F, m_limitMax = 0.0F;
    float m_xMin = 0.0F, m_xMax = 0.0F;
    CString m_xUnit, m_yUnit, m_zUnit, m_title;
    bool m_zIsTestStep = false;
    int m_pageEnabled = 0;
    int m_acceptMode = 0;
    int m_autoX = 1;
    int m_autoLength = 1;
    unsigned m_curveLength = 0;
    int m_dataCount = 0, m_limitCount = 0;
    CGraphMod* m_titleBox = nullptr;
    unsigned m_limitAttribute = 0, m_dataAttribute = 0;
    CString m_titleBoxName = L"-";
    std::unique_ptr<CSigCurveExt> m_placeholder;
    CSigCurveArray* m_data = nullptr;
    CSigCurveArray* m_limits = nullptr;
    std::unique_ptr<OwnedArrays> m_owned;
    int m_lastRow = -1;
    unsigned int m_dataSourceKind = kWholeArrays;
};
