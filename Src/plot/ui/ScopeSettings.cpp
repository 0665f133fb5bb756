// Options and scaling of a scope kept in a configuration sea: one entry per group, keyed by the
// host's name plus a fixed suffix, read with a fallback for every field.

#include "plot/ui/Scope.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cwchar>

namespace {

// A null name counts as empty and leaves the suffix alone as the key. Name and suffix together
// have to fit into 99 characters plus the terminator. Saving and loading both build their keys
// here, so a group is found again only under the same name and suffix.
CString Key(wchar_t const* name, wchar_t const* suffix) {
    wchar_t buffer[100];
    std::swprintf(buffer, 100, L"%ls%ls", name ? name : L"", suffix);
    return CString(buffer);
}

// An existing entry is reused and overwritten field by field; a new one is created only if none is
// found.
CResourceEntry* Writable(CResourceSea* sea, wchar_t const* name, wchar_t const* suffix) {
    const CString key = Key(name, suffix);
    CResourceEntry* entry = sea->FindEntry(key.GetString());
    return entry ? entry : sea->CreateEntry(key.GetString(), 0);
}

// Reads fields in order with fallbacks; a missing entry leaves every fallback.
class Reader {
public:
    // The lookup happens once, here; the temporary key lives until FindEntry has returned.
    Reader(CResourceSea* sea, wchar_t const* name, wchar_t const* suffix)
        : m_entry(sea->FindEntry(Key(name, suffix).GetString())) {}
    bool Present() const { return m_entry; }
    int Int(unsigned i, int fallback) { return m_entry ? m_entry->GetIntFb(i, fallback) : fallback; }
    bool Bool(unsigned i, bool fallback) { return m_entry ? m_entry->GetBoolFb(i, fallback) : fallback; }
    double Double(unsigned i, double fallback) { return m_entry ? m_entry->GetDoubleFb(i, fallback) : fallback; }
    uint32_t Colour(unsigned i, uint32_t fallback) {
        return static_cast<uint32_t>(m_entry ? m_entry->GetHexFb(i, fallback) : fallback);
    }

private:
    CResourceEntry* m_entry;
};

// A step power read from a damaged entry must not give a zero or negative step.
void Floor(double& power) {
    // The negated comparison also catches NaN, which fails every ordering test, so NaN, zero and
    // negative values all become 1e-8.
    if (!(power > 1e-8))
        power = 1e-8;
}

}  // namespace

// The field numbers are the storage format: each has to match the index that EinstellungenLaden
// reads. The setters take the value first and then the index, the Reader methods the index first
// and then the fallback.
void CnScope::EinstellungenSpeichern(CResourceSea* sea, wchar_t const* name) {
    if (!sea)
        return;
    CResourceEntry* e = Writable(sea, name, L"-PaneOptionen");
    e->SetInt(XTeilung, 0);
    e->SetInt(YTeilung, 1);
    e->SetBool(NulllinieZeichnen, 2);
    e->SetHex(Hintergrundfarbe, 3);
    e->SetHex(Gitterfarbe, 4);
    e->SetHex(ZusatzFarbe, 5);

    e = Writable(sea, name, L"-DarstellOptionen");
    e->SetBool(LegendeSichtbar, 0);
    e->SetInt(Treppen, 1);
    e->SetBool(AbsoluteXAchse, 2);
    e->SetBool(Graustufen, 3);
    e->SetInt(SpektrogrammRichtung, 4);
    e->SetInt(PixelProKurve, 5);
    e->SetBool(GitterVorSpektrogramm, 6);
    e->SetBool(DoppeltippAutoscale, 7);
    e->SetBool(GrosseSchrift, 8);

    e = Writable(sea, name, L"-AutoYSkala");
    e->SetBool(YDauerAutoscale, 0);
    e->SetInt(static_cast<int>(AutoscaleIntervall), 1);
    e->SetDouble(YMindestBereich, 2);
    e->SetBool(YAutoscaleImmerMitNull(), 3);
    e->SetBool(YZoomZentriert, 4);
    e->SetBool(GlobaleYAchse, 5);

    SkalierungSpeichern(sea, name);

    // One bit per pane: running spectrograms in panes 0 and 3 give 1 + 8 = 9.
    uint64_t bits = 0;
    for (int p = 0; p < MaxPanes; ++p)
        if (RunningSpectrogram[p])
            bits |= uint64_t(1) << p;
    Writable(sea, name, L"-SpektrogrammPanes")->SetHex(bits, 0);
    CursorVerwalter.EinstellungenSpeichern(sea, name);
}

// Minimum, power, mantissa and exponent are stored, but not the maxima: SkalierungLaden works
// these out again from the divisions.
void CnScope::SkalierungSpeichern(CResourceSea* sea, wchar_t const* name) {
    if (!sea)
        return;
    CResourceEntry* e = Writable(sea, name, L"-SkalierungAktuell");
    e->SetDouble(XSkalaMin, 0);
    e->SetDouble(XPotenz, 1);
    e->SetDouble(XMantisse, 2);
    e->SetDouble(YSkalaMin, 3);
    e->SetDouble(YPotenz, 4);
    e->SetDouble(YMantisse, 5);
    e->SetInt(XExponent, 6);
    e->SetInt(YExponent, 7);

    e = Writable(sea, name, L"-SkalierungGemerkt");
    e->SetBool(SkalierungGemerkt, 0);
    e->SetDouble(GemerktXMin, 1);
    e->SetDouble(GemerktXPotenz, 2);
    e->SetDouble(GemerktXMantisse, 3);
    e->SetDouble(GemerktYMin, 4);
    e->SetDouble(GemerktYPotenz, 5);
    e->SetDouble(GemerktYMantisse, 6);
    e->SetInt(GemerktXExponent, 7);
    e->SetInt(GemerktYExponent, 8);

    e = Writable(sea, name, L"-z-Achsen-Skalierung");
    e->SetDouble(ZSkalaMin, 0);
    e->SetDouble(ZPotenz, 1);
    e->SetDouble(ZMantisse, 2);
    e->SetDouble(GemerktZMin, 3);
    e->SetDouble(GemerktZPotenz, 4);
    e->SetDouble(GemerktZMantisse, 5);
    e->SetInt(ZExponent, 6);
    e->SetInt(GemerktZExponent, 7);
    // Appended: older readers stop at field 7.
    e->SetInt(ZTeilung, 8);
}

// The pane options fall back to fixed values, the later groups to the current members, so a
// missing entry there keeps the present setting. The order matters: XTeilung and YTeilung have to
// be read and checked before SkalierungLaden multiplies by them.
void CnScope::EinstellungenLaden(CResourceSea* sea, wchar_t const* name) {
    if (!sea)
        return;
    Reader pane(sea, name, L"-PaneOptionen");
    XTeilung = pane.Int(0, 10);
    YTeilung = pane.Int(1, 6);
    NulllinieZeichnen = pane.Bool(2, false);
    Hintergrundfarbe = pane.Colour(3, 0x501E00);
    Gitterfarbe = pane.Colour(4, 0x646464);
    ZusatzFarbe = pane.Colour(5, 0x640082);
    // More than 20 x divisions (or none) mark stored options as invalid: the pane options are
    // reset and nothing more is read.
    if (XTeilung > 20 || XTeilung < 1 || YTeilung < 1) {
        XTeilung = 10;
        YTeilung = 6;
        Hintergrundfarbe = 0x501E00;
        Gitterfarbe = 0x646464;
        ZusatzFarbe = 0x640082;
        return;
    }

    Reader show(sea, name, L"-DarstellOptionen");
    LegendeSichtbar = show.Bool(0, LegendeSichtbar);
    Treppen = show.Int(1, Treppen);
    AbsoluteXAchse = show.Bool(2, AbsoluteXAchse);
    Graustufen = show.Bool(3, Graustufen);
    SpektrogrammRichtung = show.Int(4, SpektrogrammRichtung);
    // A stored 0 or negative value is raised to 1.
    PixelProKurve = std::max(1, show.Int(5, PixelProKurve));
    GitterVorSpektrogramm = show.Bool(6, GitterVorSpektrogramm);
    DoppeltippAutoscale = show.Bool(7, DoppeltippAutoscale);
    GrosseSchrift = show.Bool(8, GrosseSchrift);
    // This flag is not stored but derived, and after loading it is the opposite of
    // LegendeSichtbar.
    LegendeInPane = !LegendeSichtbar;

    Reader autoY(sea, name, L"-AutoYSkala");
    YDauerAutoscale = autoY.Bool(0, YDauerAutoscale);
    AutoscaleIntervall = static_cast<unsigned>(autoY.Int(1, static_cast<int>(AutoscaleIntervall)));
    YMindestBereich = autoY.Double(2, YMindestBereich);
    SetzeYAutoscaleImmerMitNull(autoY.Bool(3, YAutoscaleImmerMitNull()));
    YZoomZentriert = autoY.Bool(4, YZoomZentriert);
    GlobaleYAchse = autoY.Bool(5, GlobaleYAchse);

    // No redraw yet, because spectrogram panes and cursor settings are still to be read;
    // ShowLoadedScaling does it once at the end.
    SkalierungLaden(sea, name, false);

    Reader spectra(sea, name, L"-SpektrogrammPanes");
    const uint32_t bits = spectra.Colour(0, 0);
    // Takes the mask apart again: 9 switches on panes 0 and 3. A clear bit leaves the pane as it
    // is.
    for (int p = 0; p < MaxPanes; ++p)
        if (bits & (1u << p))
            PaneZuSpektrogramm(p, true);
    CursorVerwalter.EinstellungenLaden(sea, name);
    ShowLoadedScaling();
}

// Without a window the loaded values simply stay in the members. Both loaders call this last, when
// the minima, steps and maxima are final.
void CnScope::ShowLoadedScaling() {
    // A scope on the screen shows the scaling it read: its scales and panes take it over.
    if (!Elternfenster || !Elternfenster->GetSafeHwnd())
        return;
    ShowScales(7, true);
    OnSize(GesamtRect);
}

// The result tells only whether the entry of the current scaling existed; a missing remembered or
// z entry does not change it. Even without any entry, the floors are applied and the maxima
// recalculated from the present members.
bool CnScope::SkalierungLaden(CResourceSea* sea, wchar_t const* name, bool redraw) {
    if (!sea)
        return false;
    Reader now(sea, name, L"-SkalierungAktuell");
    XSkalaMin = now.Double(0, XSkalaMin);
    XPotenz = now.Double(1, XPotenz);
    XMantisse = now.Double(2, XMantisse);
    YSkalaMin = now.Double(3, YSkalaMin);
    YPotenz = now.Double(4, YPotenz);
    YMantisse = now.Double(5, YMantisse);
    XExponent = now.Int(6, XExponent);
    YExponent = now.Int(7, YExponent);

    Reader kept(sea, name, L"-SkalierungGemerkt");
    SkalierungGemerkt = kept.Bool(0, false);
    GemerktXMin = kept.Double(1, GemerktXMin);
    GemerktXPotenz = kept.Double(2, GemerktXPotenz);
    GemerktXMantisse = kept.Double(3, GemerktXMantisse);
    GemerktYMin = kept.Double(4, GemerktYMin);
    GemerktYPotenz = kept.Double(5, GemerktYPotenz);
    GemerktYMantisse = kept.Double(6, GemerktYMantisse);
    GemerktXExponent = kept.Int(7, GemerktXExponent);
    GemerktYExponent = kept.Int(8, GemerktYExponent);
    // Without a remembered scaling the current x and y scaling takes its place, which is why the
    // current values have to be read first.
    if (!SkalierungGemerkt) {
        GemerktXMin = XSkalaMin, GemerktXPotenz = XPotenz, GemerktXMantisse = XMantisse, GemerktXExponent = XExponent;
        GemerktYMin = YSkalaMin, GemerktYPotenz = YPotenz, GemerktYMantisse = YMantisse, GemerktYExponent = YExponent;
        SkalierungGemerkt = true;
    }
    // Both the current and the remembered powers: either may come back as the scale step.
    Floor(XPotenz);
    Floor(YPotenz);
    Floor(GemerktXPotenz);
    Floor(GemerktYPotenz);
    // The maxima are derived after the powers are floored, so they fit the steps in use: minimum
    // 5, 10 divisions, power 0.1 and mantissa 2 give 5 + 10 * 0.1 * 2 = 7.
    XSkalaMax = XSkalaMin + XTeilung * XPotenz * XMantisse;
    YSkalaMax = YSkalaMin + YTeilung * YPotenz * YMantisse;
    GlobaleYSkalaVerteilen();

    Reader z(sea, name, L"-z-Achsen-Skalierung");
    ZSkalaMin = z.Double(0, ZSkalaMin);
    ZPotenz = z.Double(1, ZPotenz);
    ZMantisse = z.Double(2, ZMantisse);
    GemerktZMin = z.Double(3, GemerktZMin);
    GemerktZPotenz = z.Double(4, GemerktZPotenz);
    GemerktZMantisse = z.Double(5, GemerktZMantisse);
    ZExponent = z.Int(6, ZExponent);
    GemerktZExponent = z.Int(7, GemerktZExponent);
    // A division outside the options page's range comes from a damaged entry.
    const int zDivisions = z.Int(8, ZTeilung);
    ZTeilung = zDivisions >= kMinZDivisions && zDivisions <= kMaxZDivisions ? zDivisions : 20;
    Floor(ZPotenz);
    Floor(GemerktZPotenz);
    ZSkalaMax = ZSkalaMin + ZTeilung * ZPotenz * ZMantisse;
    if (redraw)
        ShowLoadedScaling();
    return now.Present();
}

// Switching on is refused while PaneMaps names a map in the pane; switching off works for each
// valid pane. False means that nothing was changed. As pane is unsigned, a negative number passed
// in becomes a large one and is refused too.
bool CnScope::SetRunningSpectrogram(unsigned pane, bool on) {
    if (pane >= MaxPanes || (on && PaneMaps[pane] >= 0))
        return false;
    RunningSpectrogram[pane] = on;
    return true;
}
