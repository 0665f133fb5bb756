// The remote-control records, the named-pointer list and the library's texts.

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/NamedPointerListe.h"
#include "archive-presentation/PellionStrings.h"

#include "module-framework/CommandDispatcher.h"

#include "platform/core/Resources.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/Environment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Makes a record from narrow literals, so that a test can write its five texts in one line. Text 1
// comes from the first argument.
SFernbedienungTexte Fuenf(char const* a, char const* b, char const* c, char const* d, char const* e) {
    SFernbedienungTexte texte;
    texte.text1 = CString(a);
    texte.text2 = CString(b);
    texte.text3 = CString(c);
    texte.text4 = CString(d);
    texte.text5 = CString(e);
    return texte;
}

// Restores the numeric locale of the C library.
struct NumerischeLocale {
    // A null name only asks for the current locale. The returned text may be overwritten by the
    // next setlocale call, so it is copied into a string before the new locale is set.
    explicit NumerischeLocale(char const* name) : vorher(std::setlocale(LC_NUMERIC, nullptr)) {
        // setlocale returns null and changes nothing if the machine lacks the locale; the test
        // reads this flag to decide whether it can go on.
        gesetzt = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumerischeLocale() { std::setlocale(LC_NUMERIC, vorher.c_str()); }
    std::string vorher;
    bool gesetzt = false;
};

// A dispatcher client that keeps what its latest call delivered. It unpacks the data pointer with
// TexteUebernehmen, the counterpart to the sending methods, so a test sees both records as a real
// receiver would.
struct Empfaenger : CCommandDispatcherClient {
    long Empfangen(unsigned long number, void const* data, wchar_t const* text, void const*) {
        nummer = long(number);
        // A missing text gets a visible mark, so that it cannot be confused with an empty command.
        befehl = text ? text : L"<null>";
        CFernbedienung::TexteUebernehmen(data, fuenf, sechs);
        return antwort;
    }
    // Stays -1 until a call arrives, and so shows that a client was not reached; a command sets it
    // to 0.
    long nummer = -1;
    std::wstring befehl;
    SFernbedienungTexte fuenf;
    SQuinterTexte sechs;
    // The handler's return value, chosen to differ from both 0 and the -1 reported without a
    // dispatcher.
    long antwort = 7;
};

}  // namespace

TEST(Fernbedienung, TextsByNumberAndTheLastNonEmpty) {
    SFernbedienungTexte const texte = Fuenf("a", "b", "c", "d", "e");
    EXPECT_EQ(texte.Text(0), L"a");
    EXPECT_EQ(texte.Text(1), L"a");
    EXPECT_EQ(texte.Text(2), L"b");
    EXPECT_EQ(texte.Text(5), L"e");
    EXPECT_TRUE(texte.Text(6).IsEmpty());
    EXPECT_TRUE(texte.Text(-1).IsEmpty());
    EXPECT_EQ(&texte.Text(6), &texte.Text(-1)) << "one shared empty text";

    // Anzahl is the number of the last text that is not empty, not how many are filled: "x", "",
    // "", "x", "" gives 4, although only two have content.
    struct {
        char const* t[5];
        int anzahl;
    } const faelle[] = {
        {{"", "", "", "", ""}, 0},   {{"x", "", "", "", ""}, 1}, {{"", "x", "", "", ""}, 2},
        {{"x", "", "", "x", ""}, 4}, {{"", "", "x", "", ""}, 3}, {{"x", "x", "x", "x", "x"}, 5},
        {{"", "", "", "", "x"}, 5},
    };
    for (auto const& f : faelle)
        EXPECT_EQ(Fuenf(f.t[0], f.t[1], f.t[2], f.t[3], f.t[4]).Anzahl(), f.anzahl)
            << f.t[0] << "|" << f.t[1] << "|" << f.t[2] << "|" << f.t[3] << "|" << f.t[4];
}

TEST(Fernbedienung, NumbersFromTextsAndFractionsWhateverTheLocale) {
    SFernbedienungTexte const zahlen = Fuenf("1", "22", "-3", "44x", "");
    EXPECT_EQ(zahlen.TextAlsZahl(1), 1);
    EXPECT_EQ(zahlen.TextAlsZahl(3), -3);
    EXPECT_EQ(zahlen.TextAlsZahl(4), 44) << "a text starting with a number";
    EXPECT_EQ(zahlen.Text4AlsZahl(), 44);
    EXPECT_EQ(zahlen.Text5AlsZahl(), 0);
    // Here 0 is not another name for the first text, as it is in Text(0); that would give 1.
    // Numbers outside 1 to 5 yield 0.
    EXPECT_EQ(zahlen.TextAlsZahl(0), 0);
    EXPECT_EQ(Fuenf("5", "5", "5", "5", "5").TextAlsZahl(6), 0);
    EXPECT_EQ(Fuenf("abc", "", "", "", "").TextAlsZahl(1), 0);

    // With this locale the C library reads a comma as the decimal sign. The conversions must still
    // want a point, so "1.5" gives 1.5 and "1,5" stops at 1.
    NumerischeLocale deutsch("de_DE.UTF-8");
    // Skipping leaves the test here, so without the German locale the checks on the record of six
    // below do not run either.
    if (!deutsch.gesetzt)
        GTEST_SKIP() << "no German locale on this machine";
    SFernbedienungTexte const brueche = Fuenf("1.5", "1,5", " -0.25", "x", "");
    EXPECT_FLOAT_EQ(brueche.TextAlsFloat(1), 1.5f);
    EXPECT_FLOAT_EQ(brueche.TextAlsFloat(2), 1.0f) << "the comma ends the number";
    EXPECT_FLOAT_EQ(brueche.TextAlsFloat(3), -0.25f);
    EXPECT_FLOAT_EQ(brueche.TextAlsFloat(4), 0.0f);
    EXPECT_FLOAT_EQ(brueche.TextAlsFloat(6), 0.0f);

    // Text counts from 0 in this record but the number methods count from 1: Text(5) and
    // TextAlsZahl(6) both read "6.75", the latter as 6.
    SQuinterTexte sechs(L"1", L"2.5", L"3", L"4", L"5", L"6.75");
    EXPECT_EQ(sechs.Text(0), L"1");
    EXPECT_EQ(sechs.Text(5), L"6.75");
    EXPECT_TRUE(sechs.Text(6).IsEmpty());
    EXPECT_EQ(sechs.TextAlsZahl(6), 6);
    EXPECT_EQ(sechs.TextAlsZahl(0), 0);
    EXPECT_EQ(sechs.TextAlsZahl(7), 0);
    EXPECT_DOUBLE_EQ(sechs.TextAlsFloat(2), 2.5);
    EXPECT_DOUBLE_EQ(sechs.TextAlsFloat(6), 6.75);
}

TEST(Fernbedienung, SendingAnnouncingAndTakingOver) {
    long ergebnis = 0;
    // Without a dispatcher the result becomes -1 instead of keeping its old value. The
    // announcement after it has no result, so it only has to return.
    CFernbedienung::Fernbedienen(nullptr, L"ArchivPresent:ShowDialog", SFernbedienungTexte(), SQuinterTexte(),
                                 &ergebnis);
    EXPECT_EQ(ergebnis, -1);
    CFernbedienung::TutEtwasMelden(nullptr, L"x", nullptr, nullptr);

    CCommandDispatcher dispatcher;
    Empfaenger befehle;
    Empfaenger ansagen;
    // One client for each of the two dispatcher numbers, so that a message sent on the wrong one
    // shows up in the wrong receiver.
    dispatcher.AddClient(pellion::kFernbedienen, &befehle, AsCommandHandler(&Empfaenger::Empfangen), L"t", nullptr);
    dispatcher.AddClient(pellion::kTutEtwas, &ansagen, AsCommandHandler(&Empfaenger::Empfangen), L"t", nullptr);
    CFernbedienung::Fernbedienen(&dispatcher, L"GraphMod:OnOK", Fuenf("a", "", "", "4", ""),
                                 SQuinterTexte(L"m", L"c", L"l", L"i", L"p", L"s"), &ergebnis);
    // The 7 is the answer of the receiver, passed back through the dispatcher to the sender.
    EXPECT_EQ(ergebnis, 7);
    EXPECT_EQ(befehle.nummer, 0);
    EXPECT_EQ(befehle.befehl, L"GraphMod:OnOK");
    EXPECT_EQ(befehle.fuenf.text1, L"a");
    EXPECT_EQ(befehle.fuenf.text4, L"4");
    EXPECT_EQ(befehle.sechs.sensor, L"s");
    EXPECT_EQ(ansagen.nummer, -1) << "sending announces nothing";

    SFernbedienungTexte const pfad = Fuenf("/a/b.mzq", "", "", "", "");
    CFernbedienung::TutEtwasMelden(&dispatcher, L"Archive:LoadArchive", &pfad, nullptr);
    EXPECT_EQ(ansagen.befehl, L"Archive:LoadArchive");
    EXPECT_EQ(ansagen.fuenf.text1, L"/a/b.mzq");
    // Only the record of five was sent; the null one arrives as empty texts.
    EXPECT_TRUE(ansagen.sechs.mode.IsEmpty());

    // A null data pointer or a null record: empty texts, whatever the records held before.
    SFernbedienungTexte fuenf = Fuenf("x", "x", "x", "x", "x");
    SQuinterTexte sechs(L"x", L"x", L"x", L"x", L"x", L"x");
    CFernbedienung::TexteUebernehmen(nullptr, fuenf, sechs);
    EXPECT_EQ(fuenf.Anzahl(), 0);
    EXPECT_TRUE(sechs.parameter.IsEmpty());
    CFernbedienung::TutEtwasMelden(&dispatcher, L"Leer", nullptr, nullptr);
    EXPECT_EQ(ansagen.fuenf.Anzahl(), 0);
}

TEST(Fernbedienung, AnnouncementsAreGermanForAGermanUser) {
    struct {
        char const* messages;
        char const* lang;
        bool deutsch;
    } const faelle[] = {{"de_DE.UTF-8", "de_DE.UTF-8", true},
                        {"en_US.UTF-8", "de_DE.UTF-8", false},
                        {nullptr, "de_AT", true},
                        {nullptr, "fr_FR", false}};
    // LC_ALL takes precedence over LC_MESSAGES, and that over LANG, so a value set on the machine
    // would decide all cases alike.
    platform::testing::ScopedEnv all("LC_ALL", nullptr);
    for (auto const& f : faelle) {
        // Both variables are set anew for each case and put back at the end of the round. In the
        // second case the English LC_MESSAGES has to win over the German LANG.
        platform::testing::ScopedEnv messages("LC_MESSAGES", f.messages);
        platform::testing::ScopedEnv lang("LANG", f.lang);
        EXPECT_EQ(pellion::AnsagenAufDeutsch(), f.deutsch) << (f.messages ? f.messages : "-") << " " << f.lang;
    }
}

TEST(NamedPointerListe, NamesAndPointers) {
    // Only the addresses of these variables matter; the list does not need their values.
    int a = 0, b = 0, c = 0;
    CNamedPointerListe liste;
    liste.Anfuegen(L"Seite", &a);
    liste.Anfuegen(L"seite", &b);
    liste.Anfuegen(L"Seite", &c);
    liste.Anfuegen(L"Andere", &a);
    EXPECT_EQ(liste.ZeigerZuName(L"Seite"), &a) << "the first of that name";
    EXPECT_EQ(liste.ZeigerZuName(L"seite"), &b) << "names compare case-sensitively";
    EXPECT_EQ(liste.ZeigerZuName(L"SEITE"), nullptr);
    EXPECT_EQ(liste.NameZuZeiger(&a), L"Seite");
    EXPECT_TRUE(liste.NameZuZeiger(&liste).IsEmpty());

    // &a is listed as "Seite" and as "Andere", and both entries become "Neu". The list then has
    // two entries "Neu", one "seite" with &b and one "Seite" with &c.
    EXPECT_TRUE(liste.Umbenennen(L"Neu", &a));
    EXPECT_EQ(liste.NameZuZeiger(&a), L"Neu");
    EXPECT_EQ(liste.ZeigerZuName(L"Andere"), nullptr) << "every entry with the pointer renamed";
    EXPECT_FALSE(liste.Umbenennen(L"x", &liste));
    EXPECT_TRUE(liste.ZeigerSetzen(L"Neu", &b));
    EXPECT_FALSE(liste.ZeigerSetzen(L"fehlt", &b));
    EXPECT_EQ(liste.GetCount(), 4);

    // Removes both entries "Neu", leaving &b and &c. Removing &b then leaves only "Seite" with &c,
    // which until now was hidden behind the first entry of that name.
    liste.EntfernenName(L"Neu");
    EXPECT_EQ(liste.GetCount(), 2) << "all duplicates of the name";
    liste.EntfernenZeiger(&b);
    EXPECT_EQ(liste.GetCount(), 1);
    EXPECT_EQ(liste.ZeigerZuName(L"Seite"), &c);
    liste.AlleLoeschen();
    EXPECT_TRUE(liste.IsEmpty());
}

namespace {

// The program's own table, with a number Pellion has and one it lacks.
constexpr char kProgrammTexte[] = "[de]\n10\tDas Programm zehn\n31999\tNur das Programm\n"
                                  "[en]\n10\tProgram ten\n31999\tOnly the program\n";
// Registered during static initialisation, so the table is there before the first test runs. The
// size leaves out the terminating zero of the literal.
platform::StringTableRegistration const g_programmTexte(L"PellionTests", kProgrammTexte, sizeof kProgrammTexte - 1);

}  // namespace

TEST(PellionTexte, OwnTableWinsAndMissingNumbersAreEmpty) {
    SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    CString programm;
    ASSERT_TRUE(platform::LoadStringResource(10, programm));
    EXPECT_EQ(programm, L"Das Programm zehn") << "the program's table is searched first";
    // Number 10 is in both tables. The general lookup above finds the program's text, while this
    // one must give the library's, with %1 still in place because nothing is inserted.
    EXPECT_EQ(PellionLoadString(10), L"Fehler beim \u00d6ffnen der Datei\n%1");
    EXPECT_EQ(PellionFormatString(10, L"a.mzq"), L"Fehler beim \u00d6ffnen der Datei\na.mzq");
    EXPECT_TRUE(PellionLoadString(31999).IsEmpty()) << "only the library's own table";
    EXPECT_TRUE(PellionFormatString(31999, L"x").IsEmpty());
    EXPECT_TRUE(PellionFormatString2(31999, L"x", L"y").IsEmpty());
    EXPECT_EQ(PellionFormatString(12, L"x"), L"Daten lesen...") << "no %1: unchanged";
    // Starts with old content to show that the target is replaced, and emptied when the number is
    // missing, rather than kept or extended.
    CString ziel = L"alt";
    PellionFormatString2Into(ziel, 293, L"b.mzq", L"10");
    EXPECT_EQ(ziel, L"Archive einlesen:\nb.mzq\nnicht eingelesen, da diese Datei kleiner als 10 kB ist\n"
                    L"(siehe Filter-Einstellung im Dialog).");
    PellionFormatStringInto(ziel, 31999, L"x");
    EXPECT_TRUE(ziel.IsEmpty());

    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    EXPECT_EQ(PellionLoadString(120), L"Load archive(s)");
    // The language belongs to the thread and outlives the test, so neither German nor English may
    // stay set for the tests that follow.
    SetThreadUILanguage(0x0400);
}
