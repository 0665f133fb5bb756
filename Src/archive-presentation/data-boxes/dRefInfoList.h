#pragma once
// CdRefInfoList: the information texts of an info box's references. It keeps each reference with
// its text, the distinct texts in the order they first appear, and on request a statistics table
// with, per distinct text, how many measurements carry it, how many of those are not OK, and a
// colour for that share.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"
#include "platform/core/List.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CDatenReferenz;
class CdRefInfoList;

struct PELLION_EXPORT SInfoStatistikEintrag {
    CString text;
    uint32_t anzahl = 0;
    uint32_t nichtOk = 0;
    COLORREF farbe = 0;
};

// One row of the statistics window: the value's text (at most 499 characters), "%d (%d)" of
// its count and not-OK count, its bar (count × 100 / scale) and its share in percent of all
// counts (0 when all counts are 0), both rounded.
struct PELLION_EXPORT SInfoStatistikZeile {
    CString text;
    CString anzahlText;
    int balken = 0;
    int prozent = 0;
    COLORREF farbe = 0;
    SInfoStatistikEintrag const* eintrag = nullptr;
};

class CInfoWerteStatistikDlg;

// The window of the statistics, made by the window library (PellionUi installs its maker).
class PELLION_EXPORT CInfoWerteStatistikFenster {
public:
    virtual ~CInfoWerteStatistikFenster();
    // Activated when shown before, else displayed; then filled.
    virtual void Zeigen() = 0;
    virtual void Fuellen() = 0;
};

// The statistics of the values of one additional information over an info list. Its window
// comes from the window library; without one, showing says so on the output window.
class PELLION_EXPORT CInfoWerteStatistikDlg {
public:
    using FensterMacher = std::function<std::unique_ptr<CInfoWerteStatistikFenster>(CInfoWerteStatistikDlg&)>;
    static constexpr int MaxTextLaenge = 499;

    explicit CInfoWerteStatistikDlg(CdRefInfoList* liste);
    virtual ~CInfoWerteStatistikDlg();
    void SetDialogTitle(CString const& titel) { m_titel = titel; }
    CString const& Titel() const { return m_titel; }
    virtual void Zeigen();
    // The rows of the source's entries in their order; the scale is the largest count plus
    // half the number of entries.
    std::vector<SInfoStatistikZeile> Zeilen() const;
    // A click on a column: 0 sorts by name, 1 by count (true); others do nothing.
    bool SpalteGeklickt(int spalte);
    CdRefInfoList* Liste() const { return m_liste; }
    CInfoWerteStatistikFenster* Fenster() const { return m_fenster.get(); }
    // Installs the maker and returns the one before.
    static FensterMacher FensterMacherSetzen(FensterMacher macher);

private:
    CdRefInfoList* m_liste;
    CString m_titel;
    std::unique_ptr<CInfoWerteStatistikFenster> m_fenster;
};

class PELLION_EXPORT CdRefInfoList {
public:
    static constexpr COLORREF FarbeAlleOk = RGB(0, 200, 50);
    static constexpr COLORREF FarbeAlleNichtOk = RGB(200, 0, 50);
    static constexpr COLORREF FarbeGemischt = RGB(0, 50, 200);

    CdRefInfoList();
    CdRefInfoList(CdRefInfoList const&) = delete;
    CdRefInfoList& operator=(CdRefInfoList const&) = delete;
    virtual ~CdRefInfoList();

    // Empties references and texts, with room for n references.
    void Leeren(unsigned n);
    void Hinzufuegen(CDatenReferenz* referenz, CString const& text);
    int MaxTextLaenge() const;
    bool TextVorhanden(CString const& text) const;
    // Empty without texts, the text when there is one, "***" for several.
    CString GemeinsamerText() const;
    // Per reference (only the marked and the focused with `nurMarkierte`) its text, " <<--" after
    // the focus, each ending in "\r\n"; else the distinct texts joined by "\r\n". Without
    // references "%1: no data found." with the list's name.
    CString TextAusgabe(bool proReferenz, bool nurMarkierte) const;
    // The statistics entries of the distinct texts, in their order. A larger allocation stays.
    void Zaehlen();
    // By text (ordinal), by count (largest first).
    void NachTextSortieren();
    void NachAnzahlSortieren();
    // The statistics window, made once, titled "Statistics <name>".
    void StatistikZeigen();

    unsigned AnzahlEintraege() const { return m_anzahl; }
    unsigned Kapazitaet() const { return m_kapazitaet; }
    SInfoStatistikEintrag const& Eintrag(unsigned i) const { return m_eintraege[i]; }
    std::vector<std::pair<CDatenReferenz*, CString>> const& Referenzen() const { return m_referenzen; }
    CInfoWerteStatistikDlg* StatistikFenster() const { return m_fenster; }

    CStringList m_Texte{10};
    CString m_Name;

private:
    std::vector<std::pair<CDatenReferenz*, CString>> m_referenzen;
    SInfoStatistikEintrag* m_eintraege = nullptr;
    unsigned m_kapazitaet = 0;
    unsigned m_anzahl = 0;
    CInfoWerteStatistikDlg* m_fenster = nullptr;
};
