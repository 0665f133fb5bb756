#pragma once
// CGCoverSpektro, the cover of a spectrogram: the user draws an area over the array visualiser it
// belongs to as a chain of points, each with a half-width, and the module sums the spectral
// values inside that band over all spectra of the array. Areas are kept by name in a sections
// file (a sea), which several modules and processes may share: each operation holds the file's
// lock while it reads, changes and writes it. Main thread only.

#include "spectrogram-3d/ui/GCoverWindow.h"

#include "Sibrant/SigPairs.h"

#include <memory>

class CComboBox;
class CGArrayVisualizer;
class CResourceSea;

class TRIVOLT_EXPORT CGCoverSpektro : public CGCoverWindow {
    DECLARE_DYNCREATE(CGCoverSpektro)
public:
    // The fields of the stored forms: a name of at most 199, a path of at most 299 characters.
    static constexpr int kNameField = 200;
    static constexpr int kPathField = 300;
    // An area of more points than this is not taken from a file.
    static constexpr unsigned kMaxPoints = 1000;
    static constexpr unsigned kContextMenu = 155;

    // Which entries of the context menu are enabled.
    struct MenuStates {
        bool spectrogram = false, sections = false, newPoint = false, deletePoint = false, editPoint = false;
    };

    CGCoverSpektro();
    ~CGCoverSpektro() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void Save() override;
    void LoadSettings(CResourceSea* sea) override;
    void RemoveParams() override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    void DrawMe(CDC* dc) override;
    CString ModuleName() const override { return L"CGCoverSpektro"; }

    void Informieren(int mode);
    double Ergebnis() const { return m_result; }
    void ErgebnisBerechnen();
    void SkalierungUebernehmen();

    // ---- Points ----
    void NeuerPunkt(float x, float y, float w);
    bool PunktAendern(int i, float x, float y, float w);
    bool PunktLoeschen(int i);
    int IndexZuPunkt(CPoint perMille) const;
    unsigned NPunkte() const { return m_points.NPaare(); }
    float PunktX(unsigned i) const { return m_points.Punkt(i); }
    float PunktY(unsigned i) const { return m_points.Wert(i); }
    float HalbeBreite(unsigned i) const { return m_halfWidths.Wert(i); }

    // ---- Coordinates ----
    // A value to device pixels inside the rectangle (y counted from the top).
    int WertUmrechnen(float y) const;
    CPoint PunktUmrechnen(float x, float y) const;
    float PunktXRueckrechnen(CPoint perMille) const;
    float PunktYRueckrechnen(CPoint perMille) const;
    void PunktMalenBei(CDC* dc, CPoint point, int radius) const;

    // ---- The sections file ----
    // Null (and a message) when the file cannot be opened or created.
    std::unique_ptr<CResourceSea> KurvenSeeOeffnen();
    // False (and a message) when the file could not be written.
    bool KurvenSeeSchliessen(std::unique_ptr<CResourceSea> sea);
    bool KurvenSeeWechseln(CString const& path);
    bool TypDatenSpeichern();
    bool TypDatenLaden(CString const& name, bool create = false);
    bool TypDatenLoeschen(CString const& name);
    int ComboBoxFuellen(CComboBox* combo);
    // The names of "AlleFlächen"; empty when the file cannot be opened.
    std::vector<CString> Flaechen();

    // ---- Mouse ----
    void OnDlbClick(UINT flags, CPoint point) override;
    void OnBtnDown(UINT flags, CPoint point) override;
    void OnBtnUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void KontextAufruf(UINT flags, CPoint screen) override;
    void MenueAufruf(int code) override;
    void OnSpecial(CPoint point) override;
    MenuStates ContextMenuStates(CPoint perMille) const;
    void SetContextPoint(CPoint perMille) { m_contextPoint = perMille; }

    // ---- Settings ----
    CString const& SectionsFile() const { return m_sectionsFile; }
    CString const& CurrentName() const { return m_currentName; }
    // False (and a message) for a name of 200 characters or more, or one with a line break.
    bool SetCurrentName(CString const& name);
    struct Range {
        float xMin = 0.0F, xMax = 1000.0F, yMin = 0.0F, yMax = 1000.0F;
    };
    Range const& Ranges() const { return m_range; }
    // False when a minimum is not below its maximum or a bound is not finite.
    bool SetRanges(Range const& range);
    bool ValuesInDb() const { return m_dB; }
    void SetValuesInDb(bool on) { m_dB = on; }
    bool RangesFromVisualizer() const { return m_takeRanges; }
    void SetRangesFromVisualizer(bool on) { m_takeRanges = on; }
    COLORREF LineColour() const { return m_lineColour; }
    COLORREF FillColour() const { return m_fillColour; }
    void SetColours(COLORREF line, COLORREF fill) {
        m_lineColour = line & 0xFFFFFF;
        m_fillColour = fill & 0xFFFFFF;
    }
    float PointSize() const { return m_pointSize; }
    float LineWidth() const { return m_lineWidth; }
    bool FillHatch() const { return m_fillHatch; }
    int PointShape() const { return m_pointShape; }
    void SetLook(float pointSize, float lineWidth, bool hatch, int shape);
    bool Locked() const { return m_locked; }
    CGArrayVisualizer* ContainerVisualizer() const { return m_visualizer; }
    int DragIndex() const { return m_dragIndex; }
    bool DragWidth() const { return m_dragWidth; }
    // The point the properties should show on the points page (-1 none), taken by the page.
    int PointToShow() const { return m_pointToShow; }
    int TakePointToShow() {
        int const point = m_pointToShow;
        m_pointToShow = -1;
        return point;
    }

private:
    // The properties, turned to the points page with that point selected when it is one.
    void ShowProperties(int point);
    void EmptyArea();
    CResourceSea* ApplicationSea() const;
    static CString DefaultSectionsFile();

    CSigPairs m_points;
    CSigPairs m_halfWidths;
    Range m_range;
    bool m_dB = true;
    double m_result = 0.0;
    int m_dragIndex = -1;
    bool m_dragWidth = false;
    CGArrayVisualizer* m_visualizer = nullptr;
    bool m_takeRanges = true;
    CString m_sectionsFile;
    CString m_currentName = L"0";
    COLORREF m_lineColour = 0x960096;  // 150, 0, 150
    COLORREF m_fillColour = 0xFA00FA;  // 250, 0, 250
    float m_pointSize = 0.2F;
    float m_lineWidth = 0.05F;
    bool m_fillHatch = true;
    int m_pointShape = 1;
    CPoint m_contextPoint{0, 0};
    bool m_locked = false;
    int m_pointToShow = -1;
};
