#include "archive-presentation/statistics/StatistikTabelle.h"

#include "archive-presentation/PellionStrings.h"

#include "archive-presentation/data-boxes/DatenBox.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GTextBox.h"

#include "platform/core/CLocale.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kTitel[statistik_tabelle::kSpalten] = {186, 1, 27, 144, 74, 75, 76, 77, 65, 66, 202, 203};
constexpr int kTextSpalten = 8;
constexpr int kZahlBreite = 10;

CString TextVon(const CStatistikKennwert& c, int spalte) {
    const CQuinterMFC& k = c.schluessel;
    switch (spalte) {
    case 0: return c.name;
    case 1: return c.typFilter;
    case 2: return c.pruefstandFilter;
    case 3: return k.Mode();
    case 4: return k.Channel();
    case 5: return k.Location();
    case 6: return k.Instrument();
    case 7: return k.Parameter();
    default: return CString(L"-");
    }
}

float ZahlVon(const CStatistikKennwert& c, int spalte) {
    switch (spalte) {
    case 8: return c.mittelwert;
    case 9: return c.standardAbw;
    case 10: return c.minimum;
    default: return c.maximum;
    }
}

CString Zelle(const CString& text, int breite) {
    CString format, zelle;
    format.Format(L"%%-%ds ", breite);
    zelle.Format(format, text.GetString());
    return zelle;
}

}  // namespace

namespace statistik_tabelle {

CString Titel(int spalte) { return spalte >= 0 && spalte < kSpalten ? PellionLoadString(kTitel[spalte]) : CString(); }

Tabelle Bilden(CStatistikWizardDaten& daten, int maske, bool kopf) {
    platform::ThreadLocaleScope cLocale;
    int breite[kSpalten] = {};
    CString titel[kSpalten];
    for (int i = 0; i < kSpalten; ++i) {
        titel[i] = Titel(i);
        if (kopf)
            breite[i] = titel[i].GetLength();
    }
    // Hidden characteristics count for the widths too.
    for (const CStatistikKennwert& c : daten.kennwerte)
        for (int i = 0; i < kTextSpalten; ++i)
            breite[i] = std::max(breite[i], TextVon(c, i).GetLength());
    for (int i = kTextSpalten; i < kSpalten; ++i)
        breite[i] = kZahlBreite;
    Tabelle t;
    if (kopf) {
        for (int i = 0; i < kSpalten; ++i)
            if (maske & (1 << i))
                t.kopfzeile += Zelle(titel[i], breite[i]);
        t.text = t.kopfzeile + L"\n";
    }
    for (CStatistikKennwert& c : daten.kennwerte) {
        if (!c.gezeigt)
            continue;
        CString zeile;
        for (int i = 0; i < kSpalten; ++i) {
            if (!(maske & (1 << i)))
                continue;
            if (i < kTextSpalten) {
                zeile += Zelle(TextVon(c, i), breite[i]);
            } else {
                CString format, zelle;
                format.Format(L"%%%dg ", breite[i]);
                zelle.Format(format, double(ZahlVon(c, i)));
                zeile += zelle;
            }
        }
        c.tabellenZeile = zeile;
        t.text += zeile + L"\n";
    }
    return t;
}

CString LegendenText(const CStatistikKennwert& c, int spalte) {
    return spalte >= 0 && spalte < kTextSpalten ? TextVon(c, spalte) : CString(L"-");
}

bool TabelleAusgeben(CStatistikWizardDaten& daten, int maske, bool kopf, Tabelle* gebaut) {
    if (!daten.TabelleAnzeigen())
        return false;
    const Tabelle t = Bilden(daten, maske, kopf);
    CDatenBox& box = daten.DatenBox(CStatistikWizardDaten::BoxTabelle);
    for (const auto& [schluessel, modul] : CStatistikWizardDaten::Zuordnungen(box)) {
        if (auto* keys = dynamic_cast<CGKeysTextBox*>(modul)) {
            keys->ClearKeys(nullptr);
            keys->ErsteZeileAbsetzen(kopf ? 1 : 0);
            if (kopf)
                keys->AddColorIndexKey(t.kopfzeile, 0, nullptr, false);
            for (const CStatistikKennwert& c : daten.kennwerte)
                if (c.gezeigt)
                    keys->AddColorIndexKey(c.tabellenZeile, c.WerteFarbe(), nullptr, false);
            keys->AddKeysCompleted();
        } else if (auto* text = dynamic_cast<CGTextBox*>(modul)) {
            text->SetTextStr(t.text);
        } else {
            CStatistikWizardDaten::ZuordnungEntfernen(box, schluessel, modul);
        }
    }
    if (gebaut != nullptr)
        *gebaut = t;
    return true;
}

bool LegendeAusgeben(CStatistikWizardDaten& daten, int legendenSpalte) {
    if (!daten.LegendeAnzeigen())
        return false;
    CDatenBox& box = daten.DatenBox(CStatistikWizardDaten::BoxLegende);
    for (const auto& [schluessel, modul] : CStatistikWizardDaten::Zuordnungen(box)) {
        auto* keys = dynamic_cast<CGKeysTextBox*>(modul);
        if (keys == nullptr) {
            CStatistikWizardDaten::ZuordnungEntfernen(box, schluessel, modul);
            continue;
        }
        keys->ClearKeys(nullptr);
        for (const CStatistikKennwert& c : daten.kennwerte) {
            if (!c.gezeigt)
                continue;
            const CString text = LegendenText(c, legendenSpalte);
            keys->AddColorIndexKey(text, c.WerteFarbe(), nullptr, false);
            if (c.GrenzenFarbe() >= 1)
                keys->AddColorIndexKey(text + L" (lim)", c.GrenzenFarbe(), nullptr, false);
        }
        keys->AddKeysCompleted();
    }
    return true;
}

}  // namespace statistik_tabelle
