/*
 * Runs Python test-data scripts as child processes and turns their printed lines into values that
 * tests can compare; it also writes texts as JSON strings and sets the process's default resource
 * language at start-up. Script paths are built from the test-data folder and quoted for the shell.
 * Output arrives as one string and is then split into lines, and for the sea reader into
 * tab-separated fields. An exit code other than 0 is recorded as a test failure with the output,
 * but what was printed is still parsed.
 */
#include "PellionTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace pelliontest {

namespace {

// The process's default texts are the English ones, whatever language the environment (set by
// some tests) names when a thread first asks for it.
struct Englisch {
    Englisch() { platform::SetDefaultResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT)); }
} g_englisch;

}  // namespace

// The variable is read at each call. Without it the folder is relative, so the result depends on
// the working directory.
std::string TestDaten(char const* datei) {
    char const* ordner = std::getenv("SONVARA_TESTDATA");
    return std::string(ordner != nullptr ? ordner : "testdata") + "/" + datei;
}

namespace {

// "53.61.9" as the text of its code points, in UTF-8.
std::string AusCodepunkten(std::string const& feld) {
    std::wstring text;
    std::istringstream in(feld);
    std::string punkt;
    // Each part is hexadecimal: "53.61.9" gives 0x53, 0x61 and 9, which is "Sa" and a tab. An
    // empty field gives an empty text.
    while (std::getline(in, punkt, '.'))
        text.push_back(static_cast<wchar_t>(std::stoul(punkt, nullptr, 16)));
    return platform::ToUtf8(CString(text.c_str()));
}

}  // namespace

Eintraege SeeLesen(CString const& pfad, bool codepoints) {
    std::string ausgabe;
    int const code = platform::testing::RunCommand(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(TestDaten("read_sea.py")) +
            (codepoints ? " --codepoints " : " ") + platform::testing::ShellQuoted(platform::ToUtf8(pfad)),
        ausgabe);
    EXPECT_EQ(code, 0) << ausgabe;
    Eintraege eintraege;
    std::istringstream in(ausgabe);
    std::string zeile;
    while (std::getline(in, zeile)) {
        std::vector<std::string> felder;
        std::string feld;
        std::istringstream z(zeile);
        while (std::getline(z, feld, '\t'))
            felder.push_back(feld);
        // getline reports no empty field after a final tab: "n\ta\t" yields "n" and "a" only, so
        // the empty last value is added here.
        if (!zeile.empty() && zeile.back() == '\t')
            felder.emplace_back();
        std::string const name = felder.front();
        felder.erase(felder.begin());
        // Only the values come as code points; the name was taken off before.
        if (codepoints)
            for (std::string& feld : felder)
                feld = AusCodepunkten(feld);
        // A repeated name replaces the earlier entry.
        eintraege[name] = felder;
    }
    return eintraege;
}

Eintraege MitPraefix(Eintraege const& alle, std::string const& praefix) {
    Eintraege auswahl;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // an empty prefix selects everything.
    for (auto const& [name, werte] : alle)
        if (name.rfind(praefix, 0) == 0)
            auswahl[name] = werte;
    return auswahl;
}

std::string JsonText(CString const& text) {
    std::string aus = "\"";
    char puffer[16];
    for (int i = 0; i < text.GetLength(); ++i) {
        unsigned const c = static_cast<unsigned>(text[i]);
        if (c > 0xffff) {
            // Beyond the basic plane: a surrogate pair, as JSON writes it.
            unsigned const v = c - 0x10000;
            // U+1F600 gives v = 0xf600, so the pair is d83d and de00. The twelve characters and
            // the end mark fit the buffer.
            std::snprintf(puffer, sizeof puffer, "\\u%04x\\u%04x", 0xd800 + (v >> 10), 0xdc00 + (v & 0x3ff));
            aus += puffer;
        } else if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            std::snprintf(puffer, sizeof puffer, "\\u%04x", c);
            aus += puffer;
        } else {
            aus += static_cast<char>(c);
        }
    }
    return aus + "\"";
}

std::vector<std::string> PythonZeilen(char const* skript, std::vector<std::string> const& argumente) {
    std::string befehl = "/usr/bin/python3 " + platform::testing::ShellQuoted(TestDaten(skript));
    for (std::string const& argument : argumente)
        befehl += " " + platform::testing::ShellQuoted(argument);
    std::string ausgabe;
    int const code = platform::testing::RunCommand(befehl, ausgabe);
    EXPECT_EQ(code, 0) << ausgabe;
    std::vector<std::string> zeilen;
    std::istringstream strom(ausgabe);
    for (std::string zeile; std::getline(strom, zeile);)
        zeilen.push_back(zeile);
    return zeilen;
}

}  // namespace pelliontest
