#pragma once
// CGArrayVisualizer, the base of the views that draw the array: three display windows (the
// visible part of the X axis, of the values and of the Z axis, each with a scale step) fitted to
// new data unless fixed, a scale grid sub-module for the axes, scalings that follow or drive other
// modules, the scale commands, sections moved by the arrow keys, the value window moved by the
// wheel, and two lists of marker lines. The scale commands and everything the user sees use the
// display naming of a spectrogram: "x" is the Z axis, "y" the X axis, "z" the values. Only a
// base class: not registered by name. Main thread only.

#include "spectrogram-3d/ui/GArraySectionExporter.h"

#include <array>
#include <utility>
#include <vector>

class CGScaleGrid;
class CGTicksNLabelsPP;

class TRIVOLT_EXPORT CGArrayVisualizer : public CGArraySectionExporter {
    DECLARE_DYNCREATE(CGArrayVisualizer)
public:
    static constexpr unsigned int kScalings = 0x2000;

    // A display window: minimum, maximum and scale step.
    struct Window {
        float min = 0.0F, max = 0.0F, step = 0.0F;
    };
    // Indices of the three windows, of the fixing flags and of the attached scalings.
    enum Axis {
        kX = 0,
        kValue = 1,
        kZ = 2
    };

    CGArrayVisualizer();
    ~CGArrayVisualizer() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    CGraphMod* Klonen(CGraphMod* newParent) override;
    CString ModuleName() const override { return L"CGArrayVisualizer"; }
    unsigned int SupportedDataSource() const override { return CGArrayManager::SupportedDataSource() | kScalings; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    void DrawMe(CDC* dc) override;
    int OnMouseWheel(UINT flags, short delta, CPoint point) override;
    bool OnArrowKey(UINT key, UINT flags) override;
    void PlotSigCurveArray(CSigCurveArray* data, CSigCurveArray* limits) override;
    using CGArraySectionExporter::NeueSchnitte;
    void NeueSchnitte() override;

    virtual void Ausschnitt(int mode);
    virtual float XMaxWnd() const { return m_windows[kX].max; }
    virtual float YMaxWnd() const { return m_windows[kValue].max; }
    virtual float ZMaxWnd() const { return m_windows[kZ].max; }
    virtual void OrientLiRe(int orientation);

    // The X, value and Z windows (minimum, maximum each); settings written.
    void Ausschnitt(float x0, float x1, float y0, float y1, float z0, float z1);
    void GetXYScaling(double* x1, double* x2, double* xStep, double* y1, double* y2, double* yStep) const;
    void SetXYScaling(double x1, double x2, double xStep, double y1, double y2, double yStep);
    int Orientation() const { return m_orientation; }
    wchar_t SiPraefixY() const;
    float SiInvFaktorY() const;
    void ResetMarkers();
    void SetMarker(float position, bool order, unsigned long colour);
    void SetScaleValues();
    void SetScaleParams();
    void InitializeScaleGrid();
    void CreateScaleGrid();

    // ---- Read access and settings ----
    Window const& XWindow() const { return m_windows[kX]; }
    Window const& ValueWindow() const { return m_windows[kValue]; }
    Window const& ZWindow() const { return m_windows[kZ]; }
    bool WindowFixed(Axis axis) const { return m_windowFixed[axis] != 0; }
    bool StepFixed(Axis axis) const { return m_stepFixed[axis] != 0; }
    void SetWindowFixed(Axis axis, bool on) { m_windowFixed[axis] = on ? 1 : 0; }
    void SetStepFixed(Axis axis, bool on) { m_stepFixed[axis] = on ? 1 : 0; }
    void SetSteps(float x, float value, float z) {
        m_windows[kX].step = x;
        m_windows[kValue].step = value;
        m_windows[kZ].step = z;
    }
    int PrefixIndex() const { return m_prefix; }
    void SetPrefixIndex(int index) { m_prefix = index >= 0 && index <= 4 ? index : 2; }
    // 0 the whole value range, 1 the upper part by percentage, 2 the upper part by span.
    void SetAutoValueWindow(int mode, int percentage, float span);
    // The value window that new data get before it is widened to whole steps.
    std::pair<float, float> AutoValueBounds() const;
    void SetArrowKeysMoveSections(bool on) { m_arrowKeysMoveSections = on ? 1 : 0; }
    void SetCreateGrid(bool on) { m_createGrid = on ? 1 : 0; }
    CGScaleGrid* ScaleGrid() const { return m_grid; }
    // The grid's labelling page in this module's sheet; the grid's, null without one.
    CGTicksNLabelsPP* TicksPage() const { return m_ticksPage; }
    using Markers = std::vector<std::pair<float, unsigned long>>;
    Markers const& OrderMarkers() const { return m_orderMarkers; }
    Markers const& FixedMarkers() const { return m_fixedMarkers; }
    // The module whose scaling a window follows, the axis of it (0 x, 1 y, 2 z), and the factor
    // and offset from its scale to this module's.
    struct Attachment {
        CGraphMod* module = nullptr;
        int axis = 0;
        float factor = 1.0F;
        float offset = 0.0F;
    };
    Attachment const& Attached(Axis axis) const { return m_attached[axis]; }
    // Refused (false) for a module of the page that takes no scalings.
    bool Attach(Axis axis, Attachment const& attachment);

protected:
    void Informieren(int mode);

private:
    void FitWindows();
    // The range of the data that a window shows: the X range, the data values, the Z range.
    std::pair<float, float> DataRange(Axis axis) const;
    bool FollowAttached(Axis axis);
    void WindowsFromGrid();

    std::array<int, 3> m_windowFixed{};
    std::array<int, 3> m_stepFixed{};
    std::array<Window, 3> m_windows{};
    int m_prefix = 2;
    int m_autoValueMode = 0;
    float m_valueSpan = 20.0F;
    int m_valuePercentage = 70;
    CGScaleGrid* m_grid = nullptr;
    CGTicksNLabelsPP* m_ticksPage = nullptr;
    int m_orientation = 1;
    int m_gridInitialised = 0;
    int m_createGrid = 1;
    int m_arrowKeysMoveSections = 0;
    Markers m_orderMarkers;
    Markers m_fixedMarkers;
    int m_cloning = 0;
    std::array<Attachment, 3> m_attached{};
};
