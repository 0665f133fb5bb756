/*
 * Packs two text records into a pair of pointers and sends them through the command dispatcher,
 * and unpacks such a pair on the receiving side. The pair is a local of the sending method, so a
 * receiver has to copy the texts it wants to keep; TexteUebernehmen does that. Numbers travel as
 * text, and the readers of both records share two helpers that answer 0 when no number can be
 * read.
 */
#include "archive-presentation/Fernbedienung.h"

#include "module-framework/CommandDispatcher.h"

#include "platform/core/UiLanguage.h"

#include <clocale>
#include <cwchar>

#include <locale.h>
#include <wchar.h>

namespace pellion {

wchar_t const* const kFernbedienen = L"Pr\u00e4sentationFernbedienen";
wchar_t const* const kTutEtwas = L"Pr\u00e4sentationTutEtwas";

// PRIMARYLANGID drops the sublanguage, so Austrian or Swiss German counts as well.
bool AnsagenAufDeutsch() { return PRIMARYLANGID(GetUserDefaultLangID()) == 0x07; }

}  // namespace pellion

namespace {

// Static, so that the reference outlives the call; the Text methods return it for numbers out of
// range.
CString const& Leer() {
    static CString const leer;
    return leer;
}

int AlsZahl(CString const& text) {
    int value = 0;
    // Trailing characters are ignored: "12 dB" gives 12, while "dB" or an empty text gives 0.
    return std::swscanf(text.GetString(), L"%d", &value) == 1 ? value : 0;
}

// "%f" in the "C" locale, whatever the process's numeric locale is.
double AlsFloat(CString const& text) {
    static locale_t const c = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    wchar_t* end = nullptr;
    double const value = wcstod_l(text.GetString(), &end, c);
    // No character consumed means no number. With the "C" locale "1.5" gives 1.5, but "1,5" ends
    // at the comma and gives 1.
    return end == text.GetString() ? 0.0 : value;
}

}  // namespace

// Non-const objects pick this overload even for reading, so there Text(9) is text 5 and not the
// empty text.
CString& SFernbedienungTexte::Text(int i) {
    switch (i) {
    case 2: return text2;
    case 3: return text3;
    case 4: return text4;
    default: return i >= 5 ? text5 : text1;
    }
}

CString const& SFernbedienungTexte::Text(int i) const {
    switch (i) {
    case 0:
    case 1: return text1;
    case 2: return text2;
    case 3: return text3;
    case 4: return text4;
    case 5: return text5;
    default: return Leer();
    }
}

int SFernbedienungTexte::Anzahl() const {
    // Counts down, so gaps are included: with only texts 1 and 4 filled the result is 4.
    for (int i = 5; i >= 1; --i)
        if (!Text(i).IsEmpty())
            return i;
    return 0;
}

// The range test comes first because Text(0) would give text 1.
int SFernbedienungTexte::TextAlsZahl(int i) const { return i >= 1 && i <= 5 ? AlsZahl(Text(i)) : 0; }

float SFernbedienungTexte::TextAlsFloat(int i) const {
    return i >= 1 && i <= 5 ? static_cast<float>(AlsFloat(Text(i))) : 0.0f;
}

CString const* SQuinterTexte::Nummer(int i) const {
    CString const* const texte[] = {&mode, &channel, &location, &instrument, &parameter, &sensor};
    return i >= 1 && i <= 6 ? texte[i - 1] : nullptr;
}

CString const& SQuinterTexte::Text(int i) const {
    // Counts from 0, while the number readers count from 1: Text(3) is the instrument,
    // TextAlsZahl(3) reads the location.
    CString const* text = Nummer(i + 1);
    return text ? *text : Leer();
}

int SQuinterTexte::TextAlsZahl(int i) const {
    CString const* text = Nummer(i);
    return text ? AlsZahl(*text) : 0;
}

double SQuinterTexte::TextAlsFloat(int i) const {
    CString const* text = Nummer(i);
    return text ? AlsFloat(*text) : 0.0;
}

long CFernbedienung::Senden(CCommandDispatcher const* dispatcher, wchar_t const* command,
                            SFernbedienungTexte const& fuenf, SQuinterTexte const& sechs) {
    if (dispatcher == nullptr)
        return -1;
    SFernbedienungPaar const paar{&sechs, &fuenf};
    return dispatcher->ProcessCommand(pellion::kFernbedienen, 0, &paar, command);
}

void CFernbedienung::Fernbedienen(CCommandDispatcher* dispatcher, wchar_t const* command, SFernbedienungTexte fuenf,
                                  SQuinterTexte sechs, long* result) {
    // Without a dispatcher the caller still gets an answer, -1.
    long const answer = Senden(dispatcher, command, fuenf, sechs);
    if (result != nullptr)
        *result = answer;
}

void CFernbedienung::TutEtwasMelden(CCommandDispatcher* dispatcher, CString const& command,
                                    SFernbedienungTexte const* fuenf, SQuinterTexte const* sechs) {
    if (dispatcher == nullptr)
        return;
    // Null records are passed on as they are.
    SFernbedienungPaar const paar{sechs, fuenf};
    dispatcher->ProcessCommand(pellion::kTutEtwas, 0, &paar, command.GetString());
}

void CFernbedienung::TexteUebernehmen(void const* data, SFernbedienungTexte& fuenf, SQuinterTexte& sechs) {
    // Emptied first, so nothing from an earlier command remains when a record is absent.
    fuenf = SFernbedienungTexte();
    sechs = SQuinterTexte();
    if (data == nullptr)
        return;
    auto const* paar = static_cast<SFernbedienungPaar const*>(data);
    if (paar->fuenf != nullptr)
        fuenf = *paar->fuenf;
    if (paar->sechs != nullptr)
        sechs = *paar->sechs;
}
