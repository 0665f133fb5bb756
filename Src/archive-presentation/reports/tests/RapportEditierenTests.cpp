// The report editors' work without a window: row icons and cells, report types, the text
// replacement, pasting a report into itself, the command edit dialog's twelve texts, the
// fourteen command templates in German and English (also against the corpus's lines), and the
// checked parameter list edits.
#include "archive-presentation/reports/RapportEditieren.h"
#include "archive-presentation/reports/RapportVokabular.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "../../tests/PellionTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/Errors.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/Environment.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Builds a command from its text, up to five texts and up to six keys. Arguments are positional
// and whatever is left out stays an empty string, so a case that sets just the sixth key has to
// pass five empty ones before it.
CRapportBefehl Befehl(CString const& text, std::vector<CString> const& texte = {},
                      std::vector<CString> const& schluessel = {}) {
    CString t[5];
    CString q[6];
    // Both loops stop at the array size as well as at the end of the list, so a sixth text or a
    // seventh key is dropped without a failure.
    for (size_t i = 0; i < texte.size() && i < 5; ++i)
        t[i] = texte[i];
    for (size_t i = 0; i < schluessel.size() && i < 6; ++i)
        q[i] = schluessel[i];
    CRapportBefehl b;
    b.Setzen(text, t[0], t[1], t[2], t[3], t[4], q[0], q[1], q[2], q[3], q[4], q[5]);
    return b;
}

// Flattens a command into twelve strings so that a whole command can be compared in one
// expectation. Index 0 is the command text, 1 to 5 are the texts and 6 to 11 are keys 1 to 6. The
// same order is used by the edit fields, the editor row and the template tables below.
std::vector<std::wstring> Texte(CRapportBefehl const& b) {
    std::vector<std::wstring> out{b.Text.GetString()};
    for (int i = 1; i <= 5; ++i)
        out.emplace_back(b.Texte.Text(i).GetString());
    for (int i = 1; i <= 6; ++i)
        out.emplace_back(rapport::Quinter(b.Quinter, i).GetString());
    return out;
}

}  // namespace

// The prefix table is matched with case: "Daten:Zeigen" gives 1, but "daten:Zeigen" and the
// English "Data:Show" fall through to 0. The kind is less strict, since "if:IsEqual" gets 9 just
// as "Wenn:Definiert" does. Text that matches neither, including empty text, gives 0.
TEST(RapportEditieren, RowIconsFollowThePrefixTableThenTheKind) {
    struct Fall {
        wchar_t const* text;
        int icon;
    } const faelle[] = {
        {L"Daten:Zeigen", 1},
        {L"Data:Show", 0},
        {L"daten:Zeigen", 0},
        {L"Layouts:OnWischen", 2},
        {L"GraphMod:OnOK", 3},
        {L"Liste:Alle", 4},
        {L"Archive:ArchivLaden", 5},
        {L"// Kommentar", 6},
        {L"Stdout:Hallo", 6},
        {L"Show:Kurve", 7},
        {L"Call:Unter", 8},
        {L"Wenn:Definiert", 9},
        {L"if:IsEqual", 9},
        {L"Sonst:", 9},
        {L"Else:", 9},
        {L"Def:Var", 10},
        {L"Return", 11},
        {L"Irgendwas", 0},
        {L"", 0},
        // A prefix outranks the kind.
        {L"Daten:Show:x", 1},
    };
    for (Fall const& f : faelle)
        EXPECT_EQ(rapport::EditorIcon(Befehl(f.text)), f.icon) << std::wstring(f.text);
}

TEST(RapportEditieren, EmptyNumbersShowZeroOnlyWhenAKeyIsSet) {
    // Cells 4 and 5 of the row hold texts 4 and 5, the two number columns that this rule is about.
    auto const zeile = [](CRapportBefehl const& b) {
        auto const z = rapport::EditorZeile(b);
        return std::vector<std::wstring>{z[4].GetString(), z[5].GetString()};
    };
    using V = std::vector<std::wstring>;
    EXPECT_EQ(zeile(Befehl(L"Daten:Zeigen", {L"Ordnung"}, {L"Hochlauf"})), (V{L"0", L"0"}));
    EXPECT_EQ(zeile(Befehl(L"Daten:Zeigen", {L"Ordnung"})), (V{L"", L""}));
    // The sensor alone is no key.
    EXPECT_EQ(zeile(Befehl(L"Daten:Zeigen", {L"Ordnung"}, {L"", L"", L"", L"", L"", L"S1"})), (V{L"", L""}));
    // A number that is present is shown as it is: "7" stays, while the empty fifth text turns into
    // "0" because key 5 is set.
    EXPECT_EQ(zeile(Befehl(L"Daten:Zeigen", {L"O", L"", L"", L"7"}, {L"", L"", L"", L"", L"P"})), (V{L"7", L"0"}));
    // Pins the cell order with distinct contents: texts start at cell 1 and keys at cell 6, so the
    // sixth key lands in cell 11.
    auto const z = rapport::EditorZeile(Befehl(L"T", {L"1", L"2", L"3"}, {L"a", L"b", L"c", L"d", L"e", L"f"}));
    EXPECT_EQ(z[1], L"1");
    EXPECT_EQ(z[3], L"3");
    EXPECT_EQ(z[6], L"a");
    EXPECT_EQ(z[11], L"f");
}

// Several type bits can be set at once, and the rows fix which one wins: 6 (4 + 2) gives type 1
// and 10 (8 + 2) gives type 2, so the order is 4, then 2, then 8. Bit 1 does not affect the type,
// as 3 gives 2 and 9 gives 3, and the unrelated bit 16 gives type 0.
TEST(RapportEditieren, TypeIndexAndFlags) {
    struct Fall {
        int merkmale;
        int typ;
    } const faelle[] = {{0, 0}, {1, 0}, {4, 1}, {6, 1}, {2, 2}, {3, 2}, {10, 2}, {8, 3}, {9, 3}, {16, 0}};
    for (Fall const& f : faelle)
        EXPECT_EQ(rapport::TypAusFlags(f.merkmale), f.typ) << f.merkmale;
    // The way back from type to flags yields a single bit, or 0 for type 0. An index outside 0 to
    // 3, such as -1, also gives 0 rather than failing.
    EXPECT_EQ(rapport::FlagsAusTyp(0), 0);
    EXPECT_EQ(rapport::FlagsAusTyp(1), 4);
    EXPECT_EQ(rapport::FlagsAusTyp(2), 2);
    EXPECT_EQ(rapport::FlagsAusTyp(3), 8);
    EXPECT_EQ(rapport::FlagsAusTyp(7), 0);
    EXPECT_EQ(rapport::FlagsAusTyp(-1), 0);
    // "für A/B-Vergleich" on an auxiliary report gives 3, "Standard" 1.
    EXPECT_EQ(rapport::MerkmaleMitTyp(2, true), 3);
    EXPECT_EQ(rapport::MerkmaleMitTyp(0, true), 1);
    // Without the auxiliary mark the result is the bare type bit, 8 for type 3; with it, bit 1 is
    // added on top, as in 2 + 1 = 3 above.
    EXPECT_EQ(rapport::MerkmaleMitTyp(3, false), 8);
}

// Leading blanks are dropped but a leading tab is kept, and blanks around the equals sign belong
// to the two parts: " a = b " gives "a " and " b ". Both sides must be non-empty, so "K1=" is
// refused and cannot be used to delete text. Later equals signs go to the new text, as in "a=b=c".
TEST(RapportEditieren, TheReplacementTextSplitsAtTheFirstEqualsSign) {
    struct Fall {
        wchar_t const* eingabe;
        bool gilt;
        wchar_t const* alt;
        wchar_t const* neu;
    } const faelle[] = {
        {L"=x", false, L"", L""},    {L"  K1=K2", true, L"K1", L"K2"},  {L"K1=", false, L"", L""},
        {L"K1", false, L"", L""},    {L" a = b ", true, L"a ", L" b "}, {L"", false, L"", L""},
        {L"     ", false, L"", L""}, {L"a=b=c", true, L"a", L"b=c"},    {L"\tT=U", true, L"\tT", L"U"},
    };
    for (Fall const& f : faelle) {
        CString alt;
        CString neu;
        EXPECT_EQ(rapport::ErsetzungZerlegen(f.eingabe, alt, neu), f.gilt) << std::wstring(f.eingabe);
        // The two outputs are checked for accepted input alone; what they hold after a refusal is
        // left open here.
        if (f.gilt) {
            EXPECT_EQ(alt, f.alt);
            EXPECT_EQ(neu, f.neu);
        }
    }
}

// The four commands cover a hit in texts and keys, a hit in a call's parameter text, a hit in the
// command text alone, and no hit.
TEST(RapportEditieren, ReplacementReachesTextsAndKeysButNotTheCommandText) {
    CRapport r;
    r.Neu(L"R");
    *r.NeuerBefehl() = Befehl(L"Daten:Zeigen", {L"K1-Ordnung", L"K1"}, {L"Hochlauf K1", L"", L"", L"", L"", L"K1"});
    *r.NeuerBefehl() = Befehl(L"Call:K1-Unter", {L"[x]=K1"});
    *r.NeuerBefehl() = Befehl(L"K1:Befehl", {L"ohne"});
    *r.NeuerBefehl() = Befehl(L"Stdout:nichts");
    // The result counts changed commands, not places: the first command has four hits and the
    // second one, which makes 2. The third has K1 in its command text alone and is not counted.
    EXPECT_EQ(rapport::TextErsetzen(r, L"K1=Kanal 2"), 2);
    EXPECT_EQ(Texte(*r.Befehle[0]),
              (std::vector<std::wstring>{L"Daten:Zeigen", L"Kanal 2-Ordnung", L"Kanal 2", L"", L"", L"",
                                         L"Hochlauf Kanal 2", L"", L"", L"", L"", L"Kanal 2"}));
    EXPECT_EQ(r.Befehle[1]->Text, L"Call:K1-Unter");
    EXPECT_EQ(r.Befehle[1]->Argument, L"K1-Unter") << "classified again from the text as written";
    EXPECT_EQ(r.Befehle[1]->Art, Call);
    // The parsed call parameters must follow the replaced text. "[x]=K1" has become "[x]=Kanal 2",
    // so the parameter's value has to be the new one and not a leftover of the first parse. The
    // count is asserted first because the next line indexes the list.
    ASSERT_EQ(r.Befehle[1]->AufrufParameter.GetCount(), 1);
    EXPECT_EQ(r.Befehle[1]->AufrufParameter.variablen[0].Wert(), L"Kanal 2");
    EXPECT_EQ(r.Befehle[2]->Text, L"K1:Befehl");
    // -1 means that the input could not be split; 0 means that it was valid but nothing matched.
    // Callers can tell the two apart.
    EXPECT_EQ(rapport::TextErsetzen(r, L"=x"), -1);
    EXPECT_EQ(rapport::TextErsetzen(r, L"K1="), -1);
    EXPECT_EQ(rapport::TextErsetzen(r, L"nicht da=x"), 0);
    // Case-sensitive.
    EXPECT_EQ(rapport::TextErsetzen(r, L"kanal=x"), 0);
}

TEST(RapportEditieren, PastingAReportIntoItselfCopiesItsCommandsAsTheyWere) {
    CRapport r;
    r.Neu(L"R");
    for (wchar_t const* t : {L"a", L"b", L"c"})
        r.NeuerBefehl()->Setzen(t, CString());
    // Source and target are the same report, so the list grows while it is being copied. Three
    // copies are expected, which means the source commands are fixed before the first insertion.
    auto const kopien = rapport::RapportEinfuegen(r, r, r.Befehle[1]);
    ASSERT_EQ(kopien.size(), 3u);
    std::vector<std::wstring> reihe;
    for (CRapportBefehl const* b : r.Befehle)
        reihe.emplace_back(b->Text.GetString());
    // The copies a, b, c stand directly after the chosen b, and the old c moves behind them.
    EXPECT_EQ(reihe, (std::vector<std::wstring>{L"a", L"b", L"a", L"b", L"c", L"c"}));
    // The returned pointers are the inserted commands themselves, in order, at positions 2 to 4 of
    // the report, so a caller can go on to select them.
    EXPECT_EQ(kopien[0], r.Befehle[2]);
    EXPECT_EQ(kopien[2], r.Befehle[4]);
    // Nothing chosen: at the end; an empty report adds nothing.
    CRapport leer;
    EXPECT_TRUE(rapport::RapportEinfuegen(r, leer, nullptr).empty());
    // The source has its six commands here, which also shows that pasting the empty report before
    // left it unchanged.
    rapport::RapportEinfuegen(leer, r, nullptr);
    ASSERT_EQ(leer.Befehle.size(), 6u);
    EXPECT_EQ(leer.Befehle[5]->Text, L"c");
}

// Loading and writing back form a round trip. Texts 4 and 5 are empty in the command, appear as
// "0" in the fields and must become empty again, or opening and confirming the dialog would alter
// a command nobody edited.
TEST(RapportEditieren, TheEditDialogsTextsShowZeroAndWriteItBackEmpty) {
    CRapportBefehl b = Befehl(L"Daten:Zeigen", {L"O", L"A2", L"A3"}, {L"M", L"K", L"L", L"I", L"P", L"S"});
    rapport::BefehlFelder f = rapport::BefehlFelderLaden(b);
    EXPECT_EQ(f[4], L"0");
    EXPECT_EQ(f[5], L"0");
    EXPECT_EQ(f[11], L"S");
    // Starts from a fresh command, so that equal texts prove that the values came from the fields.
    CRapportBefehl z;
    rapport::BefehlFelderSchreiben(f, z);
    EXPECT_EQ(Texte(z), Texte(b));
    EXPECT_TRUE(z.Texte.Text(4).IsEmpty());
    // Just the exact string "0" is turned into empty text. "00" and " 0" are kept as typed, so the
    // check is on the string and not on its numeric value.
    f[4] = L"00";
    f[5] = L" 0";
    f[0] = L"Show:Kurve";
    rapport::BefehlFelderSchreiben(f, z);
    EXPECT_EQ(z.Texte.Text(4), L"00");
    EXPECT_EQ(z.Texte.Text(5), L" 0");
    EXPECT_EQ(z.Art, Show) << "classified again";
    EXPECT_EQ(z.Argument, L"Kurve");
    EXPECT_EQ(rapport::Quinter(z.QuinterWieGeschrieben, 6), L"S") << "form 5 sets the texts as written too";
    // A bracketed name in the command text must be noticed on writing too: it sets the placeholder
    // mark at index 0.
    f[0] = L"Wenn:[a]";
    rapport::BefehlFelderSchreiben(f, z);
    EXPECT_TRUE(z.PlatzhalterIn[0]);
}

namespace {

// One expected result of filling a template in one language. The twelve strings are laid out as
// Texte() returns them, so the two can be compared directly.
struct Erwartet {
    int vorlage;
    bool deutsch;
    int art;
    std::vector<std::wstring> texte;  // Text, Texte 1 to 5, Quinter 1 to 6
};

}  // namespace

// The languages are not translations field by field. Template 5 has "[parameter]" in English but
// "Parameter" in German, template 6 has a single blank as its third English text, and template 9
// fills three keys in German alone. Making them uniform would break this table.
TEST(RapportEditieren, TheFourteenTemplatesInBothLanguages) {
    using V = std::vector<std::wstring>;
    V const leer(12);
    // Builds the twelve strings from the few that are set; the rest stay empty. Indices are
    // positions in that list, so 6 means key 1, and they must stay below 12 because the access is
    // unchecked.
    auto const mit = [](std::initializer_list<std::pair<int, wchar_t const*>> felder) {
        V v(12);
        for (auto const& [i, t] : felder)
            v[size_t(i)] = t;
        return v;
    };
    std::vector<Erwartet> const tafel = {
        {0, true, Call, mit({{0, L"Call:(Rapport-Name)"}, {1, L"Parameter-Liste"}})},
        {0, false, Call, mit({{0, L"Call:(Rapport name)"}, {1, L"parameter list"}})},
        {1, true, Fernbefehl, mit({{0, L"Layouts:AlleSchliessen"}})},
        {1, false, Fernbefehl, mit({{0, L"Layouts:CloseAll"}})},
        {2, true, Fernbefehl, mit({{0, L"Layouts:OnWischen"}, {1, L"Layout-Name"}})},
        {2, false, Fernbefehl, mit({{0, L"Layouts:OnWipe"}, {1, L"layout name"}})},
        {3, true, Fernbefehl, mit({{0, L"Layouts:OnVordergrund"}, {1, L"Layout-Name"}})},
        {3, false, Fernbefehl, mit({{0, L"Layouts:OnForeground"}, {1, L"layout name"}})},
        {4, true, Fernbefehl,
         mit({{0, L"Layouts:TextAnzeigen"}, {1, L"Layout-Name"}, {2, L"Textbox-Name"}, {3, L"Text"}})},
        {4, false, Fernbefehl,
         mit({{0, L"Layouts:DisplayText"}, {1, L"layout name"}, {2, L"text box name"}, {3, L"Text"}})},
        {5, true, Def, mit({{0, L"Def:Const"}, {1, L"Parameter"}, {2, L"Wert"}, {3, L"(Bezeichnung)"}})},
        {5, false, Def, mit({{0, L"Def:Const"}, {1, L"[parameter]"}, {2, L"value"}, {3, L"(label)"}})},
        {6, true, Def, mit({{0, L"Def:Var"}, {1, L"Parameter"}, {2, L"Info-Name"}, {4, L"3"}, {5, L"6"}})},
        {6, false, Def, mit({{0, L"Def:Var"}, {1, L"parameter"}, {2, L"info name"}, {3, L" "}, {4, L"3"}, {5, L"6"}})},
        {7, true, Wenn, mit({{0, L"Wenn:Definiert"}, {1, L"Parameter-Name ohne [ ]"}})},
        {7, false, Wenn, mit({{0, L"If:Def"}, {1, L"parameter name without [ ]"}})},
        {8, true, Wenn, mit({{0, L"Wenn:IstGleich"}, {1, L"[Parameter]"}, {2, L"Vergleichstext"}})},
        {8, false, Wenn, mit({{0, L"If:IsEqual"}, {1, L"parameter"}, {2, L"compare text"}})},
        {9, true, Wenn,
         mit({{0, L"Wenn:Daten"}, {1, L"Daten-Name"}, {6, L"Pr\u00fcfz."}, {7, L"Kanal"}, {8, L"Loc."}})},
        {9, false, Wenn, mit({{0, L"If:Data"}, {1, L"data name"}})},
        {10, true, Fernbefehl, mit({{0, L"Daten:OptionSetzen"}, {1, L"GrenzenZeigen"}, {2, L"0/1/2"}})},
        {10, false, Fernbefehl, mit({{0, L"Data:SetOption"}, {1, L"ShowLimits"}, {2, L"0/1/2"}})},
        {11, true, Fernbefehl, mit({{0, L"Daten:OptionSetzen"}, {1, L"Optionsname"}, {2, L"Wert"}})},
        {11, false, Fernbefehl, mit({{0, L"Data:SetOption"}, {1, L"option name"}, {2, L"value"}})},
        {12, true, Fernbefehl,
         mit({{0, L"Layouts:SetPlotStyle"},
              {1, L"Layout-Name"},
              {2, L"Plot-Name"},
              {3, L"neuer Titel"},
              {4, L"1"},
              {5, L"1"},
              {6, L"x-min"},
              {7, L"x-max"}})},
        {12, false, Fernbefehl,
         mit({{0, L"Layouts:SetPlotStyle"},
              {1, L"layout name"},
              {2, L"plot name"},
              {3, L"new title"},
              {4, L"1"},
              {5, L"1"},
              {6, L"x-min"},
              {7, L"x-max"}})},
        {13, true, Fernbefehl, mit({{0, L"GraphMod:Schlie\u00dfen"}})},
        {13, false, Fernbefehl, mit({{0, L"GraphMod:Close"}})},
    };
    // Two rows per template, 28 in all. A new template fails here until its German and English
    // rows are added.
    ASSERT_EQ(tafel.size(), size_t(2 * rapport::VorlagenAnzahl));
    for (Erwartet const& e : tafel) {
        SCOPED_TRACE(std::to_string(e.vorlage) + (e.deutsch ? " de" : " en"));
        CString layout;
        // A command left from before: every text not named is emptied.
        CRapportBefehl b = Befehl(L"alt", {L"1", L"2", L"3", L"4", L"5"}, {L"a", L"b", L"c", L"d", L"e", L"f"});
        // The layout name goes in and comes out: it is passed empty and must return as the
        // fallback, even for templates such as 0 that put no layout name into the command.
        rapport::BefehlAusVorlage(e.vorlage, e.deutsch, layout, CString(), b);
        EXPECT_EQ(Texte(b), e.texte);
        EXPECT_EQ(b.Art, e.art);
        EXPECT_EQ(layout, e.deutsch ? L"Layout-Name" : L"layout name") << "the layout name's fallback is kept";
    }
    EXPECT_EQ(leer.size(), 12u);
}

// Names that are given replace the fallbacks: the layout name goes into text 1, and the second
// name into text 2, be it the text box of template 4 or the plot of template 12. A layout name
// that was passed in comes back unchanged.
TEST(RapportEditieren, TemplatesTakeTheChosenNamesAndTheirTextsAndIcons) {
    CString layout = L"Motor 0";
    CRapportBefehl b;
    rapport::BefehlAusVorlage(4, true, layout, L"T", b);
    EXPECT_EQ(b.Texte.Text(1), L"Motor 0");
    EXPECT_EQ(b.Texte.Text(2), L"T");
    rapport::BefehlAusVorlage(12, false, layout, L"P", b);
    EXPECT_EQ(b.Texte.Text(2), L"P");
    EXPECT_EQ(layout, L"Motor 0");
    // These icons are a list of their own and cannot be derived from the command text with
    // EditorIcon. Template 12 writes "Layouts:SetPlotStyle", whose prefix would give 2, but its
    // icon is 3; template 10 in English writes "Data:SetOption", which would give 0, but its icon
    // is 1.
    int const icons[] = {8, 2, 2, 2, 2, 10, 10, 9, 9, 9, 1, 1, 3, 3};
    for (int i = 0; i < rapport::VorlagenAnzahl; ++i) {
        EXPECT_EQ(rapport::VorlagenIcon(i), icons[i]) << i;
        EXPECT_FALSE(rapport::VorlagenText(i, true).IsEmpty());
        EXPECT_FALSE(rapport::VorlagenText(i, false).IsEmpty());
        // The templates that need a module are exactly those whose first text is a layout name.
        EXPECT_EQ(rapport::VorlageBrauchtModul(i), i == 2 || i == 3 || i == 4 || i == 12) << i;
    }
    EXPECT_EQ(rapport::VorlagenText(0, true), L"Unter-Rapport aufrufen");
    EXPECT_EQ(rapport::VorlagenText(13, false), L"Close graphics assignment dialogue");
    // 14 is one past the last template and gives an empty text.
    EXPECT_TRUE(rapport::VorlagenText(14, true).IsEmpty());
}

// The assistant's presentation commands are commands of the vocabulary, and the German and
// the English template name the same one.
TEST(RapportEditieren, TheTemplatesPresentationCommandsAreInTheVocabulary) {
    int fernbefehle = 0;
    for (int i = 0; i < rapport::VorlagenAnzahl; ++i) {
        CRapportBefehl de;
        CRapportBefehl en;
        CString layout;
        rapport::BefehlAusVorlage(i, true, layout, CString(), de);
        // The German call has left "Layout-Name" in the variable. Without emptying it, the English
        // call would take that as a chosen name instead of using its own fallback.
        layout.Empty();
        rapport::BefehlAusVorlage(i, false, layout, CString(), en);
        EXPECT_EQ(de.Art, en.Art) << i;
        if (de.Art != Fernbefehl)
            continue;
        ++fernbefehle;
        rapport::Vokabel const* v = rapport::VokabelSuchen(de.Text);
        // Has to stop the test, because two failed lookups would both be null and the comparison
        // below would pass.
        ASSERT_NE(v, nullptr) << i;
        // Compares addresses, not spellings: "Layouts:AlleSchliessen" and "Layouts:CloseAll" must
        // lead to one and the same vocabulary entry.
        EXPECT_EQ(rapport::VokabelSuchen(en.Text), v) << i;
    }
    // Templates 1 to 4 and 10 to 13. The count keeps the test from passing with nothing checked if
    // the commands were classified differently.
    EXPECT_EQ(fernbefehle, 8);
}

TEST(RapportEditieren, TheAssistantsLanguageIsTheUsersDefaultLanguage) {
    struct Fall {
        char const* wert;
        bool deutsch;
    } const faelle[] = {{"de_DE.UTF-8", true}, {"de_AT", true}, {"en_GB.UTF-8", false}, {"fr_FR", false}, {"C", false}};
    for (Fall const& f : faelle) {
        // LC_ALL overrides LANG and the other locale variables, so the machine's own setting does
        // not matter. It changes with each turn, so the answer must be worked out on each call and
        // not kept from the first. A region such as de_AT still counts as German, and languages
        // other than German get English.
        platform::testing::ScopedEnv alles{"LC_ALL", f.wert};
        EXPECT_EQ(rapport::AssistentDeutsch(), f.deutsch) << f.wert;
    }
}

TEST(RapportEditieren, ParameterNamesAreCheckedAndValuesAddedOnce) {
    CRapport r;
    r.Neu(L"R");
    // Creating a parameter strips the brackets from its name and, as the title is empty, uses the
    // name for the title.
    CRapportVariable* serie = rapport::ParameterAnlegen(r, L"[Serie]", CString());
    EXPECT_EQ(serie->Name(), L"Serie");
    EXPECT_EQ(serie->Titel(), L"Serie");
    EXPECT_EQ(serie->art, 0);
    // Passing this existing parameter as the third argument turns the name check from creating
    // into changing. The check returns an error text, and empty means that the name is accepted.
    CRapportVariable const* s = &r.Parameter.variablen[0];
    EXPECT_FALSE(rapport::ParameterNameFehler(r, L"Serie").IsEmpty()) << "a second parameter of that name";
    EXPECT_FALSE(rapport::ParameterNameFehler(r, L"[Serie]").IsEmpty());
    EXPECT_TRUE(rapport::ParameterNameFehler(r, L"Typ").IsEmpty());
    EXPECT_TRUE(rapport::ParameterNameFehler(r, L"[Typ]").IsEmpty()) << "a new name loses its brackets";
    EXPECT_FALSE(rapport::ParameterNameFehler(r, L"").IsEmpty());
    // Once the brackets are stripped nothing is left, so this is refused like the empty name.
    EXPECT_FALSE(rapport::ParameterNameFehler(r, L"[]").IsEmpty());
    // A change keeps what is typed: brackets are refused, its own name is not.
    EXPECT_TRUE(rapport::ParameterNameFehler(r, L"Serie", s).IsEmpty());
    EXPECT_FALSE(rapport::ParameterNameFehler(r, L"[Serie]", s).IsEmpty());
    EXPECT_FALSE(rapport::ParameterNameFehler(r, L"a{b", s).IsEmpty());

    CRapportVariable& v = r.Parameter.variablen[0];
    // Set to something other than 0 beforehand, so that the reset made by adding a value can be
    // seen.
    v.art = 1;
    rapport::ParameterWertHinzufuegen(v, {L"1", L"Eins"});
    rapport::ParameterWertHinzufuegen(v, {L"1", L"Eins"});
    // Same value but another text, so it counts as a new entry. The exact repeat before it is
    // ignored, which leaves two entries, and the current value stays with the first.
    rapport::ParameterWertHinzufuegen(v, {L"1", L"Einer"});
    EXPECT_EQ(v.art, 0);
    ASSERT_EQ(v.auswahl.size(), 2u);
    EXPECT_EQ(v.Wert(), L"1");
    EXPECT_EQ(v.WertText(), L"Eins") << "the first value becomes the current one";
}

// Compares the templates as stored lines, value by value, so it covers ZeileSchreiben as well as
// the filling. The corpus is generated into a temporary folder by a Python script, so the test
// needs python3 at the given path; the script's output is shown if it fails.
TEST(RapportEditieren, TheTemplatesAreWrittenAsTheCorpusHoldsThem) {
    seatest::TempFolder ordner;
    std::string ausgabe;
    ASSERT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("report_seas.py")) + " " +
                      platform::testing::ShellQuoted(ordner.Path().string()),
                  ausgabe),
              0)
        << ausgabe;
    CResourceSea korpus;
    ASSERT_TRUE(korpus.Create(CString((ordner.Path() / "templates.sea").c_str())));
    // Without a chosen layout page and module, and with "Seite 1" and "Plot 1" chosen.
    for (auto const& [deutsch, mitModul] : {std::pair{true, false}, {false, false}, {true, true}, {false, true}}) {
        CString const schluessel =
            rapport::RapportSchluessel(mitModul ? (deutsch ? L"Vorlagen mit Modul" : L"Templates with module")
                                                : (deutsch ? L"Vorlagen" : L"Templates"));
        ASSERT_TRUE(korpus.IsListEntry(schluessel));
        CResourceList zeilen(static_cast<CResourceSea const*>(&korpus), schluessel);
        // A new sea for each of the four passes, so that lines of one language or variant cannot
        // mix with the next.
        CResourceSea sea;
        CResourceList geschrieben(&sea, L"G");
        for (int i = 0; i < rapport::VorlagenAnzahl; ++i) {
            // Set anew for each template, because the call below writes the fallback name into it
            // when it is empty.
            CString layout = mitModul ? L"Seite 1" : L"";
            CRapportBefehl b;
            rapport::BefehlAusVorlage(i, deutsch, layout, mitModul ? L"Plot 1" : L"", b);
            b.ZeileSchreiben(geschrieben);
        }
        int i = 0;
        bool weiter = zeilen.GotoHead();
        // Both lists are stepped together, led by the written one. The assertion inside catches a
        // corpus that ends too early, and the checks after the loop catch the opposite: all
        // fourteen lines were written and the corpus has none left over.
        for (bool g = geschrieben.GotoHead(); g; g = geschrieben.GotoNext(), weiter = zeilen.GotoNext(), ++i) {
            SCOPED_TRACE(std::to_string(i) + (deutsch ? " de" : " en") + (mitModul ? " with module" : ""));
            ASSERT_TRUE(weiter);
            CResourceEntry* soll = zeilen.GetCurrentLine();
            CResourceEntry* ist = geschrieben.GetCurrentLine();
            // The number of values must agree first, since the loop below runs to the written
            // line's count and indexes both lines with it.
            ASSERT_EQ(ist->NValues(), soll->NValues());
            for (unsigned f = 0; f < ist->NValues(); ++f)
                EXPECT_EQ(ist->GetString(f), soll->GetString(f)) << f;
        }
        EXPECT_EQ(i, rapport::VorlagenAnzahl);
        EXPECT_FALSE(weiter);
    }
}
