#include "archive-presentation/measurement-list/GtrArPrGruppen.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/MessungReferenz.h"
#include "graphic-modules/OrbelleWindows.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CLocale.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <utility>

namespace {

CGtrArPrGruppen::GruppenDialog& DialogSlot() {
    static CGtrArPrGruppen::GruppenDialog dialog;
    return dialog;
}

std::string Html(CString const& text) { return CGtrArchivPresent::HtmlText(text); }

}  // namespace

// ---- CMessungGruppe --------------------------------------------------------------------------

CString CMessungGruppe::Name() const { return m_info != nullptr ? m_info->m_name : CString(); }

int CMessungGruppe::Id() const { return m_info != nullptr ? m_info->m_id : -1; }

void CMessungGruppe::Zuordnen(CMessungGruppenInfo* record) {
    m_info = record;
    m_farbe = 0;
    m_grenze = 1;
    m_beibehalten = true;
    m_verborgen = false;
}

void CMessungGruppe::EigenschaftenSetzen(int colour, int limit, bool keep) {
    m_farbe = colour;
    m_grenze = limit;
    m_beibehalten = keep;
}

// ---- CGtrArPrGruppen -------------------------------------------------------------------------

CGtrArPrGruppen::GruppenDialog CGtrArPrGruppen::SetGruppenDialog(GruppenDialog dialog) {
    GruppenDialog vorher = std::move(DialogSlot());
    DialogSlot() = std::move(dialog);
    return vorher;
}

CGtrArPrGruppen::CGtrArPrGruppen() {
    m_pool.resize(16);
    PaletteFuellen();
}

CGtrArPrGruppen::~CGtrArPrGruppen() = default;

void CGtrArPrGruppen::PraesentationSetzen(CGtrArchivPresent* module) {
    m_module = module;
    m_messungen = module != nullptr ? module->Messungen() : nullptr;
}

void CGtrArPrGruppen::PaletteFuellen() {
    m_palettenAnzahl = 0;
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    for (int i = 0; i < kPalettenFarben; ++i)
        m_palette[m_palettenAnzahl++] = windows != nullptr ? windows->PaletteColour(i) : COLORREF(0);
}

COLORREF CGtrArPrGruppen::FarbeZuIndex(int index) const {
    return index >= 0 && index < m_palettenAnzahl ? m_palette[index] : COLORREF(0);
}

COLORREF CGtrArPrGruppen::TextFarbe(COLORREF colour) {
    unsigned const r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    bool const schwarz = 299 * r + 587 * g + 114 * b > 130000 || r > 230 || g > 210;
    return schwarz ? COLORREF(0) : COLORREF(0xFFFFFF);
}

CMessungGruppe* CGtrArPrGruppen::Hinzufuegen() {
    if (size_t(m_anzahl) == m_pool.size())
        m_pool.resize(m_pool.size() * 2);
    std::unique_ptr<CMessungGruppe>& slot = m_pool[size_t(m_anzahl++)];
    if (!slot)
        slot = std::make_unique<CMessungGruppe>();
    return slot.get();
}

void CGtrArPrGruppen::PoolEntfernen(CMessungGruppe* group) {
    for (int i = 0; i < m_anzahl; ++i)
        if (m_pool[size_t(i)].get() == group) {
            std::swap(m_pool[size_t(i)], m_pool[size_t(m_anzahl - 1)]);
            --m_anzahl;
            return;
        }
}

CMessungGruppe* CGtrArPrGruppen::GruppeDefinieren(CString const& name, int colour, int limit, bool keep) {
    if (m_messungen == nullptr)
        return nullptr;
    CMessungGruppe* gruppe = nullptr;
    int const id = m_messungen->GruppenId(name);
    CMessungGruppenInfo* record = id >= 0 ? m_messungen->GruppeZu(id) : nullptr;
    if (record == nullptr) {
        record = m_messungen->GruppeAnlegen();
        record->m_name = name;
        gruppe = Hinzufuegen();
        gruppe->Zuordnen(record);
    } else {
        for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
            if (m_messungen->Messung(i)->GruppenId() == id)
                m_messungen->Messung(i)->GruppeSetzen(-1);
        gruppe = GruppeZuId(id);
        if (gruppe == nullptr) {
            gruppe = Hinzufuegen();
            gruppe->Zuordnen(record);
        }
    }
    gruppe->EigenschaftenSetzen(colour, limit, keep);
    return gruppe;
}

CMessungGruppe* CGtrArPrGruppen::NeueGruppe() {
    DialogWerte werte;
    if (!DialogSlot() || !DialogSlot()(*this, werte))
        return nullptr;
    return GruppeDefinieren(werte.name, werte.farbe, werte.grenze, werte.beibehalten);
}

CMessungGruppe* CGtrArPrGruppen::GruppeZuName(CString const& name) const {
    for (int i = 0; i < m_anzahl; ++i)
        if (m_pool[size_t(i)]->Name() == name)
            return m_pool[size_t(i)].get();
    return nullptr;
}

CMessungGruppe* CGtrArPrGruppen::GruppeZuId(int id) const {
    if (id == -1)
        return nullptr;
    for (int i = 0; i < m_anzahl; ++i)
        if (m_pool[size_t(i)]->Id() == id)
            return m_pool[size_t(i)].get();
    return nullptr;
}

CMessungGruppe* CGtrArPrGruppen::GruppeMarkierteMessungen() {
    CString const name = PellionLoadString(168);
    DialogWerte werte;
    if (CMessungGruppe* vorhanden = GruppeZuName(name)) {
        werte.gruppe = vorhanden;
        werte.name = name;
        werte.farbe = vorhanden->m_farbe;
        werte.grenze = vorhanden->m_grenze;
        werte.beibehalten = vorhanden->m_beibehalten;
        werte.anzahl = MitgliederAnzahl(vorhanden);
        if (!DialogSlot() || !DialogSlot()(*this, werte))
            return nullptr;
        DialogUebernehmen(werte);
        return vorhanden;
    }
    werte.name = name;
    werte.farbe = m_module != nullptr ? m_module->FarbeMarkierte() : 0;
    werte.grenze = m_module != nullptr ? m_module->FarbeHervorgehobeneGrenze() : 1;
    if (!DialogSlot() || !DialogSlot()(*this, werte))
        return nullptr;
    return GruppeDefinieren(werte.name, werte.farbe, werte.grenze, werte.beibehalten);
}

void CGtrArPrGruppen::GruppeSelektieren(CMessungGruppe* group) {
    m_auswahl = group;
    if (group != nullptr && m_auswahlFenster && m_auswahlFenster(group))
        m_auswahl = nullptr;
}

CMessungGruppe* CGtrArPrGruppen::AuswahlNehmen() { return std::exchange(m_auswahl, nullptr); }

bool CGtrArPrGruppen::NameGueltig(CString const& name, CMessungGruppe const* edited) const {
    if (name.IsEmpty()) {
        AfxMessageBox(PellionLoadString(160), MB_OK | MB_ICONERROR);
        return false;
    }
    for (int i = 0; i < m_anzahl; ++i)
        if (m_pool[size_t(i)].get() != edited && m_pool[size_t(i)]->Name() == name) {
            AfxMessageBox(PellionLoadString(161), MB_OK | MB_ICONINFORMATION);
            return false;
        }
    return true;
}

void CGtrArPrGruppen::DialogUebernehmen(DialogWerte const& values) {
    if (values.gruppe == nullptr)
        return;
    if (values.gruppe->Info() != nullptr)
        values.gruppe->Info()->m_name = values.name;
    values.gruppe->EigenschaftenSetzen(values.farbe, values.grenze, values.beibehalten);
}

void CGtrArPrGruppen::GruppeAendern(CMessungGruppe* group, CString const& name, int colour, int limit) {
    if (group == nullptr)
        return;
    if (group->Info() != nullptr)
        group->Info()->m_name = name;
    if (colour >= 0)
        group->m_farbe = colour;
    if (limit >= 0)
        group->m_grenze = limit;
}

void CGtrArPrGruppen::GruppeEntfernen(CMessungGruppe* group, bool forget) {
    if (group == nullptr || m_messungen == nullptr)
        return;
    int const id = group->Id();
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        if (m_messungen->Messung(i)->GruppenId() == id)
            m_messungen->Messung(i)->GruppeSetzen(-1);
    if (forget) {
        PoolEntfernen(group);
        group->m_info = nullptr;
        m_messungen->GruppeLoeschen(id);
    }
}

void CGtrArPrGruppen::GruppenSortieren() {
    if (m_messungen == nullptr)
        return;
    m_messungen->Sortieren(-1, -1);
    std::stable_sort(m_pool.begin(), m_pool.begin() + m_anzahl, [](auto const& a, auto const& b) {
        return (a->Info() ? a->Info()->m_position : 0) < (b->Info() ? b->Info()->m_position : 0);
    });
}

int CGtrArPrGruppen::MitgliederAnzahl(CMessungGruppe const* group) const {
    if (group == nullptr || m_messungen == nullptr)
        return 0;
    int n = 0;
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        if (m_messungen->Messung(i)->GruppenId() == group->Id())
            ++n;
    return n;
}

void CGtrArPrGruppen::Verbergen(CMessungGruppe* group, bool hide) {
    if (group == nullptr || m_messungen == nullptr)
        return;
    group->m_verborgen = hide;
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        if (m_messungen->Messung(i)->GruppenId() == group->Id())
            m_messungen->Messung(i)->Verbergen(hide);
    if (m_module != nullptr)
        m_module->DarstellungAktualisieren(128);
}

void CGtrArPrGruppen::Markieren(CMessungGruppe* group, bool mark) {
    if (group == nullptr || m_messungen == nullptr)
        return;
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        if (m_messungen->Messung(i)->GruppenId() == group->Id())
            m_messungen->Messung(i)->Markieren(mark);
    if (m_module != nullptr)
        m_module->DarstellungAktualisierenNurMarken(0);
}

bool CGtrArPrGruppen::Verschieben(CMessungGruppe* group, bool forward) {
    if (group == nullptr || m_messungen == nullptr || !m_messungen->GruppenOrdnungAendern(group->Id(), forward))
        return false;
    GruppenSortieren();
    return true;
}

void CGtrArPrGruppen::NachSortieren() {
    if (m_messungen == nullptr)
        return;
    m_messungen->Sortieren(9, -1);
    if (m_module != nullptr)
        m_module->DarstellungAktualisierenNurMarken(8);
}

bool CGtrArPrGruppen::Vereinigen(CMessungGruppe* group, int k) {
    if (group == nullptr || m_messungen == nullptr || k < 1 || k > m_anzahl || k > 12)
        return false;
    int const ziel = m_pool[size_t(k - 1)]->Id();
    int const id = group->Id();
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        if (m_messungen->Messung(i)->GruppenId() == id)
            m_messungen->Messung(i)->GruppeSetzen(ziel);
    if (m_module != nullptr)
        m_module->DarstellungAktualisierenNurMarken(0);
    return true;
}

std::vector<std::pair<CString, bool>> CGtrArPrGruppen::VereinigenMenue(CMessungGruppe const* selected) const {
    std::vector<std::pair<CString, bool>> menu;
    if (m_anzahl < 2)
        return menu;
    for (int i = 0; i < m_anzahl && i < 12; ++i)
        menu.emplace_back(m_pool[size_t(i)]->Name(), m_pool[size_t(i)].get() != selected);
    return menu;
}

std::string CGtrArPrGruppen::ListenExportText(CMessungGruppe const* group) const {
    std::string html;
    auto zeile = [&html](std::string const& text) { html += text + "\r\n"; };
    std::string const name = Html(group != nullptr ? group->Name() : CString());
    html += CGtrArchivPresent::ExcelHtmlKopf(name);
    zeile("");
    zeile("<body>");
    zeile("");
    zeile("<h1>" + name + "</h1>");
    zeile("");
    zeile("<table x:str border=0 cellpadding=0 cellspacing=0 "
          "style='border-collapse:collapse;table-layout:fixed;width:180pt'>");
    zeile("<tr bgcolor=\"#c0c0c0\">");
    zeile(" <td width=150>" + Html(PellionLoadString(3)) + "</td>");
    zeile(" <td width=150>" + Html(PellionLoadString(29)) + "</td>");
    zeile(" <td width=100>" + Html(PellionLoadString(1)) + "</td>");
    zeile(" <td width=100>" + Html(PellionLoadString(27)) + "</td>");
    zeile(" <td width=70>" + Html(PellionLoadString(28)) + "</td>");
    zeile(" <td></td><td></td>");
    zeile("</tr>");
    zeile("");
    if (group != nullptr && m_messungen != nullptr)
        for (unsigned i = 0; i < m_messungen->Anzahl(); ++i) {
            CMessungReferenz const* m = m_messungen->Messung(i);
            if (m->GruppenId() != group->Id())
                continue;
            zeile("<tr>");
            for (CString const& text : {m->ZeitText(), m->Seriennummer(), m->TypName(), m->PrfstdName(),
                                        m->BewertungText(), m->ZusatzInfo(1), m->ZusatzInfo(2)})
                zeile(" <td>" + Html(text) + "</td>");
            zeile("</tr>");
        }
    zeile("");
    zeile("</table>");
    zeile("");
    zeile("</body>");
    zeile("");
    zeile("</html>");
    return html;
}

bool CGtrArPrGruppen::ListenExportNach(CMessungGruppe const* group, CString const& file) {
    if (MitgliederAnzahl(group) == 0) {
        AfxMessageBox(PellionLoadString(170), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Numbers with a point, on this thread only and for this export only.
    platform::ThreadLocaleScope const cLocale;
    if (!platform::WriteFileAtomically(file.GetString(), ListenExportText(group))) {
        AfxMessageBox(PellionFormatString(10, file), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void CGtrArPrGruppen::LookupParams(int mode, CString const& prefix, CResourceSea* sea) {
    if (sea == nullptr)
        return;
    sea->Lookup(mode, prefix + L"-Gruppen-Optionen", L"%d %d", &m_exklusiv, &m_uebersteuert);
    CResourceList list(sea, prefix + L"-Gruppen");
    if (mode == 2) {
        list.RemoveAll();
        for (int i = 0; i < m_anzahl; ++i) {
            CMessungGruppe const* g = m_pool[size_t(i)].get();
            if (!g->m_beibehalten)
                continue;
            if (CResourceEntry* line = list.AddLineTail()) {
                line->SetString(g->Name(), 0);
                line->SetString(L"-", 1);
                line->SetInt(g->m_farbe, 2);
                line->SetInt(g->m_grenze, 3);
            }
        }
        return;
    }
    if (list.Status() == 1)
        for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
            CResourceEntry* line = list.GetCurrentLine();
            CString const name = line->GetString(0);
            int farbe = line->GetIntFb(2, 0);
            int grenze = line->GetIntFb(3, 1);
            if (name.IsEmpty())
                continue;
            // Colours outside the palette would draw black: the default colours instead, with a
            // line naming the group (the page itself asks nothing while it reads).
            if (farbe < 0 || farbe >= kPalettenFarben || grenze < 0 || grenze >= kPalettenFarben) {
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                              L"%s-Gruppen: group '%s': colour %d or limit colour %d outside 0 to %d, the default "
                              L"colours taken instead\n",
                              prefix.GetString(), name.GetString(), farbe, grenze, kPalettenFarben - 1);
                if (farbe < 0 || farbe >= kPalettenFarben)
                    farbe = 0;
                if (grenze < 0 || grenze >= kPalettenFarben)
                    grenze = 1;
            }
            GruppeDefinieren(name, farbe, grenze, true);
        }
    PaletteFuellen();
}
