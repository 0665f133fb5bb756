#include "archive-presentation/data-queries/DirektAbfrage.h"

#include "databases/ResultDbQueryInfo.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"
#include "production-database/TransactionScope.h"

#include "Bellcove/ResourceSea.h"

#include "Bellcove/PrWin.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <set>

bool CBegrenzterText::Anhaengen(const std::wstring& text) {
    const size_t frei = kGroesse - m_text.size();
    if (text.size() > frei) {
        m_text.append(text, 0, frei);
        m_uebergelaufen = true;
        return false;
    }
    m_text += text;
    return true;
}

namespace direkt_abfrage {
namespace {

constexpr wchar_t kEuro = L'\u20ac';

bool IstTrenner(wchar_t c, Liste art) {
    switch (c) {
    case L',':
    case L';':
    case L'\t':
    case L'\r':
    case L'\n': return true;
    case L' ': return art == Liste::Fehlercodes;
    default: return false;
    }
}

CString Platzhalter(size_t anzahl) {
    std::wstring text;
    text.reserve(anzahl * 2);
    for (size_t i = 0; i < anzahl; ++i)
        text += i == 0 ? L"?" : L",?";
    return CString(text.c_str());
}

CString Eingeschraenkt(const CTabellenNamen& namen) {
    if (namen.aktuell.IsEmpty())
        return CString();
    return L" AND [MainData].[PkIdent] IN (SELECT [" + namen.aktuellSpalte + L"] FROM [" + namen.aktuell + L"])";
}

CString EinfuegeKopf(const CTabellenNamen& namen) {
    return L"INSERT INTO [" + namen.ziel + L"] ([" + namen.zielSpalte + L"]) SELECT [PkIdent] FROM [" +
           namen.hauptDaten + L"] WHERE ";
}

std::vector<CAnweisung> InTeilen(const CString& vorPlatzhaltern, const CString& nachPlatzhaltern,
                                 const CSqlValues& werte) {
    std::vector<CAnweisung> anweisungen;
    for (size_t ab = 0; ab < werte.size(); ab += kWerteJeAnweisung) {
        const size_t anzahl = std::min(kWerteJeAnweisung, werte.size() - ab);
        anweisungen.push_back({vorPlatzhaltern + Platzhalter(anzahl) + nachPlatzhaltern,
                               CSqlValues(werte.begin() + static_cast<std::ptrdiff_t>(ab),
                                          werte.begin() + static_cast<std::ptrdiff_t>(ab + anzahl))});
    }
    return anweisungen;
}

// Empties the target and runs the statements, in one transaction.
long Ausfuehren(const CMainDataTable& hauptDaten, CTemporaryTable& ziel, const std::vector<CAnweisung>& anweisungen) {
    CTransactionScope transaktion(hauptDaten);
    ziel.ClearTable(CString());
    long eingefuegt = 0;
    for (const CAnweisung& anweisung : anweisungen)
        eingefuegt += hauptDaten.ExecuteSqlCommand(anweisung.text, anweisung.werte);
    transaktion.Commit();
    return eingefuegt;
}

// SQLite: the connection refuses every write while it lives.
class NurLesen {
public:
    explicit NurLesen(platform::db::Connection& verbindung) : m_verbindung(verbindung) {}
    ~NurLesen() {
        if (m_an)
            m_verbindung.Execute(L"PRAGMA query_only = 0");
    }
    NurLesen(const NurLesen&) = delete;
    NurLesen& operator=(const NurLesen&) = delete;
    bool Einschalten() { return m_an = m_verbindung.Execute(L"PRAGMA query_only = 1"); }

private:
    platform::db::Connection& m_verbindung;
    bool m_an = false;
};

// Stops the statement when it runs longer than the limit (for a driver without a time-out of
// its own).
class Wachhund {
public:
    Wachhund(platform::db::Statement& anweisung, long sekunden)
        : m_faden([this, &anweisung, sekunden] {
              std::unique_lock<std::mutex> sperre(m_sperre);
              if (!m_fertigSignal.wait_for(sperre, std::chrono::seconds(sekunden), [this] { return m_fertig; })) {
                  m_abgebrochen = true;
                  anweisung.Cancel();
              }
          }) {}
    ~Wachhund() { Beenden(); }
    Wachhund(const Wachhund&) = delete;
    Wachhund& operator=(const Wachhund&) = delete;
    // True when it stopped the statement.
    bool Beenden() {
        {
            std::lock_guard<std::mutex> sperre(m_sperre);
            m_fertig = true;
        }
        m_fertigSignal.notify_all();
        if (m_faden.joinable())
            m_faden.join();
        return m_abgebrochen;
    }

private:
    std::mutex m_sperre;
    std::condition_variable m_fertigSignal;
    bool m_fertig = false;
    bool m_abgebrochen = false;
    std::thread m_faden;
};

void (*g_nachDerLetztenZeile)() = nullptr;

bool IdentsLesen(platform::db::Connection& verbindung, const std::wstring& bracketed, std::vector<long>& idents,
                 long zeitlimitSekunden, bool& abgebrochen) {
    std::wstring sql;
    if (!verbindung.Dialect().Translate(bracketed, sql)) {
        platform::db::SetLastError(L"Pellion", L"A name in the query cannot be quoted, or a bracket is unbalanced.");
        return false;
    }
    platform::db::Statement zeilen;
    if (!zeilen.Prepare(verbindung, sql))
        return false;
    Wachhund wachhund(zeilen, zeitlimitSekunden);
    bool gelesen = zeilen.Execute();
    bool ganz = false;
    while (gelesen) {
        const platform::db::FetchResult r = zeilen.Fetch();
        if (r == platform::db::FetchResult::End) {
            ganz = true;
            if (g_nachDerLetztenZeile != nullptr)
                g_nachDerLetztenZeile();
            break;
        }
        if (r == platform::db::FetchResult::Error) {
            gelesen = false;
            break;
        }
        int32_t ident = 0;
        if (zeilen.Cell(0).ToInt32(ident))
            idents.push_back(ident);
    }
    // Read to its end, the result is whole, even when the watcher stopped the finished statement
    // at the same moment.
    abgebrochen = wachhund.Beenden() && !ganz;
    return gelesen && ganz;
}

}  // namespace

void NachDerLetztenZeile(void (*hook)()) { g_nachDerLetztenZeile = hook; }

std::vector<std::wstring> Eintraege(const std::wstring& liste, Liste art) {
    std::vector<std::wstring> eintraege;
    size_t anfang = 0;
    for (size_t i = 0; i <= liste.size(); ++i) {
        if (i < liste.size() && !IstTrenner(liste[i], art))
            continue;
        if (i > anfang)
            eintraege.emplace_back(liste, anfang, i - anfang);
        anfang = i + 1;
    }
    return eintraege;
}

bool PasstInSchranke(const std::vector<std::wstring>& eintraege, Liste art) {
    const bool codes = art == Liste::Fehlercodes;
    CBegrenzterText text;
    text.Anhaengen(codes ? L"WHERE PkIdent IN (SELECT [PkIdent] FROM MainData INNER JOIN ([ErrorData] INNER JOIN "
                           L"[ErrorCodes] ON [FkInternCode] = [PkInternCode]) ON [PkIdent] = [FkIdent] WHERE "
                         : L"WHERE [Serial] IN (");
    for (size_t i = 0; i < eintraege.size() && !text.Uebergelaufen(); ++i) {
        if (i > 0)
            text.Anhaengen(codes ? L" OR " : L",");
        text.Anhaengen(codes ? L"[ErrorCodes].[PkInternCode] = '" : L"'");
        text.Anhaengen(eintraege[i]);
        text.Anhaengen(L"'");
    }
    text.Anhaengen(L")");
    return text.Text().size() < CBegrenzterText::kGroesse;
}

bool Fehlercodes(const std::vector<std::wstring>& eintraege, std::vector<long>& codes, std::wstring& falsch) {
    codes.clear();
    for (const std::wstring& eintrag : eintraege) {
        size_t at = eintrag.size() > 1 && (eintrag[0] == L'-' || eintrag[0] == L'+') ? 1 : 0;
        bool ziffern = at < eintrag.size();
        for (size_t i = at; i < eintrag.size(); ++i)
            ziffern = ziffern && eintrag[i] >= L'0' && eintrag[i] <= L'9';
        long long wert = 0;
        if (ziffern) {
            errno = 0;
            wert = std::wcstoll(eintrag.c_str(), nullptr, 10);
            ziffern = errno == 0 && wert >= INT32_MIN && wert <= INT32_MAX;
        }
        if (!ziffern) {
            falsch = eintrag;
            codes.clear();
            return false;
        }
        codes.push_back(static_cast<long>(wert));
    }
    return true;
}

CString ZuGespeichert(const CString& bedingung) {
    CString text = bedingung;
    text.Replace(L'\n', kEuro);
    return text;
}

CString AusGespeichert(const CString& gespeichert) {
    CString text = gespeichert;
    text.Replace(kEuro, L'\n');
    return text;
}

void EinstellungenLesen(CResourceSea& sea, const CString& titel, int& modus, CString& bedingung) {
    sea.LookupInt(lookup::readonly, (titel + L"_Mode").GetString(), modus);
    CString gespeichert;
    if (sea.LookupString(lookup::readonly, (titel + L"_SQL").GetString(), gespeichert) > 0 || !gespeichert.IsEmpty())
        bedingung = AusGespeichert(gespeichert);
}

void EinstellungenSchreiben(CResourceSea& sea, const CString& titel, int modus, const CString& bedingung) {
    sea.LookupInt(lookup::write, (titel + L"_Mode").GetString(), modus);
    CString gespeichert = ZuGespeichert(bedingung);
    sea.LookupString(lookup::write, (titel + L"_SQL").GetString(), gespeichert);
}

CString Kopf(const CMainDataTable& hauptDaten) {
    return L"SELECT [PkIdent] FROM [" + hauptDaten.TableName() + L"] WHERE (";
}

CString Schwanz() { return L")"; }

std::vector<long> BedingungLesen(const CMainDataTable& hauptDaten, const CString& bedingung, long zeitlimitSekunden) {
    CString grund;
    CString ohneRand = bedingung;
    ohneRand.Trim();
    if (ohneRand.IsEmpty())
        throw CDatabaseAccessorException(L"The query condition is empty.");
    if (!CResultDbQueryInfo::IsSingleCondition(bedingung, grund))
        throw CDatabaseAccessorException(grund);
    const CString sql = Kopf(hauptDaten) + bedingung + Schwanz();
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s\n", sql.GetString());
    const CString kontext = L"Couldn't run the query:\n" + sql;
    COpenConnection token = hauptDaten.GetOpenConnection();
    platform::db::Connection& verbindung = token.Connection();
    if (verbindung.InTransaction())
        throw CDatabaseAccessorException(L"A query condition does not run inside an open transaction.");
    std::vector<long> idents;
    if (verbindung.Kind() == platform::db::Backend::Postgres) {
        CTransactionScope transaktion(hauptDaten);
        // Read-only is checked, not assumed.
        platform::db::Statement zustand;
        if (!verbindung.Execute(L"SET TRANSACTION READ ONLY") ||
            !verbindung.Execute(L"SET LOCAL statement_timeout = " + std::to_wstring(zeitlimitSekunden * 1000)) ||
            !verbindung.Query(zustand, L"SHOW transaction_read_only") ||
            zustand.Fetch() != platform::db::FetchResult::Row)
            CDatabaseAccessor::RaiseAccessorError(kontext);
        if (zustand.Cell(0).ToText() != L"on")
            throw CDatabaseAccessorException(L"The query could not be made read-only; it did not run.");
        zustand.Close();
        bool abgebrochen = false;
        if (!IdentsLesen(verbindung, sql.GetString(), idents, zeitlimitSekunden + 1, abgebrochen))
            CDatabaseAccessor::RaiseAccessorError(kontext);
        // Left without a commit: whatever the condition did is rolled back.
    } else {
        NurLesen nurLesen(verbindung);
        bool abgebrochen = false;
        if (!nurLesen.Einschalten())
            CDatabaseAccessor::RaiseAccessorError(kontext);
        if (!IdentsLesen(verbindung, sql.GetString(), idents, zeitlimitSekunden, abgebrochen)) {
            if (abgebrochen) {
                platform::db::TakeLastError();
                CString text;
                text.Format(L"%s\n\nThe query was stopped after %ld s.", kontext.GetString(), zeitlimitSekunden);
                throw CDatabaseAccessorException(text, L"HYT00");
            }
            CDatabaseAccessor::RaiseAccessorError(kontext);
        }
    }
    std::sort(idents.begin(), idents.end());
    idents.erase(std::unique(idents.begin(), idents.end()), idents.end());
    return idents;
}

CTabellenNamen NamenVon(const CMainDataTable& hauptDaten, const CTemporaryTable& ziel, const CTemporaryTable* aktuell) {
    CTabellenNamen namen;
    namen.hauptDaten = hauptDaten.TableName();
    namen.ziel = ziel.TableName();
    namen.zielSpalte = ziel.m_ident.ColumnName();
    if (aktuell != nullptr) {
        namen.aktuell = aktuell->TableName();
        namen.aktuellSpalte = aktuell->m_ident.ColumnName();
    }
    return namen;
}

std::vector<CAnweisung> IdentAnweisungen(const CTabellenNamen& namen, const std::vector<long>& idents) {
    const std::set<long> verschieden(idents.begin(), idents.end());
    CSqlValues werte;
    for (long ident : verschieden)
        werte.emplace_back(static_cast<int64_t>(ident));
    return InTeilen(EinfuegeKopf(namen) + L"[PkIdent] IN (", L")" + Eingeschraenkt(namen), werte);
}

std::vector<CAnweisung> SeriennummernAnweisungen(const CTabellenNamen& namen,
                                                 const std::vector<std::wstring>& seriennummern) {
    const std::set<std::wstring> verschieden(seriennummern.begin(), seriennummern.end());
    CSqlValues werte;
    for (const std::wstring& serie : verschieden)
        werte.emplace_back(serie);
    return InTeilen(EinfuegeKopf(namen) + L"[Serial] IN (", L")" + Eingeschraenkt(namen), werte);
}

std::vector<CAnweisung> FehlercodeAnweisungen(const CTabellenNamen& namen, const std::vector<long>& codes) {
    const std::set<long> verschieden(codes.begin(), codes.end());
    CSqlValues werte;
    for (long code : verschieden)
        werte.emplace_back(static_cast<int64_t>(code));
    // A measurement with codes in two parts enters once.
    const CString ohneDoppelte =
        L" AND [MainData].[PkIdent] NOT IN (SELECT [" + namen.zielSpalte + L"] FROM [" + namen.ziel + L"])";
    return InTeilen(EinfuegeKopf(namen) +
                        L"[PkIdent] IN (SELECT [ErrorData].[FkIdent] FROM [ErrorData] INNER JOIN [ErrorCodes] "
                        L"ON [ErrorData].[FkInternCode] = [ErrorCodes].[PkInternCode] WHERE "
                        L"[ErrorCodes].[PkInternCode] IN (",
                    L"))" + Eingeschraenkt(namen) + ohneDoppelte, werte);
}

long BedingungEinfuegen(const CMainDataTable& hauptDaten, CTemporaryTable& ziel, const CString& bedingung,
                        const CTemporaryTable* einschraenkung, long zeitlimitSekunden) {
    const std::vector<long> idents = BedingungLesen(hauptDaten, bedingung, zeitlimitSekunden);
    return Ausfuehren(hauptDaten, ziel, IdentAnweisungen(NamenVon(hauptDaten, ziel, einschraenkung), idents));
}

long SeriennummernEinfuegen(const CMainDataTable& hauptDaten, CTemporaryTable& ziel,
                            const std::vector<std::wstring>& seriennummern, const CTemporaryTable& aktuell) {
    return Ausfuehren(hauptDaten, ziel, SeriennummernAnweisungen(NamenVon(hauptDaten, ziel, &aktuell), seriennummern));
}

long FehlercodesEinfuegen(const CMainDataTable& hauptDaten, CTemporaryTable& ziel, const std::vector<long>& codes,
                          const CTemporaryTable& aktuell) {
    return Ausfuehren(hauptDaten, ziel, FehlercodeAnweisungen(NamenVon(hauptDaten, ziel, &aktuell), codes));
}

}  // namespace direkt_abfrage
