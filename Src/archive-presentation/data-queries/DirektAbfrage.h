#pragma once
// Direct queries of the production result database: a new set of measurement idents formed from
// a free condition over MainData, from a list of serial numbers or from a list of defect codes.
//
// Safety: list entries reach the server only as bound values. The free condition is the
// feature's own SQL: it must stay one condition (no ';', no comment, balanced quotes and
// parentheses), runs alone as "SELECT [PkIdent] FROM [MainData] WHERE (...)" with a statement
// timeout and read-only (PostgreSQL: a read-only transaction; SQLite: PRAGMA query_only), and
// only the idents it answers that are MainData rows (and, when restricted, rows of the current
// result) are inserted, as bound values, in one transaction of their own.
//
// Failures throw CDatabaseAccessorException; the target set is then left as it was.
// Main thread only.

#include "archive-presentation/PellionExport.h"

#include "production-database/DatabaseAccessor.h"

#include "platform/core/CString.h"

#include <cstddef>
#include <string>
#include <vector>

class CMainDataTable;
class CResourceSea;
class CTemporaryTable;

// A text of at most kGroesse characters: appending stops at the end and marks it full.
class PELLION_EXPORT CBegrenzterText {
public:
    static constexpr size_t kGroesse = 8191;
    // Appends what fits; false when something did not.
    bool Anhaengen(const std::wstring& text);
    bool Uebergelaufen() const { return m_uebergelaufen; }
    const std::wstring& Text() const { return m_text; }

private:
    std::wstring m_text;
    bool m_uebergelaufen = false;
};

namespace direkt_abfrage {

enum class Liste {
    Seriennummern,
    Fehlercodes
};

// The entries of a list between its delimiters (serials: comma, semicolon, tab, CR, LF; defect
// codes also a blank); runs of delimiters give no empty entry; entries are kept exactly.
PELLION_EXPORT std::vector<std::wstring> Eintraege(const std::wstring& liste, Liste art);

// The list's condition as its form writes it (serials: "WHERE [Serial] IN ('a','b')"; defect
// codes: a join with one "[ErrorCodes].[PkInternCode] = 'c'" term per code, joined by " OR ")
// in a bounded text; false when it reaches kGroesse characters (the list is too long).
PELLION_EXPORT bool PasstInSchranke(const std::vector<std::wstring>& eintraege, Liste art);

// Each entry as a decimal 32-bit integer (an optional sign, digits); false with the first entry
// that is none in `falsch`.
PELLION_EXPORT bool Fehlercodes(const std::vector<std::wstring>& eintraege, std::vector<long>& codes,
                                std::wstring& falsch);

// The special query's settings under the dialog's window title (the caption of the current
// language): title + "_Mode" and title + "_SQL" (line feeds stored as euro signs). Reading leaves
// values whose entries are missing.
PELLION_EXPORT void EinstellungenLesen(CResourceSea& sea, const CString& titel, int& modus, CString& bedingung);
PELLION_EXPORT void EinstellungenSchreiben(CResourceSea& sea, const CString& titel, int modus,
                                           const CString& bedingung);
PELLION_EXPORT CString ZuGespeichert(const CString& bedingung);
PELLION_EXPORT CString AusGespeichert(const CString& gespeichert);

// Seconds a free condition may run.
constexpr long kZeitlimitSekunden = 30;

// "SELECT [PkIdent] FROM [MainData] WHERE (" and ")".
PELLION_EXPORT CString Kopf(const CMainDataTable& hauptDaten);
PELLION_EXPORT CString Schwanz();

// Runs the condition read-only and answers its idents (sorted, distinct); a refused condition
// or a failure throws.
PELLION_EXPORT std::vector<long> BedingungLesen(const CMainDataTable& hauptDaten, const CString& bedingung,
                                                long zeitlimitSekunden = kZeitlimitSekunden);

// Empties `ziel` and fills it with the measurements the condition selects (in the current
// result only when `einschraenkung` is given), in one transaction; the rows inserted.
PELLION_EXPORT long BedingungEinfuegen(const CMainDataTable& hauptDaten, CTemporaryTable& ziel,
                                       const CString& bedingung, const CTemporaryTable* einschraenkung,
                                       long zeitlimitSekunden = kZeitlimitSekunden);

// The names the insert statements are written with.
struct PELLION_EXPORT CTabellenNamen {
    CString hauptDaten = L"MainData";
    CString ziel, zielSpalte;
    // Empty: no restriction to a current result.
    CString aktuell, aktuellSpalte;
};
PELLION_EXPORT CTabellenNamen NamenVon(const CMainDataTable& hauptDaten, const CTemporaryTable& ziel,
                                       const CTemporaryTable* aktuell);

// One statement with its bound values.
struct PELLION_EXPORT CAnweisung {
    CString text;
    CSqlValues werte;
};
// The inserts of the distinct idents, serials or codes, in parts of kWerteJeAnweisung values;
// the texts hold placeholders only.
constexpr size_t kWerteJeAnweisung = 500;
PELLION_EXPORT std::vector<CAnweisung> IdentAnweisungen(const CTabellenNamen& namen, const std::vector<long>& idents);
PELLION_EXPORT std::vector<CAnweisung> SeriennummernAnweisungen(const CTabellenNamen& namen,
                                                                const std::vector<std::wstring>& seriennummern);
PELLION_EXPORT std::vector<CAnweisung> FehlercodeAnweisungen(const CTabellenNamen& namen,
                                                             const std::vector<long>& codes);

// Empties `ziel` and fills it with the measurements of `aktuell` whose serial is one of the
// entries, or which have one of the defect codes (listed in ErrorCodes), in one transaction;
// the rows inserted.
PELLION_EXPORT long SeriennummernEinfuegen(const CMainDataTable& hauptDaten, CTemporaryTable& ziel,
                                           const std::vector<std::wstring>& seriennummern,
                                           const CTemporaryTable& aktuell);
PELLION_EXPORT long FehlercodesEinfuegen(const CMainDataTable& hauptDaten, CTemporaryTable& ziel,
                                         const std::vector<long>& codes, const CTemporaryTable& aktuell);

// Tests: called when the reading of a condition's idents has fetched its last row, before the
// time-limit watcher is stopped (nullptr: none).
PELLION_EXPORT void NachDerLetztenZeile(void (*hook)());

}  // namespace direkt_abfrage
