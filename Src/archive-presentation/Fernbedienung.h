#pragma once
// Remote control of the presentation by report macros: the two argument records of a command,
// sending a command ("PräsentationFernbedienen") and announcing a user action that a macro can
// repeat ("PräsentationTutEtwas"). The data pointer of both commands points to a pair of record
// pointers, the six-text record first; either, and the data pointer itself, may be null.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

class CCommandDispatcher;

namespace pellion {
// The names of the two dispatcher commands.
PELLION_EXPORT extern wchar_t const* const kFernbedienen;
PELLION_EXPORT extern wchar_t const* const kTutEtwas;
// True when announcements take their German names: the primary language of the user's default
// language is German (0x07).
PELLION_EXPORT bool AnsagenAufDeutsch();
}  // namespace pellion

// Five texts: names in texts 1 and 2, numbers mostly in texts 4 and 5.
struct PELLION_EXPORT SFernbedienungTexte {
    CString text1, text2, text3, text4, text5;

    // 0 or 1 give text 1, 2 to 5 that text, anything else an empty text.
    CString const& Text(int i) const;
    // Text i to write: 1 or less gives text 1, 5 or more text 5.
    CString& Text(int i);
    void Leeren() { text1.Empty(), text2.Empty(), text3.Empty(), text4.Empty(), text5.Empty(); }
    bool operator==(SFernbedienungTexte const& andere) const {
        return text1 == andere.text1 && text2 == andere.text2 && text3 == andere.text3 && text4 == andere.text4 &&
               text5 == andere.text5;
    }
    // The number of the last non-empty text; 0 when all are empty.
    int Anzahl() const;
    // Text i (1 to 5) read as "%d"; 0 for another i or a text that does not start with a number.
    int TextAlsZahl(int i) const;
    int Text4AlsZahl() const { return TextAlsZahl(4); }
    int Text5AlsZahl() const { return TextAlsZahl(5); }
    // Text i (1 to 5) read as "%f" with a decimal point whatever the locale; 0 otherwise.
    float TextAlsFloat(int i) const;
};

// Six further texts: the texts of a key in the order mode, channel, location, instrument,
// parameter, sensor, or further values, mostly numbers (the bounds and step of a scaling).
struct PELLION_EXPORT SQuinterTexte {
    SQuinterTexte() = default;
    SQuinterTexte(CString const& mode, CString const& channel, CString const& location, CString const& instrument,
                  CString const& parameter, CString const& sensor = CString())
        : mode(mode), channel(channel), location(location), instrument(instrument), parameter(parameter),
          sensor(sensor) {}

    CString mode, channel, location, instrument, parameter, sensor;

    // 0 to 5 give text i+1, anything else an empty text.
    CString const& Text(int i) const;
    // Text i (1 to 6), as for the five texts.
    int TextAlsZahl(int i) const;
    double TextAlsFloat(int i) const;

private:
    CString const* Nummer(int i) const;
};

// What the data pointer of both commands points to.
struct SFernbedienungPaar {
    SQuinterTexte const* sechs;
    SFernbedienungTexte const* fuenf;
};

class PELLION_EXPORT CFernbedienung {
public:
    virtual ~CFernbedienung() = default;

    // Sends "PräsentationFernbedienen" with number 0 and the two records; the dispatcher's
    // answer (the or-ed answers of the receivers), -1 without a dispatcher (then nothing is sent).
    static long Senden(CCommandDispatcher const* dispatcher, wchar_t const* command, SFernbedienungTexte const& fuenf,
                       SQuinterTexte const& sechs);

    // As Senden; *result is the answer.
    static void Fernbedienen(CCommandDispatcher* dispatcher, wchar_t const* command, SFernbedienungTexte fuenf,
                             SQuinterTexte sechs, long* result);
    // With a dispatcher, sends "PräsentationTutEtwas" with number 0 and the two record pointers.
    static void TutEtwasMelden(CCommandDispatcher* dispatcher, CString const& command, SFernbedienungTexte const* fuenf,
                               SQuinterTexte const* sechs);
    // Copies the records a received command's data pointer names; what is missing gives empty
    // texts.
    static void TexteUebernehmen(void const* data, SFernbedienungTexte& fuenf, SQuinterTexte& sechs);
};
