// Def lines (constants, values read out of the loaded data, automatic parameters) and the two
// collectors the report page calls before a run.
#include "archive-presentation/reports/Rapport.h"
#include "archive-presentation/reports/RapportDefinitionen.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>

namespace {

void DefinitionAusgeben(CString const& text) { PrWin::Output(text, PrWin::CatInternal, PrWin::StyleLine); }

// Text 4 or 5 read as a decimal number; an empty or unreadable text, or one beyond an int,
// reads as 0.
int DefZahl(CString const& text) {
    // Only the leading number counts: "12 mm" reads as 12, while "mm" leaves ende at the start and
    // gives 0. errno is cleared first because wcstol sets it on overflow but does not reset it on
    // success.
    wchar_t* ende = nullptr;
    errno = 0;
    long const wert = std::wcstol(text.GetString(), &ende, 10);
    if (ende == text.GetString() || errno == ERANGE || wert < INT_MIN || wert > INT_MAX)
        return 0;
    return static_cast<int>(wert);
}

bool Besucht(std::vector<CRapport const*> const& besucht, CRapport const* rapport) {
    return std::find(besucht.begin(), besucht.end(), rapport) != besucht.end();
}

}  // namespace

namespace rapport {

// Guards the printf-style call in ZahlFormatieren, which passes exactly one double: a second
// conversion, or one for another type, would read an argument that is not there. "%8.2f mm" passes
// with one conversion; "%d", "%s" and "%*f" fail at the letter check, "%g %g" and a bare "%%" at
// the final count.
bool ZahlenFormatGueltig(CString const& format) {
    int const laenge = format.GetLength();
    if (laenge == 0 || laenge > MaxZahlenFormat || format[0] != L'%')
        return false;
    int umwandlungen = 0;
    for (int i = 0; i < laenge; ++i) {
        if (format[i] != L'%')
            continue;
        // "%%" prints a percent sign and takes no argument, so both characters are skipped without
        // counting.
        if (i + 1 < laenge && format[i + 1] == L'%') {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < laenge && wcschr(L"-+ #0", format[j]) != nullptr)
            ++j;
        int ziffern = 0;
        // Takes up to three digits so that a third one can be noticed and refused just below;
        // stopping at two would leave it to the letter check. Leading zeros are already consumed
        // as flags.
        while (j < laenge && std::iswdigit(static_cast<wint_t>(format[j])) && ziffern < 3)
            ++j, ++ziffern;
        if (ziffern > 2)
            return false;
        if (j < laenge && format[j] == L'.') {
            ++j;
            ziffern = 0;
            while (j < laenge && std::iswdigit(static_cast<wint_t>(format[j])) && ziffern < 3)
                ++j, ++ziffern;
            if (ziffern > 2)
                return false;
        }
        // "l" changes nothing for a floating-point conversion; "L" would read a long double.
        if (j < laenge && format[j] == L'l')
            ++j;
        if (j >= laenge || wcschr(L"eEfFgGaA", format[j]) == nullptr)
            return false;
        ++umwandlungen;
        // Resumes at the conversion letter; the loop's own step then moves past it, so text after
        // the conversion is still searched for further "%".
        i = j;
    }
    return umwandlungen == 1;
}

CString AuswahlSchluessel(CString const& name) { return L"AutoParam_" + name + L"_Selektion"; }

// The cut matters for large values: 1e300 with "%.2f" alone makes 304 characters. An invalid
// format is replaced as a whole, so text around its conversion is lost too.
CString ZahlFormatieren(CString const& format, double wert) {
    CString text;
    text.Format(ZahlenFormatGueltig(format) ? format.GetString() : L"%g", wert);
    return text.Left(MaxDefinitionsText);
}

}  // namespace rapport

// Runs one Def line. Const stores text 2 as both value and shown text, Var reads a value from the
// presentation, and Auto has nothing left to do here. Var needs a presentation: without one it
// runs on to the message and the error code at the end. ZielFehlt means that neither data nor a
// default gave a value.
long CRapport::Definieren(CRapportBefehl const& befehl, CRapportVariablenListe& variablen) {
    SFernbedienungTexte const& t = befehl.Texte;
    CString zeile;
    if (befehl.Argument.CompareNoCase(L"Const") == 0) {
        CRapportVariable variable(t.Text(1), t.Text(3));
        variable.WertSetzen({t.Text(2), t.Text(2)}, true);
        variablen.VariableEinfuegen(variable, true);
        if (Ablaufbericht > 0) {
            zeile.Format(L"New definition: %s (%s) = %s\n", variable.Name().GetString(), variable.Titel().GetString(),
                         t.Text(2).GetString());
            DefinitionAusgeben(zeile);
        }
        return Ok;
    }
    if (befehl.Argument.CompareNoCase(L"Var") == 0 && Praesentation != nullptr) {
        int const typ = DefZahl(t.Text(4));
        int const untertyp = DefZahl(t.Text(5));
        CString const& name = t.Text(1);
        CString const& vorgabe = t.Text(3);
        // Shared end of the Var branches: stores the value, logs it when the run report is on, and
        // returns Ok. ausVorgabe changes only the log line.
        auto definieren = [&](CString const& wert, bool ausVorgabe) {
            variablen.Definieren(name, wert);
            if (Ablaufbericht > 0) {
                zeile.Format(ausVorgabe ? L"New definition: %s = %s (default)\n" : L"New definition: %s = %s\n",
                             name.GetString(), wert.GetString());
                DefinitionAusgeben(zeile);
            }
            return Ok;
        };
        if (typ == 3) {
            CString wert;
            // An info text that is found but empty counts as missing, so the default in text 3
            // takes its place.
            if (Praesentation->InfoWertText(untertyp, t.Text(2), befehl.Quinter, wert) && !wert.IsEmpty())
                return definieren(wert, false);
            if (!vorgabe.IsEmpty())
                return definieren(vorgabe, true);
            return ZielFehlt;
        }
        if (typ == 5) {
            rapport::RapportPraesentation::Einzelwert wert;
            if (Praesentation->EinzelwertLesen(untertyp, befehl.Quinter, wert)) {
                // For a single value, text 3 has two roles, told apart by its first character.
                // "%.1f" is a format and turns 2.345 into "2.3"; "n/a" is a default, so a value
                // that was read is shown with "%g" instead.
                CString const format = !vorgabe.IsEmpty() && vorgabe[0] == L'%' ? vorgabe : CString(L"%g");
                CString text;
                // The subtype picks the field of the value just read: 26 and 27 are numbers and
                // use the format, 28 and 29 are texts and are only shortened, and the rest give
                // the value itself.
                switch (untertyp) {
                case 26: text = rapport::ZahlFormatieren(format, wert.grenze); break;
                case 27: text = rapport::ZahlFormatieren(format, wert.position); break;
                case 28: text = wert.einheit.Left(rapport::MaxDefinitionsText); break;
                case 29: text = wert.zusatzText.Left(rapport::MaxDefinitionsText); break;
                default: text = rapport::ZahlFormatieren(format, wert.wert); break;
                }
                return definieren(text, false);
            }
            // A text beginning with "%" is a format and must not end up as the variable's value.
            if (!vorgabe.IsEmpty() && vorgabe[0] != L'%')
                return definieren(vorgabe, true);
            return ZielFehlt;
        }
        return ZielFehlt;
    }
    // Auto parameters are gathered by AutoParameterSammeln, so the line itself only has to
    // succeed.
    if (befehl.Argument.CompareNoCase(L"Auto") == 0)
        return Ok;
    zeile.Format(L"Unknown 'define' expression: %s\n", befehl.Text.GetString());
    DefinitionAusgeben(zeile);
    return Ausfuehrungsfehler;
}

void CRapport::AutoParameterSammeln(CRapportVariablenListe& liste) {
    std::vector<CRapport const*> besucht;
    AutoParameterSammeln(liste, besucht);
}

// Walks this report and, depth first, the reports it calls. The report enters besucht before its
// commands are read: if A calls B and B calls A, the second visit to A is refused and the
// recursion ends. The list is shared by the whole walk, so a report called from two places is
// collected once.
void CRapport::AutoParameterSammeln(CRapportVariablenListe& liste, std::vector<CRapport const*>& besucht) {
    besucht.push_back(this);
    for (CRapportBefehl const* befehl : Befehle) {
        if (befehl->Art == Def && befehl->Argument == L"Auto") {
            SFernbedienungTexte const& t = befehl->Texte;
            CRapportVariable variable(t.Text(1), t.Text(2));
            if (Praesentation != nullptr) {
                // Names beginning with "$" take their choices from the loaded modes or channels,
                // the others from the info texts chosen by numbers 4 and 5. A "$" name other than
                // the two known ones gets no choices here.
                if (!t.Text(1).IsEmpty() && t.Text(1)[0] == L'$') {
                    std::vector<CString> modes;
                    std::vector<CString> kanaele;
                    if (t.Text(1) == L"$Mode" || t.Text(1) == L"$Channel")
                        Praesentation->ModesUndKanaeleSammeln(modes, kanaele);
                    if (t.Text(1) == L"$Mode") {
                        for (CString const& mode : modes)
                            if (!mode.IsEmpty() && mode[0] != L'.')
                                variable.AuswahlHinzufuegen({mode, mode});
                    } else if (t.Text(1) == L"$Channel") {
                        for (CString const& kanal : kanaele)
                            if (!kanal.IsEmpty())
                                variable.AuswahlHinzufuegen({kanal, kanal});
                    }
                } else {
                    std::vector<CString> texte;
                    if (Praesentation->InfoTexteSammeln(DefZahl(t.Text(4)), DefZahl(t.Text(5)), variable.Name(),
                                                        befehl->Quinter, texte))
                        for (CString const& text : texte)
                            variable.AuswahlHinzufuegen({text, text});
                }
                // The query stores the choice under the variable's name: it is looked up so too.
                if (CResourceSea* meldungen = Praesentation->MessagesSea()) {
                    CString gewaehlt;
                    meldungen->LookupString(lookup::readonly, rapport::AuswahlSchluessel(variable.Name()), gewaehlt);
                    if (!gewaehlt.IsEmpty())
                        variable.WertWaehlenNachText(gewaehlt);
                }
            }
            // Inserted even without a presentation; the variable then has no choices from the
            // data.
            liste.VariableEinfuegen(variable, true);
        } else if (befehl->Art == Call && Liste != nullptr) {
            CRapport* ziel = Liste->RapportSuchen(befehl->Argument);
            if (ziel != nullptr && ziel->Name != Name && !Besucht(besucht, ziel))
                ziel->AutoParameterSammeln(liste, besucht);
        }
    }
}

void CRapport::AufrufParameterSammeln(CRapportVariablenListe& liste) {
    std::vector<CRapport const*> besucht;
    AufrufParameterSammeln(liste, besucht);
}

// Collects the parameters of called reports that their Call lines leave open, using the same
// visited list technique as AutoParameterSammeln. A report already visited is passed over, so the
// first Call that reaches it decides what is collected.
void CRapport::AufrufParameterSammeln(CRapportVariablenListe& liste, std::vector<CRapport const*>& besucht) {
    besucht.push_back(this);
    for (CRapportBefehl const* befehl : Befehle) {
        if (befehl->Art != Call || Liste == nullptr)
            continue;
        CRapport* ziel = Liste->RapportSuchen(befehl->Argument);
        if (ziel == nullptr || ziel->Name == Name || Besucht(besucht, ziel))
            continue;
        // Works on a copy because the removal changes the list, and the called report must keep
        // its own parameters. If it has A and B and the Call supplies A, only B is added.
        CRapportVariablenListe kopie = ziel->Parameter;
        kopie.AlleEntfernen(befehl->AufrufParameter);
        liste.AlleEinfuegen(kopie, true);
        ziel->AufrufParameterSammeln(liste, besucht);
    }
}
