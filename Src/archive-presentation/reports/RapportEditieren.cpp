/*
 * Edits reports and their commands as plain data, so that editors can leave the rules to these
 * functions. Commands are turned into rows or dialog fields of twelve texts, and changed fields
 * are written back and classified again with Zerlegen. Other functions work on a whole report:
 * replacing text, pasting commands and extending the parameter list. The assistant's templates are
 * addressed by an index that the table and several functions share.
 */
#include "archive-presentation/reports/RapportEditieren.h"

#include "archive-presentation/PellionStrings.h"

#include "platform/core/UiLanguage.h"

namespace rapport {

namespace {

// Text numbers used by ParameterNameFehler; the first two are formatted with the offending name,
// the third is loaded as it is.
constexpr unsigned TextNameMitKlammern = 13930;
constexpr unsigned TextNameDoppelt = 13931;
constexpr unsigned TextNameLeer = 13932;

bool FaengtAn(CString const& text, wchar_t const* prefix) {
    int const laenge = static_cast<int>(wcslen(prefix));
    return text.GetLength() >= laenge && wcsncmp(text.GetString(), prefix, size_t(laenge)) == 0;
}

bool HatSchluessel(CRapportBefehl const& befehl) {
    for (int i = 1; i <= 5; ++i)
        if (!Quinter(befehl.Quinter, i).IsEmpty())
            return true;
    return false;
}

}  // namespace

// The prefix is tested before the kind and wins over it; its position in the list gives the icon,
// so "GraphMod:" at index 2 yields 3. The order of the list is therefore part of the result.
int EditorIcon(CRapportBefehl const& befehl) {
    static wchar_t const* const prefixe[] = {L"Daten:", L"Layouts:", L"GraphMod:", L"Liste:", L"Archive:"};
    for (int i = 0; i < 5; ++i)
        if (FaengtAn(befehl.Text, prefixe[i]))
            return i + 1;
    switch (befehl.Art) {
    case Kommentar:
    case Stdout: return 6;
    case Show: return 7;
    case Call: return 8;
    case Wenn:
    case Sonst: return 9;
    case Def: return 10;
    case Return: return 11;
    default: return 0;
    }
}

std::array<CString, 12> EditorZeile(CRapportBefehl const& befehl) {
    std::array<CString, 12> zeile;
    zeile[0] = befehl.Text;
    for (int i = 1; i <= 5; ++i)
        zeile[size_t(i)] = befehl.Texte.Text(i);
    bool const schluessel = HatSchluessel(befehl);
    // Cells 4 and 5 are the two number texts. Without any key they stay blank, unlike in
    // BefehlFelderLaden, which fills them in regardless.
    for (size_t i : {size_t(4), size_t(5)})
        if (zeile[i].IsEmpty() && schluessel)
            zeile[i] = L"0";
    // The keys follow the texts: key 1 lands in cell 6 and key 6 in cell 11.
    for (int i = 1; i <= 6; ++i)
        zeile[size_t(5 + i)] = Quinter(befehl.Quinter, i);
    return zeile;
}

// If several type bits are set, the first one tested wins: 6 holds both 4 and 2 and gives type 1.
// Bits outside 4, 2 and 8 are ignored, so 5 gives type 1 as well.
int TypAusFlags(int merkmale) {
    if (merkmale & 4)
        return 1;
    if (merkmale & 2)
        return 2;
    if (merkmale & 8)
        return 3;
    return 0;
}

int FlagsAusTyp(int typ) {
    switch (typ) {
    case 1: return 4;
    case 2: return 2;
    case 3: return 8;
    default: return 0;
    }
}

// Builds the flags anew from its two arguments; type 3 with the auxiliary flag gives 8 | 1 = 9.
// Other bits of an earlier value are not carried over.
int MerkmaleMitTyp(int typ, bool hilfsrapport) { return FlagsAusTyp(typ) | (hilfsrapport ? 1 : 0); }

// Splits at the first "=", so the new text may contain further ones but the old text cannot: "
// a=b=c" gives "a" and "b=c". Blanks before the "=" belong to the old text. alt and neu may
// already be written when the result is false.
bool ErsetzungZerlegen(CString const& eingabe, CString& alt, CString& neu) {
    int anfang = 0;
    while (anfang < eingabe.GetLength() && eingabe[anfang] == L' ')
        ++anfang;
    int const gleich = eingabe.Find(L'=', anfang);
    if (anfang >= eingabe.GetLength() || gleich < 0)
        return false;
    alt = eingabe.Mid(anfang, gleich - anfang);
    neu = eingabe.Mid(gleich + 1);
    return !alt.IsEmpty() && !neu.IsEmpty();
}

int TextErsetzen(CRapport& rapport, CString const& eingabe) {
    CString alt;
    CString neu;
    if (!ErsetzungZerlegen(eingabe, alt, neu))
        return -1;
    int geaendert = 0;
    for (CRapportBefehl* befehl : rapport.Befehle) {
        // A full copy taken before the replacement, since the result is judged by comparing texts.
        // The count is therefore of commands that differ, not of occurrences: "a=a" reports 0.
        CRapportBefehl const vorher = *befehl;
        // The command text stays as written; classifying again takes the argument from it.
        befehl->TextErsetzen(alt, neu);
        befehl->Zerlegen();
        bool gleich = befehl->Text == vorher.Text && befehl->Texte.Text(1) == vorher.Texte.Text(1);
        for (int i = 2; i <= 5 && gleich; ++i)
            gleich = befehl->Texte.Text(i) == vorher.Texte.Text(i);
        for (int i = 1; i <= 6 && gleich; ++i)
            gleich = Quinter(befehl->Quinter, i) == Quinter(vorher.Quinter, i);
        if (!gleich)
            ++geaendert;
    }
    return geaendert;
}

std::vector<CRapportBefehl*> RapportEinfuegen(CRapport& ziel, CRapport const& quelle, CRapportBefehl const* hinter) {
    // The commands as they are now: pasting a report into itself copies each once.
    std::vector<CRapportBefehl> kopien;
    kopien.reserve(quelle.Befehle.size());
    // Copied by value before the first insertion, because inserting would change the list being
    // read when source and target are the same report.
    for (CRapportBefehl const* befehl : quelle.Befehle)
        kopien.push_back(*befehl);
    std::vector<CRapportBefehl*> neue;
    neue.reserve(kopien.size());
    CRapportBefehl const* nach = hinter;
    for (CRapportBefehl const& kopie : kopien) {
        CRapportBefehl* befehl = nach != nullptr ? ziel.BefehlEinfuegen(nach) : ziel.NeuerBefehl();
        *befehl = kopie;
        neue.push_back(befehl);
        // Moving the anchor on keeps the order. If each copy went directly after hinter, commands
        // A and B would arrive as B, A.
        nach = befehl;
    }
    return neue;
}

BefehlFelder BefehlFelderLaden(CRapportBefehl const& befehl) {
    BefehlFelder felder;
    felder[0] = befehl.Text;
    for (int i = 1; i <= 5; ++i)
        felder[size_t(i)] = befehl.Texte.Text(i);
    for (size_t i : {size_t(4), size_t(5)})
        if (felder[i].IsEmpty())
            felder[i] = L"0";
    for (int i = 1; i <= 6; ++i)
        felder[size_t(5 + i)] = Quinter(befehl.Quinter, i);
    return felder;
}

void BefehlFelderSchreiben(BefehlFelder const& felder, CRapportBefehl& befehl) {
    // Undoes the "0" that loading shows for an empty number. Only the exact text "0" is emptied,
    // so a stored "0" also becomes empty after loading and writing, while "00" stays.
    BefehlFelder f = felder;
    for (size_t i : {size_t(4), size_t(5)})
        if (f[i] == L"0")
            f[i].Empty();
    befehl.Setzen(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11]);
    befehl.Zerlegen();
}

// The low byte holds the language without its region: 0x0407 (Germany) and 0x0c07 (Austria) both
// give 0x07.
bool AssistentDeutsch() { return (GetUserDefaultLangID() & 0xff) == LANG_GERMAN; }

namespace {

struct Vorlage {
    wchar_t const* deutsch;
    wchar_t const* englisch;
    int icon;
};

// The position is the template number. BefehlAusVorlage and VorlageBrauchtModul use the same
// numbers, so inserting or moving a row means changing them too. The icons follow the numbering of
// EditorIcon.
constexpr Vorlage kVorlagen[VorlagenAnzahl] = {
    {L"Unter-Rapport aufrufen", L"Call sub-rapport", 8},
    {L"Alle Layouts schlie\u00dfen", L"Close all layout pages", 2},
    {L"Layout Wischen", L"Wipe layout", 2},
    {L"Layout in den Vordergrund", L"Bring layout to front", 2},
    {L"Text in Textbox anzeigen", L"Show text in text box", 2},
    {L"Definition eines festen Parameters", L"Define fixed parameter", 10},
    {L"Definition eines Daten-Parameters", L"Define data parameter", 10},
    {L"Bedingung: Parameter existiert", L"Conditional: parameter exists", 9},
    {L"Bedingung: Textvergleich", L"Conditional: text comparision", 9},
    {L"Bedingung: Daten vorhanden", L"Conditional: data exist", 9},
    {L"Grenzen-Zeigen-Option setzen", L"Set 'show limits' option", 1},
    {L"Darstellungs-Option setzen", L"Set display option", 1},
    {L"Plot-Stil einstellen", L"Set plot style", 3},
    {L"Grafik-Zuordnen-Dialog schlie\u00dfen", L"Close graphics assignment dialogue", 3},
};

}  // namespace

CString VorlagenText(int vorlage, bool deutsch) {
    if (vorlage < 0 || vorlage >= VorlagenAnzahl)
        return CString();
    return deutsch ? kVorlagen[vorlage].deutsch : kVorlagen[vorlage].englisch;
}

int VorlagenIcon(int vorlage) { return vorlage < 0 || vorlage >= VorlagenAnzahl ? 0 : kVorlagen[vorlage].icon; }

// These are the templates whose command receives the layout name in BefehlAusVorlage.
bool VorlageBrauchtModul(int vorlage) { return vorlage == 2 || vorlage == 3 || vorlage == 4 || vorlage == 12; }

// Fills the command with placeholder texts in the chosen language. The layout name is defaulted
// before the switch, so the caller's string changes even for templates that do not use it.
void BefehlAusVorlage(int vorlage, bool de, CString& layoutName, CString const& modulName, CRapportBefehl& befehl) {
    if (layoutName.IsEmpty())
        layoutName = de ? L"Layout-Name" : L"layout name";
    auto const t = [de](wchar_t const* d, wchar_t const* e) { return CString(de ? d : e); };
    CString const leer;
    switch (vorlage) {
    case 0:
        befehl.Setzen(t(L"Call:(Rapport-Name)", L"Call:(Rapport name)"), t(L"Parameter-Liste", L"parameter list"));
        break;
    case 1: befehl.Setzen(t(L"Layouts:AlleSchliessen", L"Layouts:CloseAll"), leer); break;
    case 2: befehl.Setzen(t(L"Layouts:OnWischen", L"Layouts:OnWipe"), layoutName); break;
    case 3: befehl.Setzen(t(L"Layouts:OnVordergrund", L"Layouts:OnForeground"), layoutName); break;
    case 4: {
        CString const box = modulName.IsEmpty() ? t(L"Textbox-Name", L"text box name") : modulName;
        befehl.Setzen(t(L"Layouts:TextAnzeigen", L"Layouts:DisplayText"), layoutName, box, L"Text");
        break;
    }
    case 5:
        befehl.Setzen(L"Def:Const", t(L"Parameter", L"[parameter]"), t(L"Wert", L"value"),
                      t(L"(Bezeichnung)", L"(label)"));
        break;
    case 6:
        // The "3" is the type number that CRapport::Definieren reads from text 4: it selects the
        // info text branch, with "6" as the subtype.
        befehl.Setzen(L"Def:Var", t(L"Parameter", L"parameter"), t(L"Info-Name", L"info name"), t(L"", L" "), L"3",
                      L"6");
        break;
    case 7:
        befehl.Setzen(t(L"Wenn:Definiert", L"If:Def"), t(L"Parameter-Name ohne [ ]", L"parameter name without [ ]"));
        break;
    case 8:
        befehl.Setzen(t(L"Wenn:IstGleich", L"If:IsEqual"), t(L"[Parameter]", L"parameter"),
                      t(L"Vergleichstext", L"compare text"), leer);
        break;
    case 9:
        if (de)
            befehl.Setzen(L"Wenn:Daten", L"Daten-Name", leer, leer, leer, leer, L"Pr\u00fcfz.", L"Kanal", L"Loc.", leer,
                          leer, leer);
        else
            befehl.Setzen(L"If:Data", L"data name");
        break;
    case 10:
        befehl.Setzen(t(L"Daten:OptionSetzen", L"Data:SetOption"), t(L"GrenzenZeigen", L"ShowLimits"), L"0/1/2", leer);
        break;
    case 11:
        befehl.Setzen(t(L"Daten:OptionSetzen", L"Data:SetOption"), t(L"Optionsname", L"option name"),
                      t(L"Wert", L"value"), leer);
        break;
    case 12: {
        CString const plot = modulName.IsEmpty() ? t(L"Plot-Name", L"plot name") : modulName;
        befehl.Setzen(L"Layouts:SetPlotStyle", layoutName, plot, t(L"neuer Titel", L"new title"), L"1", L"1", L"x-min",
                      L"x-max", leer, leer, leer, leer);
        break;
    }
    case 13: befehl.Setzen(t(L"GraphMod:Schlie\u00dfen", L"GraphMod:Close"), leer); break;
    // An unknown template number leaves an emptied command rather than the previous contents.
    default: befehl.Leeren(); break;
    }
}

CString ParameterNameFehler(CRapport const& rapport, CString const& name, CRapportVariable const* ausser) {
    // For a new parameter the name passes through CRapportVariable, so it is checked in the form
    // in which it will be stored.
    CString const bloss = ausser == nullptr ? CRapportVariable(name).Name() : name;
    if (bloss.IsEmpty())
        return PellionLoadString(TextNameLeer);
    if (bloss.FindOneOf(L"[]{}") >= 0)
        return PellionFormatString(TextNameMitKlammern, bloss);
    // The parameter being changed is recognised by its address, so ausser must point into this
    // very list; a copy would be reported as a duplicate of itself.
    for (CRapportVariable const& v : rapport.Parameter.variablen)
        if (&v != ausser && v.Name() == bloss)
            return PellionFormatString(TextNameDoppelt, bloss);
    return CString();
}

// Does not check the name; ParameterNameFehler does that. The returned pointer points into a
// vector and becomes invalid once a later insertion reallocates it.
CRapportVariable* ParameterAnlegen(CRapport& rapport, CString const& name, CString const& titel) {
    CRapportVariable neu(name, titel);
    // An empty label becomes the name without its brackets.
    if (titel.IsEmpty())
        neu.titel = neu.name;
    neu.art = 0;
    rapport.Parameter.variablen.push_back(neu);
    return &rapport.Parameter.variablen.back();
}

// The kind matters beyond the editor: ParameterWerteEinschraenken leaves out parameters of kind 1.
void ParameterWertHinzufuegen(CRapportVariable& parameter, SRapportWert const& wert) {
    parameter.AuswahlHinzufuegen(wert);
    parameter.art = 0;
}

}  // namespace rapport
