#pragma once
// One analog instrument: an owner-drawn button that shows one value through one of six value
// indicators (digital, pointer, bar, eye, trend, column). It owns all six at once and keeps
// them configured alike, so a change of type keeps every setting. It keeps value, range, marks
// and limits, name and unit, persists its look in a sea, opens its settings dialog on a right
// click and can be dragged inside a gauge view. It draws through its Direct3D helper while a
// device is ready and otherwise through GDI with a memory DC. Main thread only.

#include "plot/ui/ValueIndicator.h"

#include "Sibrant/MeasuringUnit.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"

#include <array>
#include <memory>
#include "plot/TraceonExport.h"

class CAnalogAnzeigerDialog;
class CDirect3DHelper;
class CResourceSea;

class TRACEON_EXPORT CAnalogAnzeigePane : public CButton {
    DECLARE_DYNAMIC(CAnalogAnzeigePane)
public:
    enum displaytype_e {
        digital = 0,
        hand = 1,
        bar = 2,
        eye = 3,
        trend = 4,
        column = 5
    };
    static constexpr int kDisplayTypeCount = 6;
    // Answered by a container for a source it does not know.
    static constexpr int kNoInstrument = 6;
    enum AnzeigeElemente_e {
        Name = 0x01,
        Einheit = 0x02,
        ValueNumber = 0x04,
        UpperMark = 0x08,
        UpperLimit = 0x10,
        LowerMark = 0x20,
        LowerLimit = 0x40
    };

    explicit CAnalogAnzeigePane(displaytype_e type = digital, bool names = true, bool unit = false,
                                bool number = false);
    CAnalogAnzeigePane(CAnalogAnzeigePane const& other);
    CAnalogAnzeigePane& operator=(CAnalogAnzeigePane const& other);
    ~CAnalogAnzeigePane() override;

    BOOL Create(CRect const& rect, CWnd* parent);
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    void Resize(int cx, int cy);

    void AufDenSchirm(bool show);
    bool IstSichtbar() const { return m_onScreen; }
    bool WertOK() const { return m_valid; }
    bool Belegt() const { return m_assigned; }
    int AnzeigeTyp() const { return m_type; }
    int AnzeigeVerhalten() const { return m_behaviour; }
    void Belegen(bool on) { m_assigned = on; }
    void DarfContainerSchliessen(bool on) { m_mayCloseContainer = on; }
    void ExternerEinstellDialog(bool on) { m_externalDialog = on; }
    void SetDraggable(bool on) { m_draggable = on; }
    void UseDirectDraw(bool on) { m_useDirect3D = on; }
    void RestartDirectDraw() { m_restartDevice = true; }
    void Schliessen();
    void IstDialogControl();
    bool IsInstantDisplay() const;
    void AnzeigeAktualisieren();

    void NeuerWert(float v);
    void NeueWerte(float v, float min, float max);
    void KeinWert();

    void NamenSetzen(CString const& names);
    void NamenZeigen(bool on);
    void EinheitSetzen(CMeasuringUnit const& unit);
    void EinheitSetzen(CString const& unit);
    void EinheitZeigen(bool on);

    void WertZahlZeigen(bool on);
    void WertFormatSetzen(unsigned digits, unsigned decimals);
    // Marks and limits are normalised again with the new range.
    void WertebereichSetzen(float min, float max, bool refresh);
    void MarkeSetzen(float v, bool active, bool refresh);
    void GrenzeSetzen(float v, bool active, bool refresh);
    void MarkeUntenSetzen(float v, bool active, bool refresh);
    void GrenzeUntenSetzen(float v, bool active, bool refresh);
    void FarbschemaSetzen(int scheme);
    bool Zeige(AnzeigeElemente_e e) const { return (m_flags & e) != 0; }
    void ZeigeAn(AnzeigeElemente_e e, bool on);

    void EinstellungenSpeichern(CResourceSea* sea, wchar_t const* key) const;
    void EinstellungenLaden(CResourceSea* sea, wchar_t const* key);
    void EinstellDialogZeigen(bool show);

    // State for the dialog, the containers and tests.
    float Wert() const { return m_value; }
    CString const& Names() const { return m_names; }
    CMeasuringUnit const& MeasuringUnit() const { return m_unit; }
    bool IsUnitRpm() const { return m_unitIsRpm; }
    bool IsHzFromRpm() const { return m_hzFromRpm; }
    void SetHzFromRpm(bool on) { m_hzFromRpm = on; }
    bool IsThreeValueMode() const { return m_threeValues; }
    int DisplayFlags() const { return m_flags; }
    float RangeMinimum() const { return m_rangeMin; }
    float RangeMaximum() const { return m_rangeMax; }
    float RangeScale() const;
    float UpperLimitValue() const { return m_upperLimit; }
    float UpperMarkValue() const { return m_upperMark; }
    float LowerLimitValue() const { return m_lowerLimit; }
    float LowerMarkValue() const { return m_lowerMark; }
    int ColourScheme() const { return m_scheme; }
    unsigned Digits() const { return m_digits; }
    unsigned Decimals() const { return m_decimals; }
    int PrefixIndex() const { return m_prefix; }
    bool MayCloseContainer() const { return m_mayCloseContainer; }
    bool HasExternalDialog() const { return m_externalDialog; }
    bool Direct3DVerwenden() const { return m_useDirect3D; }
    bool IsDraggablePane() const { return m_draggable; }
    int DragState() const { return m_dragState; }
    CWertAnzeigerBasis* Anzeiger(int type) const { return m_indicators[type].get(); }
    CWertAnzeigerBasis* CurrentIndicator() const { return m_current; }
    CAnalogAnzeigerDialog& SettingsDialog() const { return *m_dialog; }
    CDirect3DHelper& Direct3D() const { return *m_direct3D; }
    bool IsRestartRequested() const { return m_restartDevice; }
    // The application-sea key of the process-wide accelerated-drawing choice of this kind of pane.
    wchar_t const* Direct3DKey() const;
    // Renders the pane (static and value part) into a device context.
    void DrawToDC(CDC& dc, CRect const& rect);

    void OnRButtonUp(UINT flags, CPoint point);

protected:
    friend class CAnalogAnzeigerDialog;
    void OnEinstellDialogOK();

    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Erzeugen();
    void ApplyAll();
    void SetUpIndicators();
    void PassUnitOn();
    void MarkInvalid();
    void LimitsToAll();
    void Flag(int bit, bool on);
    float Converted(float v) const;
    // Direct3D is usable: no creation has failed because the run time lacks it.
    static bool IsDirect3DAvailable();
    bool HasDevice() const;
    void ReleaseResources();
    void BuildDevice(int width, int height);
    void DrawWithGdi(CDC& dc, CRect const& rect);

    bool m_mayCloseContainer = false;
    bool m_redrawBackground = true;
    bool m_externalDialog = false;
    bool m_onScreen = false;
    bool m_assigned = false;
    float m_value = 0.0f;
    bool m_valid = false;
    CString m_names;
    CMeasuringUnit m_unit{0, 0, 1, 1.0f, 0};
    bool m_unitIsRpm = false;
    bool m_hzFromRpm = false;
    float m_trailMin = 0.0f;
    float m_trailMax = 0.0f;
    bool m_threeValues = false;
    int m_behaviour = 0;
    int m_flags = 0;
    float m_rangeMin = 0.0f;
    float m_rangeMax = 100.0f;
    float m_upperLimit = 90.0f;
    float m_upperMark = 70.0f;
    float m_lowerLimit = 10.0f;
    float m_lowerMark = 30.0f;
    int m_type = 0;
    int m_scheme = 0;
    unsigned m_digits = 4;
    unsigned m_decimals = 2;
    int m_prefix = 2;
    std::unique_ptr<CAnalogAnzeigerDialog> m_dialog;
    std::array<std::unique_ptr<CWertAnzeigerBasis>, kDisplayTypeCount> m_indicators;
    CWertAnzeigerBasis* m_current = nullptr;
    std::unique_ptr<CDirect3DHelper> m_direct3D;
    // The static part of the GDI path, drawn again only when it is marked stale or the size
    // changes (the window system double-buffers the painting itself).
    struct StaticPart;
    std::unique_ptr<StaticPart> m_static;
    bool m_restartDevice = false;
    bool m_useDirect3D = true;
    int m_dragState = 0;
    CImageList m_dragImage;
    CPoint m_dragStart{0, 0};
    bool m_draggable = false;
};
