/*
 * Keeps the command vocabulary of the report language in constant tables and answers lookups on
 * them. Vokabular and EmpfaengerRegeln build their table on the first call and hand out the same
 * object from then on. VokabelSuchen walks the commands by exact spelling, EmpfaengerVon walks the
 * receivers by prefix, and neither uses the other: "Layouts:Foo" has a receiver but is no known
 * command. ZuordnungsNummern needs no table; it splits one number into a pair.
 */
#include "archive-presentation/reports/RapportVokabular.h"

#include <cwchar>

namespace rapport {

std::vector<Vokabel> const& Vokabular() {
    using E = Empfaenger;
    // The names are pointers to literals, so compare them by content, not by address. A spelling
    // may stand here only once and must begin with a prefix that EmpfaengerRegeln lists for the
    // same receiver. Matching is letter by letter: "Layouts:Minmieren" is found,
    // "Layouts:Minimieren" is not. Spellings with Ü, ö or ß match only if the compiler reads this
    // source in the encoding it is saved in.
    static std::vector<Vokabel> const tabelle = {
        {E::Modul, {L"ArchivPresent:DialogZeigen", L"ArchivPresent:ShowDialog"}, L"text 1 page letter L G A R", {1}},
        {E::Archiv, {L"Archive:ArchivLaden", L"Archive:LoadArchive"}, L"text 1 archive file, text 2 label", {1, 16}},
        {E::Archiv, {L"Archive:ArchivEntfernen", L"Archive:RemoveArchive"}, L"text 1 archive", {1, 16}},
        {E::Daten, {L"Daten:DatenVorhanden", L"Data:HasData"}, L"box", {1, 4, 8}},
        {E::Daten, {L"Daten:DatenVorbereiten", L"Data:PrepareData"}, L"box", {1, 4, 8}},
        {E::Daten,
         {L"Daten:DatenTextGleich", L"Daten:DataTextEquals", L"Data:DataTextEquals"},
         L"box, text 2",
         {1, 0, 4}},
        {E::Daten,
         {L"Daten:DatenWertGleich", L"Daten:DataValueEquals", L"Data:DataValueEquals"},
         L"box, text 2 as floating-point number",
         {1, 0, 8, 4}},
        {E::Daten, {L"Daten:IstVyrMessung", L"Data:IsVyrMeasurement"}, L"none", {1, 8, 4}},
        {E::Daten, {L"Daten:DatenGrenzeNio", L"Data:DataLimitNOK"}, L"box", {1, 8, 4}},
        {E::Daten, {L"Daten:OnDatenAnzeigen", L"Data:OnDisplayData"}, L"box, text 2 display flags", {1, 4, 8, 32}},
        {E::Daten, {L"Daten:OnGraphAuswahl", L"Data:OnGraphSelect"}, L"box", {1, 4}},
        {E::Daten, {L"Daten:OnTafelWischen", L"Data:OnWipeTable"}, L"box", {1, 4}},
        {E::Daten, {L"Daten:OnAlleZuordnungenLoeschen", L"Data:OnRemoveAllAssignments"}, L"none", {1}},
        {E::Daten, {L"Daten:OnAlleZuordnungenAufAnfang", L"Data:OnResetAllAssignments"}, L"none", {1}},
        {E::Daten, {L"Daten:OnAlleZuordnungenWiederherstellen", L"Data:OnReloadAllAssignments"}, L"none", {1}},
        {E::Daten, {L"Daten:OnAlleZuordnungenÜbertragen", L"Data:OnCopyAllAssignments"}, L"none", {1}},
        {E::Daten, {L"Daten:OnOptionen", L"Data:OnOptions"}, L"text 4 and text 5 as numbers", {1}},
        {E::Daten, {L"Daten:OptionSetzen", L"Data:SetOption"}, L"text 1 option name, text 2 value", {1}},
        {E::Daten, {L"Daten:ExtraktionBilden", L"Data:GatherExtraction"}, L"box, text 3 as number", {1, 4, 8}},
        {E::Layouts, {L"Layouts:OnWischen", L"Layouts:OnWipe"}, L"page", {1, 64}},
        {E::Layouts, {L"Layouts:AlleWischen", L"Layouts:WipeAll"}, L"none", {1}},
        {E::Layouts, {L"Layouts:OnZuordnLösen", L"Layouts:OnRemoveAssoc"}, L"page", {1}},
        {E::Layouts, {L"Layouts:OnDrucken", L"Layouts:OnPrint"}, L"page", {1}},
        {E::Layouts, {L"Layouts:OnAlleDrucken", L"Layouts:OnPrintAll"}, L"text 1 title", {1}},
        {E::Layouts, {L"Layouts:OnVordergrund", L"Layouts:OnForeground"}, L"page", {1, 64}},
        {E::Layouts, {L"Layouts:Minmieren", L"Layouts:Minimize"}, L"page", {1, 64}},
        {E::Layouts, {L"Layouts:Maxmieren", L"Layouts:Maximize"}, L"page", {1, 64}},
        {E::Layouts,
         {L"Layouts:OnSchliessen", L"Layouts:OnClose", L"Layouts:Schliessen", L"Layouts:Close"},
         L"page",
         {1, 64}},
        {E::Layouts, {L"Layouts:AlleSchliessen", L"Layouts:AlleSchließen", L"Layouts:CloseAll"}, L"none", {1}},
        {E::Layouts, {L"Layouts:DruckenIgnorieren", L"Layouts:IgnorePrint"}, L"text 1 as number", {1}},
        {E::Layouts, {L"Layouts:VarianteWechseln", L"Layouts:ChangeVariant"}, L"page, text 2 variant", {1, 64, 16}},
        {E::Layouts,
         {L"Layouts:TextAnzeigen", L"Layouts:TextAusgeben", L"Layouts:DisplayText"},
         L"page, object, text 3 text, text 4 colour index",
         {1, 64, 128}},
        {E::Layouts,
         {L"Layouts:SetPlotStyle"},
         L"page, object, text 3 title, text 4 setting, text 5 flags, keys as numbers",
         {1, 64, 128}},
        {E::GraphMod,
         {L"GraphMod:OnHinzunehmen", L"GraphMod:OnShowIn"},
         L"text 1 layout page, text 2 graphic object",
         {1, 64, 128}},
        {E::GraphMod, {L"GraphMod:OnEntfernen", L"GraphMod:OnRemove"}, L"text 4 as number", {1}},
        {E::GraphMod, {L"GraphMod:OnApply"}, L"text 4 assignment numbers", {1}},
        {E::GraphMod, {L"GraphMod:OnOK"}, L"text 4 assignment numbers", {1}},
        {E::GraphMod,
         {L"GraphMod:OnCancel", L"GraphMod:Schließen", L"GraphMod:Schliessen", L"GraphMod:Close"},
         L"none",
         {1}},
    };
    return tabelle;
}

std::vector<EmpfaengerRegel> const& EmpfaengerRegeln() {
    using E = Empfaenger;
    // The prefixes include the colon, so none is the beginning of another and the order of the
    // rules does not matter: "ArchivPresent:" and "Archive:" part at the seventh letter.
    static std::vector<EmpfaengerRegel> const regeln = {{E::Modul, {L"ArchivPresent:"}, false},
                                                        {E::Archiv, {L"Archive:"}, false},
                                                        {E::Daten, {L"Daten:", L"Data:"}, true},
                                                        {E::Layouts, {L"Layouts:"}, true},
                                                        {E::GraphMod, {L"GraphMod:"}, true}};
    return regeln;
}

Vokabel const* VokabelSuchen(wchar_t const* name) {
    // The pointer returned leads into the static table: two spellings of one command give the same
    // address, and the caller does not own it. name must not be null, since wcscmp reads it.
    for (Vokabel const& v : Vokabular())
        for (wchar_t const* n : v.namen)
            if (std::wcscmp(n, name) == 0)
                return &v;
    return nullptr;
}

bool EmpfaengerVon(wchar_t const* name, Empfaenger& empfaenger) {
    // Compares only as many characters as the prefix has, so anything may follow it. Without a
    // match empfaenger keeps the caller's value; look at the answer before using it.
    for (EmpfaengerRegel const& r : EmpfaengerRegeln())
        for (wchar_t const* p : r.praefixe)
            if (std::wcsncmp(name, p, std::wcslen(p)) == 0) {
                empfaenger = r.empfaenger;
                return true;
            }
    return false;
}

std::pair<int, int> ZuordnungsNummern(int wert) {
    auto const w = static_cast<unsigned>(wert);
    // Negative numbers end here too, so the branches below see only values above 1000. 7 gives {7,
    // 1}.
    if (wert <= 1000)
        return {wert, 1};
    // Decimal form with the second number in the thousands: 2003 gives {3, 2}, 2000 gives {0, 2}.
    if (w <= 65535)
        return {wert % 1000, wert / 1000};
    // From 65536 on, the low 16 bits are the first number and the high 16 bits the second: 65539
    // is 0x10003 and gives {3, 1}.
    return {static_cast<int>(w & 0xFFFFu), static_cast<int>(w >> 16)};
}

}  // namespace rapport
