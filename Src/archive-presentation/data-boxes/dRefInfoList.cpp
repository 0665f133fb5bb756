#include "archive-presentation/data-boxes/dRefInfoList.h"

#include "archive-presentation/PellionStrings.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr unsigned InfoListeTextStatistik = 246;

bool InfoListeNichtOk(CDatenReferenz const* referenz) {
    return referenz != nullptr && referenz->Messung() != nullptr && referenz->Messung()->BewertungCode() == 0;
}

}  // namespace

CInfoWerteStatistikFenster::~CInfoWerteStatistikFenster() = default;

namespace {
CInfoWerteStatistikDlg::FensterMacher& StatistikFensterMacher() {
    static CInfoWerteStatistikDlg::FensterMacher macher;
    return macher;
}
}  // namespace

CInfoWerteStatistikDlg::CInfoWerteStatistikDlg(CdRefInfoList* liste) : m_liste(liste) {}
CInfoWerteStatistikDlg::~CInfoWerteStatistikDlg() = default;

CInfoWerteStatistikDlg::FensterMacher CInfoWerteStatistikDlg::FensterMacherSetzen(FensterMacher macher) {
    FensterMacher vorher = std::move(StatistikFensterMacher());
    StatistikFensterMacher() = std::move(macher);
    return vorher;
}

void CInfoWerteStatistikDlg::Zeigen() {
    if (!m_fenster && StatistikFensterMacher())
        m_fenster = StatistikFensterMacher()(*this);
    if (!m_fenster) {
        PrWin::Output(
            PrWin::CatInternal, PrWin::StyleWarning,
            L"CInfoWerteStatistikDlg: the statistics window needs the window library, which is not loaded (%s)\n",
            m_titel.GetString());
        return;
    }
    m_fenster->Zeigen();
}

std::vector<SInfoStatistikZeile> CInfoWerteStatistikDlg::Zeilen() const {
    std::vector<SInfoStatistikZeile> zeilen;
    unsigned const n = m_liste != nullptr ? m_liste->AnzahlEintraege() : 0;
    if (n == 0)
        return zeilen;
    uint64_t groesste = 0, summe = 0;
    for (unsigned i = 0; i < n; ++i) {
        SInfoStatistikEintrag const& e = m_liste->Eintrag(i);
        SInfoStatistikZeile zeile;
        zeile.text = e.text.GetLength() > MaxTextLaenge ? e.text.Left(MaxTextLaenge) : e.text;
        zeile.anzahlText.Format(L"%d (%d)", int(e.anzahl), int(e.nichtOk));
        zeile.farbe = e.farbe;
        zeile.eintrag = &e;
        groesste = std::max<uint64_t>(groesste, e.anzahl);
        summe += e.anzahl;
        zeilen.push_back(zeile);
    }
    uint64_t const skala = groesste + n / 2;
    auto gerundet = [](uint64_t zaehler, uint64_t nenner) {
        return nenner == 0 ? 0 : int((zaehler * 100 + nenner / 2) / nenner);
    };
    for (SInfoStatistikZeile& zeile : zeilen) {
        zeile.balken = gerundet(zeile.eintrag->anzahl, skala);
        // All counts 0: no share of anything, 0 % each.
        zeile.prozent = gerundet(zeile.eintrag->anzahl, summe);
    }
    return zeilen;
}

bool CInfoWerteStatistikDlg::SpalteGeklickt(int spalte) {
    if (m_liste == nullptr || (spalte != 0 && spalte != 1))
        return false;
    if (spalte == 0)
        m_liste->NachTextSortieren();
    else
        m_liste->NachAnzahlSortieren();
    return true;
}

CdRefInfoList::CdRefInfoList() = default;

CdRefInfoList::~CdRefInfoList() {
    delete[] m_eintraege;
    delete m_fenster;
}

void CdRefInfoList::Leeren(unsigned n) {
    m_referenzen.clear();
    m_referenzen.reserve(n);
    m_Texte.RemoveAll();
}

void CdRefInfoList::Hinzufuegen(CDatenReferenz* referenz, CString const& text) {
    m_referenzen.emplace_back(referenz, text);
    if (!TextVorhanden(text))
        m_Texte.AddTail(text);
}

int CdRefInfoList::MaxTextLaenge() const {
    int laenge = 0;
    for (POSITION pos = m_Texte.GetHeadPosition(); pos != nullptr;)
        laenge = std::max(laenge, m_Texte.GetNext(pos).GetLength());
    return laenge;
}

bool CdRefInfoList::TextVorhanden(CString const& text) const {
    for (POSITION pos = m_Texte.GetHeadPosition(); pos != nullptr;)
        if (m_Texte.GetNext(pos) == text)
            return true;
    return false;
}

CString CdRefInfoList::GemeinsamerText() const {
    if (m_Texte.IsEmpty())
        return CString();
    if (m_Texte.GetCount() == 1)
        return m_Texte.GetHead();
    return L"***";
}

CString CdRefInfoList::TextAusgabe(bool proReferenz, bool nurMarkierte) const {
    if (m_referenzen.empty())
        return PellionFormatString(pellion_text::KeineDaten, m_Name);
    CString text;
    if (proReferenz) {
        for (auto const& [referenz, wert] : m_referenzen) {
            bool const fokus = referenz != nullptr && referenz->HatFokus();
            bool const markiert = referenz != nullptr && referenz->IstMarkiert();
            if (nurMarkierte && !markiert && !fokus)
                continue;
            text += wert;
            if (fokus)
                text += L" <<--";
            text += L"\r\n";
        }
        return text;
    }
    for (POSITION pos = m_Texte.GetHeadPosition(); pos != nullptr;) {
        text += m_Texte.GetNext(pos);
        if (pos != nullptr)
            text += L"\r\n";
    }
    return text;
}

void CdRefInfoList::Zaehlen() {
    unsigned const n = static_cast<unsigned>(m_Texte.GetCount());
    m_anzahl = n;
    if (n == 0)
        return;
    if (m_kapazitaet < n) {
        delete[] m_eintraege;
        m_eintraege = new SInfoStatistikEintrag[n];
        m_kapazitaet = n;
    }
    for (unsigned i = 0; i < m_kapazitaet; ++i)
        m_eintraege[i] = SInfoStatistikEintrag{CString(), 0, 0, FarbeGemischt};
    // Entries are taken in order, so those in use are the first `belegt`: an empty text counts
    // as a text of its own.
    unsigned belegt = 0;
    for (auto const& [referenz, wert] : m_referenzen) {
        unsigned i = 0;
        while (i < belegt && m_eintraege[i].text != wert)
            ++i;
        if (i == belegt) {
            if (belegt == n)
                continue;
            m_eintraege[i].text = wert;
            ++belegt;
        }
        ++m_eintraege[i].anzahl;
        if (InfoListeNichtOk(referenz))
            ++m_eintraege[i].nichtOk;
    }
    for (unsigned i = 0; i < m_kapazitaet; ++i) {
        SInfoStatistikEintrag& e = m_eintraege[i];
        e.farbe = e.nichtOk == 0 ? FarbeAlleOk : e.nichtOk == e.anzahl ? FarbeAlleNichtOk : FarbeGemischt;
    }
}

void CdRefInfoList::NachTextSortieren() {
    std::sort(m_eintraege, m_eintraege + m_anzahl, [](SInfoStatistikEintrag const& a, SInfoStatistikEintrag const& b) {
        return std::wcscmp(a.text.GetString(), b.text.GetString()) < 0;
    });
}

void CdRefInfoList::NachAnzahlSortieren() {
    std::sort(m_eintraege, m_eintraege + m_anzahl,
              [](SInfoStatistikEintrag const& a, SInfoStatistikEintrag const& b) { return a.anzahl > b.anzahl; });
}

void CdRefInfoList::StatistikZeigen() {
    if (m_fenster == nullptr) {
        m_fenster = new CInfoWerteStatistikDlg(this);
        m_fenster->SetDialogTitle(PellionLoadString(InfoListeTextStatistik) + L" " + m_Name);
    }
    m_fenster->Zeigen();
}
