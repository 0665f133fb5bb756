#include "plot/ui/InstrumentPane.h"

#include "plot/ui/BarIndicator.h"
#include "plot/ui/Direct3DHelper.h"
#include "plot/ui/DigitalIndicator.h"
#include "plot/ui/EyeIndicator.h"
#include "plot/ui/GaugeContainer.h"
#include "plot/ui/InstrumentDialog.h"
#include "plot/ui/PointerIndicator.h"
#include "plot/ui/TrendIndicator.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <sstream>

IMPLEMENT_DYNAMIC(CAnalogAnzeigePane, CButton)

BEGIN_MESSAGE_MAP(CAnalogAnzeigePane, CButton)
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

struct CAnalogAnzeigePane::StaticPart {
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
    CSize size{0, 0};
    ~StaticPart() {
        if (previous)
            dc.SelectObject(previous);
    }
};

namespace {

constexpr unsigned UnitHz = CMeasuringUnit::muHertz;
constexpr unsigned UnitRpm = CMeasuringUnit::muRpm;

// The wide format rules of the keys: %s is a wide string.
CString Schluessel(wchar_t const* format, wchar_t const* key) {
    CString text;
    text.Format(format, key);
    return text.Left(99);
}

// An item of the look entry read as a number through a wide stream; text that is no number
// gives the default. With `append`, an item just past the end is added with the default.
template <typename T>
T ReadNumberItem(CResourceSea* sea, CString const& key, unsigned index, T fallback, bool append) {
    CResourceEntry* entry = sea->FindEntry(key);
    if (!entry)
        return fallback;
    if (index < entry->NValues()) {
        wchar_t const* text = entry->EintragText(index);
        std::wistringstream in(text ? text : L"");
        T value = fallback;
        in >> value;
        return in.fail() ? fallback : value;
    }
    if (append && index == entry->NValues())
        entry->WertNeuSetzen(std::to_wstring(fallback).c_str(), index);
    return fallback;
}

}  // namespace

CAnalogAnzeigePane::CAnalogAnzeigePane(displaytype_e type, bool names, bool unit, bool number)
    : m_type(type >= 0 && type < kDisplayTypeCount ? type : 0) {
    m_flags = (names ? Name : 0) | (unit ? Einheit : 0) | (number ? ValueNumber : 0);
    Erzeugen();
}

CAnalogAnzeigePane::CAnalogAnzeigePane(CAnalogAnzeigePane const& other)
    : CButton(), m_mayCloseContainer(other.m_mayCloseContainer), m_redrawBackground(other.m_redrawBackground),
      m_externalDialog(other.m_externalDialog), m_onScreen(other.m_onScreen), m_assigned(other.m_assigned),
      m_value(other.m_value), m_valid(other.m_valid), m_names(other.m_names), m_unit(other.m_unit),
      m_unitIsRpm(other.m_unitIsRpm), m_hzFromRpm(other.m_hzFromRpm), m_trailMin(other.m_trailMin),
      m_trailMax(other.m_trailMax), m_threeValues(other.m_threeValues), m_behaviour(other.m_behaviour),
      m_flags(other.m_flags), m_rangeMin(other.m_rangeMin), m_rangeMax(other.m_rangeMax),
      m_upperLimit(other.m_upperLimit), m_upperMark(other.m_upperMark), m_lowerLimit(other.m_lowerLimit),
      m_lowerMark(other.m_lowerMark), m_type(other.m_type), m_scheme(other.m_scheme), m_digits(other.m_digits),
      m_decimals(other.m_decimals), m_prefix(other.m_prefix), m_useDirect3D(other.m_useDirect3D),
      m_draggable(other.m_draggable) {
    Erzeugen();
}

CAnalogAnzeigePane& CAnalogAnzeigePane::operator=(CAnalogAnzeigePane const& other) {
    if (this == &other)
        return *this;
    ReleaseResources();
    m_mayCloseContainer = other.m_mayCloseContainer;
    m_externalDialog = other.m_externalDialog;
    m_value = other.m_value;
    m_valid = other.m_valid;
    m_flags = other.m_flags;
    m_names = other.m_names;
    m_unit = other.m_unit;
    m_unitIsRpm = other.m_unitIsRpm;
    m_hzFromRpm = other.m_hzFromRpm;
    m_trailMin = other.m_trailMin;
    m_trailMax = other.m_trailMax;
    m_threeValues = other.m_threeValues;
    m_behaviour = other.m_behaviour;
    m_rangeMin = other.m_rangeMin;
    m_rangeMax = other.m_rangeMax;
    m_upperLimit = other.m_upperLimit;
    m_upperMark = other.m_upperMark;
    m_lowerLimit = other.m_lowerLimit;
    m_lowerMark = other.m_lowerMark;
    m_type = other.m_type;
    m_scheme = other.m_scheme;
    m_digits = other.m_digits;
    m_decimals = other.m_decimals;
    m_prefix = other.m_prefix;
    ApplyAll();
    SetUpIndicators();
    return *this;
}

CAnalogAnzeigePane::~CAnalogAnzeigePane() {
    if (m_dialog)
        m_dialog->Schliessen();
    DestroyWindow();
}

void CAnalogAnzeigePane::Erzeugen() {
    m_dialog = std::make_unique<CAnalogAnzeigerDialog>(this);
    m_indicators[digital] = std::make_unique<CWertAnzeigerDigital>();
    m_indicators[hand] = std::make_unique<CWertAnzeigerZeiger>();
    m_indicators[bar] = std::make_unique<CWertAnzeigerBalken>();
    m_indicators[eye] = std::make_unique<CWertAnzeigerAuge>();
    m_indicators[trend] = std::make_unique<CWertAnzeigerVerlauf>();
    m_indicators[column] = std::make_unique<CWertAnzeigerSaeule>();
    m_direct3D = std::make_unique<CDirect3DHelper>();
    m_direct3D->SetUseOffscreenSurface(true);
    m_direct3D->SetUseBackgroundSurface(true);
    ApplyAll();
    SetUpIndicators();
}

bool CAnalogAnzeigePane::IsDirect3DAvailable() { return !CDirect3DHelper::Direct3DNotAvailable(); }

bool CAnalogAnzeigePane::HasDevice() const {
    return m_useDirect3D && IsDirect3DAvailable() && m_direct3D->State() == CDirect3DHelper::StateReady;
}

void CAnalogAnzeigePane::ReleaseResources() {
    if (IsDirect3DAvailable())
        m_current->GeraetRessourcenFreigeben(m_direct3D.get());
}

// Creates or resets the device at this size; a ready device gets the indicator's resources and
// its background.
void CAnalogAnzeigePane::BuildDevice(int width, int height) {
    m_current->GeraetVorbereiten(m_direct3D.get());
    m_direct3D->CreateOrResetDevice(this, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (m_direct3D->State() != CDirect3DHelper::StateReady)
        return;
    m_current->GeraetRessourcenAnlegen(m_direct3D.get());
    m_current->HintergrundVorbereiten(m_direct3D.get(), m_valid);
    m_redrawBackground = false;
    m_restartDevice = false;
}

float CAnalogAnzeigePane::RangeScale() const {
    return m_rangeMax == m_rangeMin ? 1.0f : 1.0f / (m_rangeMax - m_rangeMin);
}

void CAnalogAnzeigePane::ApplyAll() {
    for (auto& indicator : m_indicators) {
        indicator->DisplayFlags = static_cast<uint32_t>(m_flags);
        indicator->RangeMinimum = m_rangeMin;
        indicator->RangeScaling = RangeScale();
        indicator->WertFormatSetzen(m_digits, m_decimals, m_prefix);
        indicator->GrenzenSetzen(m_upperMark, m_upperLimit, m_lowerMark, m_lowerLimit);
        indicator->FarbschemaSetzen(m_scheme);
    }
    m_current = m_indicators[m_type].get();
}

// The steps after Apply all: name, unit, reset and a repaint of the current indicator.
void CAnalogAnzeigePane::SetUpIndicators() {
    if (m_useDirect3D && IsDirect3DAvailable() && m_direct3D->Device())
        m_current->GeraetRessourcenAnlegen(m_direct3D.get());
    if (Zeige(Name))
        m_current->NamenSetzen(m_names);
    else
        m_current->NamenLoeschen();
    PassUnitOn();
    m_current->Zuruecksetzen();
    AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::PassUnitOn() {
    if (Zeige(Einheit))
        m_current->EinheitSetzen(m_unit.prefixunit(false));
    else
        m_current->EinheitLoeschen();
}

BOOL CAnalogAnzeigePane::Create(CRect const& rect, CWnd* parent) {
    // Owner drawn from the start (a subclassed dialog button gets the style in PreSubclassWindow).
    return CreateEx(WS_EX_STATICEDGE, L"BUTTON", L"AnalogAnzeigePane", WS_CHILD | BS_OWNERDRAW, rect, parent, 500);
}

void CAnalogAnzeigePane::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    ModifyStyle(0, BS_OWNERDRAW);
}

void CAnalogAnzeigePane::Resize(int cx, int cy) {
    if (!IsDirect3DAvailable() || !m_useDirect3D)
        return;
    m_current->GeraetRessourcenFreigeben(m_direct3D.get());
    BuildDevice(cx, cy);
    AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::AufDenSchirm(bool show) {
    m_onScreen = show;
    if (GetSafeHwnd())
        ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CAnalogAnzeigePane::Schliessen() {
    if (m_mayCloseContainer && GetParent())
        GetParent()->PostMessage(WM_CLOSE);
}

void CAnalogAnzeigePane::IstDialogControl() {
    m_mayCloseContainer = false;
    m_scheme = CWertAnzeigerBasis::SystemSchema;
    m_current->FarbschemaSetzen(m_scheme);
}

bool CAnalogAnzeigePane::IsInstantDisplay() const { return m_current && m_current->IsInstantDisplay(); }

void CAnalogAnzeigePane::AnzeigeAktualisieren() {
    m_redrawBackground = true;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CAnalogAnzeigePane::MarkInvalid() {
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

float CAnalogAnzeigePane::Converted(float v) const {
    // Revolutions per minute to Hz by the display's factor (3000 rpm give 50.0001 Hz).
    return m_hzFromRpm ? v * 0.0166667f : v;
}

void CAnalogAnzeigePane::NeuerWert(float v) {
    // A value that is no number shows as none: it has no place on a scale and passes no limit.
    if (!std::isfinite(Converted(v))) {
        KeinWert();
        return;
    }
    m_value = Converted(v);
    if (!m_valid)
        m_redrawBackground = true;
    m_valid = true;
    if (m_threeValues) {
        m_threeValues = false;
        m_current->SchleppzeigerSetzen(false, 0, 0);
    }
    m_current->Advance(m_value, true);
    MarkInvalid();
}

void CAnalogAnzeigePane::NeueWerte(float v, float min, float max) {
    if (!std::isfinite(Converted(v))) {
        KeinWert();
        return;
    }
    m_value = Converted(v);
    if (!m_valid)
        m_redrawBackground = true;
    m_valid = true;
    m_trailMin = min;
    m_trailMax = max;
    m_threeValues = true;
    m_current->SchleppzeigerSetzen(true, m_trailMin, m_trailMax);
    m_current->Advance(m_value, true);
    MarkInvalid();
}

void CAnalogAnzeigePane::KeinWert() {
    m_value = 0.0f;
    if (m_valid)
        m_redrawBackground = true;
    m_valid = false;
    m_threeValues = false;
    m_current->SchleppzeigerSetzen(false, 0, 0);
    m_current->Advance(0.0f, false);
    MarkInvalid();
}

void CAnalogAnzeigePane::Flag(int bit, bool on) {
    if (on)
        m_flags |= bit;
    else
        m_flags &= ~bit;
}

void CAnalogAnzeigePane::NamenSetzen(CString const& names) {
    m_names = names;
    NamenZeigen(Zeige(Name));
}

void CAnalogAnzeigePane::NamenZeigen(bool on) {
    Flag(Name, on);
    if (on)
        m_current->NamenSetzen(m_names);
    else
        m_current->NamenLoeschen();
    AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::EinheitSetzen(CMeasuringUnit const& unit) {
    m_unit = unit;
    m_unitIsRpm = m_unit == CMeasuringUnit::commonUnits(UnitRpm);
    if (m_unitIsRpm && m_hzFromRpm)
        m_unit.set(UnitHz, 0, 1, 1.0f, 0);
    PassUnitOn();
    AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::EinheitSetzen(CString const& unit) {
    CMeasuringUnit parsed;
    parsed.set(static_cast<wchar_t const*>(unit));
    EinheitSetzen(parsed);
}

void CAnalogAnzeigePane::EinheitZeigen(bool on) {
    Flag(Einheit, on);
    PassUnitOn();
    AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::WertZahlZeigen(bool on) {
    Flag(ValueNumber, on);
    for (auto& indicator : m_indicators)
        indicator->DisplayFlags = static_cast<uint32_t>(m_flags);
    AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::WertFormatSetzen(unsigned digits, unsigned decimals) {
    m_digits = digits;
    m_decimals = decimals;
    for (auto& indicator : m_indicators)
        indicator->WertFormatSetzen(m_digits, m_decimals, m_prefix);
    AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::LimitsToAll() {
    m_redrawBackground = true;
    for (auto& indicator : m_indicators) {
        indicator->DisplayFlags = static_cast<uint32_t>(m_flags);
        indicator->GrenzenSetzen(m_upperMark, m_upperLimit, m_lowerMark, m_lowerLimit);
    }
}

void CAnalogAnzeigePane::WertebereichSetzen(float min, float max, bool refresh) {
    m_rangeMin = min;
    m_rangeMax = max;
    for (auto& indicator : m_indicators) {
        indicator->RangeMinimum = m_rangeMin;
        indicator->RangeScaling = RangeScale();
    }
    // The thresholds are stored normalised: renormalise them with the new range.
    LimitsToAll();
    if (refresh)
        AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::MarkeSetzen(float v, bool active, bool refresh) {
    m_upperMark = v;
    Flag(UpperMark, active);
    LimitsToAll();
    if (refresh)
        AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::GrenzeSetzen(float v, bool active, bool refresh) {
    m_upperLimit = v;
    Flag(UpperLimit, active);
    LimitsToAll();
    if (refresh)
        AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::MarkeUntenSetzen(float v, bool active, bool refresh) {
    m_lowerMark = v;
    Flag(LowerMark, active);
    LimitsToAll();
    if (refresh)
        AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::GrenzeUntenSetzen(float v, bool active, bool refresh) {
    m_lowerLimit = v;
    Flag(LowerLimit, active);
    LimitsToAll();
    if (refresh)
        AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::FarbschemaSetzen(int scheme) {
    m_scheme = scheme;
    m_current->FarbschemaSetzen(scheme);
    AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::ZeigeAn(AnzeigeElemente_e e, bool on) { Flag(e, on); }

wchar_t const* CAnalogAnzeigePane::Direct3DKey() const {
    return m_draggable ? L"Instruments(draggable)-UseDirectDraw" : L"Instruments-UseDirectDraw";
}

void CAnalogAnzeigePane::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    CRect const rect(drawItem->rcItem);
    if (rect.IsRectEmpty() || rect.Width() < 3 || rect.Height() < 3)
        return;
    if (m_threeValues)
        m_current->SchleppzeigerSetzen(true, m_trailMin, m_trailMax);
    if (m_useDirect3D && IsDirect3DAvailable() &&
        (m_direct3D->TestDevice() == CDirect3DHelper::StateNoDevice || m_restartDevice)) {
        if (m_restartDevice) {
            m_current->GeraetRessourcenFreigeben(m_direct3D.get());
            m_restartDevice = false;
        }
        BuildDevice(rect.Width(), rect.Height());
    }
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    if (HasDevice()) {
        if (m_redrawBackground) {
            m_current->HintergrundVorbereiten(m_direct3D.get(), m_valid);
            m_redrawBackground = false;
        }
        CRect clip, visible;
        dc->GetClipBox(&clip);
        if (!visible.IntersectRect(&clip, &rect))
            return;
        IDirect3DDevice9* device = m_direct3D->Device();
        device->BeginScene();
        m_current->WertDarstellen(m_direct3D.get(), m_value, m_valid);
        device->EndScene();
        m_direct3D->Present();
        return;
    }
    DrawWithGdi(*dc, rect);
    m_redrawBackground = false;
}

void CAnalogAnzeigePane::DrawWithGdi(CDC& dc, CRect const& rect) {
    CSize const size(rect.right, rect.bottom);
    bool const stale = m_redrawBackground || !m_static || m_static->size != static_cast<SIZE const&>(size) ||
                       m_current->BackgroundFollowsValue();
    if (stale) {
        m_static = std::make_unique<StaticPart>();
        m_static->dc.CreateCompatibleDC(&dc);
        m_static->bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy);
        m_static->previous = m_static->dc.SelectObject(&m_static->bitmap);
        m_static->size = size;
        m_static->dc.FillSolidRect(rect, m_current->PaletteColourOf(3));
        m_current->HintergrundZeichnen(&m_static->dc, rect, m_valid);
    }
    int const saved = dc.SaveDC();
    dc.IntersectClipRect(rect);
    dc.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &m_static->dc, rect.left, rect.top, SRCCOPY);
    m_current->WertZeichnen(&dc, m_value, m_valid);
    dc.RestoreDC(saved);
}

void CAnalogAnzeigePane::DrawToDC(CDC& dc, CRect const& rect) {
    int const saved = dc.SaveDC();
    dc.IntersectClipRect(rect);
    dc.FillSolidRect(rect, m_current->PaletteColourOf(3));
    m_current->HintergrundZeichnen(&dc, rect, m_valid);
    m_current->WertZeichnen(&dc, m_value, m_valid);
    dc.RestoreDC(saved);
}

BOOL CAnalogAnzeigePane::OnEraseBkgnd(CDC*) { return 0; }

void CAnalogAnzeigePane::OnRButtonUp(UINT, CPoint) { EinstellDialogZeigen(!m_dialog->IsOpen()); }

void CAnalogAnzeigePane::OnDestroy() {
    CButton::OnDestroy();
    m_onScreen = false;
}

void CAnalogAnzeigePane::OnLButtonDown(UINT flags, CPoint point) {
    CButton::OnLButtonDown(flags, point);
    if (!m_draggable)
        return;
    m_dragState = 1;
    SetCapture();
    CRect client;
    GetClientRect(&client);
    CClientDC screen(this);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* previous = memory.SelectObject(&picture);
    DrawToDC(memory, client);
    memory.SelectObject(previous);
    m_dragImage.DeleteImageList();
    m_dragImage.Create(client.Width(), client.Height(), ILC_MASK | ILC_COLOR32, 1, 0);
    m_dragImage.Add(&picture, static_cast<CBitmap*>(nullptr));
}

void CAnalogAnzeigePane::OnMouseMove(UINT flags, CPoint point) {
    CButton::OnMouseMove(flags, point);
    if (m_dragState == 0)
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_dragState == 1) {
        m_dragState = 2;
        m_dragStart = point;
        m_dragImage.BeginDrag(0, point);
        CImageList::DragEnter(nullptr, screen);
    } else {
        CImageList::DragMove(screen);
    }
}

void CAnalogAnzeigePane::OnLButtonUp(UINT flags, CPoint point) {
    CButton::OnLButtonUp(flags, point);
    if (m_dragState == 0)
        return;
    m_dragState = 0;
    ::ReleaseCapture();
    CImageList::DragLeave(nullptr);
    CImageList::EndDrag();
    m_dragImage.DeleteImageList();
    CPoint screen = point;
    ClientToScreen(&screen);
    CWnd* target = CWnd::FromHandle(::WindowFromPoint(screen));
    CWnd* parent = GetParent();
    if (parent && parent->IsKindOf(RUNTIME_CLASS(CAnalogAnzeigeView)))
        static_cast<CAnalogAnzeigeView*>(parent)->PaneDrag(this, target, screen - m_dragStart);
}

void CAnalogAnzeigePane::EinstellDialogZeigen(bool show) {
    if (!show) {
        m_dialog->Schliessen();
        return;
    }
    m_dialog->FillFromPane();
    CResourceSea* application = CSeaBase::ApplicationSea();
    bool const choice = application ? application->LookupGetBool(Direct3DKey(), 0, m_useDirect3D) : m_useDirect3D;
    m_dialog->m_useDirect3D = choice ? 1 : 0;
    m_dialog->Zeigen();
    if (!GetSafeHwnd() || !m_dialog->GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    CPoint corner(client.left, client.bottom);
    ClientToScreen(&corner);
    m_dialog->SetWindowPos(nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CAnalogAnzeigePane::OnEinstellDialogOK() {
    CAnalogAnzeigerDialog& d = *m_dialog;
    m_names = d.m_name;
    if (!m_externalDialog) {
        Flag(Name, d.m_showName != 0);
        Flag(Einheit, d.m_showUnit != 0);
        Flag(ValueNumber, d.m_showValue != 0);
        Flag(UpperLimit, d.m_limitActive != 0);
        Flag(UpperMark, d.m_markActive != 0);
        m_rangeMin = d.m_rangeMin;
        m_rangeMax = d.m_rangeMax;
        m_upperLimit = d.m_limit;
        m_upperMark = d.m_mark;
    }
    m_hzFromRpm = d.m_hzFromRpm != 0;
    if (m_unitIsRpm)
        m_unit.set(m_hzFromRpm ? UnitHz : UnitRpm, 0, 1, 1.0f, 0);
    int const newType = d.m_displayType >= 0 && d.m_displayType < kDisplayTypeCount ? d.m_displayType : m_type;
    bool const typeChanged = newType != m_type;
    bool const direct3DChanged = (d.m_useDirect3D != 0) != m_useDirect3D;
    m_type = newType;
    m_scheme = d.m_colourScheme;
    m_digits = static_cast<unsigned>(d.m_digits);
    m_decimals = static_cast<unsigned>(d.m_decimals);
    m_prefix = d.m_prefix;
    m_behaviour = d.m_behaviour;
    for (auto& indicator : m_indicators) {
        if (Zeige(Name) && !m_names.IsEmpty())
            indicator->NamenSetzen(m_names);
        else
            indicator->NamenLoeschen();
        if (Zeige(Einheit))
            indicator->EinheitSetzen(m_unit.prefixunit(false));
        else
            indicator->EinheitLoeschen();
    }
    CWertAnzeigerBasis* const previous = m_current;
    ApplyAll();
    if (typeChanged) {
        if (IsDirect3DAvailable())
            previous->GeraetRessourcenFreigeben(m_direct3D.get());
        if (m_useDirect3D && IsDirect3DAvailable())
            m_current->GeraetRessourcenAnlegen(m_direct3D.get());
        m_current->Zuruecksetzen();
    }
    if (direct3DChanged) {
        m_useDirect3D = d.m_useDirect3D != 0;
        if (m_useDirect3D) {
            m_restartDevice = true;
        } else if (IsDirect3DAvailable()) {
            m_current->GeraetRessourcenFreigeben(m_direct3D.get());
            m_direct3D->ReleaseDevice();
        }
        if (CResourceSea* application = CSeaBase::ApplicationSea())
            application->LookupSetBool(Direct3DKey(), m_useDirect3D, 0);
    }
    AnzeigeAktualisieren();
}

void CAnalogAnzeigePane::EinstellungenSpeichern(CResourceSea* sea, wchar_t const* key) const {
    if (!sea || !key)
        return;
    CString const look = Schluessel(L"%s-Aussehen", key);
    if (CResourceEntry* entry = sea->CreateEntry(look, 0)) {
        std::wstring const items[5] = {std::to_wstring(m_type), std::to_wstring(m_scheme), std::to_wstring(m_digits),
                                       std::to_wstring(m_decimals), std::to_wstring(m_prefix)};
        for (unsigned i = 0; i < 5; ++i)
            entry->WertNeuSetzen(items[i].c_str(), i);
    }
    CString const show = Schluessel(L"%s-Anzeigen", key);
    sea->LookupSetString(show, m_names, 0);
    sea->LookupSetBool(show, Zeige(Name), 1);
    sea->LookupSetBool(show, Zeige(Einheit), 2);
    sea->LookupSetBool(show, Zeige(ValueNumber), 3);
    sea->LookupSetBool(show, m_hzFromRpm, 4);
    sea->LookupSetInt(show, m_behaviour, 5);
    sea->LookupSetInt(show, m_flags, 6);
    CString const marks = Schluessel(L"%s-Marken", key);
    sea->LookupSetFloat(marks, m_rangeMin, 0);
    sea->LookupSetFloat(marks, m_rangeMax, 1);
    sea->LookupSetBool(marks, Zeige(UpperMark), 2);
    sea->LookupSetFloat(marks, m_upperMark, 3);
    sea->LookupSetBool(marks, Zeige(UpperLimit), 4);
    sea->LookupSetFloat(marks, m_upperLimit, 5);
    sea->LookupSetFloat(marks, m_lowerMark, 6);
    sea->LookupSetFloat(marks, m_lowerLimit, 7);
}

void CAnalogAnzeigePane::EinstellungenLaden(CResourceSea* sea, wchar_t const* key) {
    if (!sea || !key)
        return;
    ReleaseResources();
    CString const look = Schluessel(L"%s-Aussehen", key);
    // The type comes from a file: a value outside the table keeps the current one. The scheme
    // goes to the indicators as stored; they draw an unknown one in the first scheme.
    int const type = ReadNumberItem(sea, look, 0, m_type, false);
    if (type >= 0 && type < kDisplayTypeCount)
        m_type = type;
    m_scheme = ReadNumberItem(sea, look, 1, m_scheme, false);
    m_digits = ReadNumberItem(sea, look, 2, m_digits, true);
    m_decimals = ReadNumberItem(sea, look, 3, m_decimals, true);
    m_prefix = sea->LookupGetInt(look, 4, m_prefix);

    CString const show = Schluessel(L"%s-Anzeigen", key);
    CString const marks = Schluessel(L"%s-Marken", key);
    int const before = m_flags;
    m_names = sea->LookupGetString(show, 0, m_names);
    m_hzFromRpm = sea->LookupGetBool(show, 4, m_hzFromRpm);
    m_behaviour = sea->LookupGetInt(show, 5, m_behaviour);
    m_flags = sea->LookupGetInt(show, 6, m_flags);
    struct Bit {
        CString const* entry;
        unsigned item;
        int bit;
    };
    Bit const bits[5] = {{&show, 1, Name},
                         {&show, 2, Einheit},
                         {&show, 3, ValueNumber},
                         {&marks, 2, UpperMark},
                         {&marks, 4, UpperLimit}};
    for (Bit const& b : bits)
        Flag(b.bit, sea->LookupGetBool(*b.entry, b.item, (before & b.bit) != 0));
    m_rangeMin = sea->LookupGetFloat(marks, 0, m_rangeMin);
    m_rangeMax = sea->LookupGetFloat(marks, 1, m_rangeMax);
    m_upperMark = sea->LookupGetFloat(marks, 3, m_upperMark);
    m_upperLimit = sea->LookupGetFloat(marks, 5, m_upperLimit);
    m_lowerMark = sea->LookupGetFloat(marks, 6, m_lowerMark);
    m_lowerLimit = sea->LookupGetFloat(marks, 7, m_lowerLimit);

    ApplyAll();
    if (!Zeige(Name) || m_names.IsEmpty())
        m_current->NamenLoeschen();
    else
        m_current->NamenSetzen(m_names);
    CResourceSea* application = CSeaBase::ApplicationSea();
    bool const choice = application ? application->LookupGetBool(Direct3DKey(), 0, !m_draggable) : !m_draggable;
    if (m_useDirect3D && m_direct3D->State() == CDirect3DHelper::StateReady) {
        if (choice)
            m_current->GeraetRessourcenAnlegen(m_direct3D.get());
        else
            m_direct3D->ReleaseDevice();
    }
    m_useDirect3D = choice;
    m_current->Zuruecksetzen();
    AnzeigeAktualisieren();
}
