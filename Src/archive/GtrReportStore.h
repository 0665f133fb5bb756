#pragma once
// The defect report chunk "GtRS" of the older product family: a short and a long report text
// and a table of defect entries (codes, numbers and the texts of the defective quantity); and
// the in-memory defect report with its folder, from which protocol lines are made.

#include "archive/QuinterMFC.h"
#include "archive/StoreModule.h"

#include "platform/core/Collections.h"
#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "archive/CairnelExport.h"

class CGtrDataChunkInfo;
class CProtocolItem;

class CAIRNEL_EXPORT CGtrReportStore : public CStoreModule {
    DECLARE_DYNCREATE(CGtrReportStore)
public:
    static constexpr uint32_t kWrittenVersion = 5;
    static constexpr unsigned kTableText = 80;
    static constexpr unsigned kDefectTextBuffer = 6000;
    static constexpr unsigned kInitialEntries = 50;

    CGtrReportStore();
    ~CGtrReportStore() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;
    void FillDataContent();

    // Short report (longReport 0) or long report, in the ANSI code page.
    void BerichtEintragen(CString const& text, int longReport);
    // Keeps the head of this store's first line up to its colon and takes the rest of each report
    // from `other`.
    void BerichteManipulieren(CGtrReportStore* other);
    void FehlerBerichtErstellen();

    char const* KurzBericht() const { return m_short.data(); }
    char const* LangBericht() const { return m_long.data(); }
    char const* FehlerBericht() const { return m_defectText.c_str(); }
    unsigned KurzBerichtGroesse() const { return unsigned(m_short.size()); }
    unsigned LangBerichtGroesse() const { return unsigned(m_long.size()); }
    uint32_t Version() const { return m_version; }
    bool HatFehlerTexte() const { return m_version > 2; }
    bool HatQuinter() const { return m_version > 3; }

    unsigned FehlerAnzahl() const { return m_entryCount; }
    int Fehlercode(unsigned i) const { return m_codes[i][0]; }
    int FehlerExtern(unsigned i) const { return m_codes[i][1]; }
    int Fehlergruppe(unsigned i) const { return m_codes[i][2]; }
    int* Fehlercodes() { return m_codes.empty() ? nullptr : m_codes[0].data(); }
    float FehlerWert(unsigned i) const { return m_numbers[i][0]; }
    float FehlerGrenze(unsigned i) const { return m_numbers[i][1]; }
    float FehlerPosition(unsigned i) const { return m_numbers[i][2]; }
    // Each in one buffer shared by all of them, valid until the next such call.
    wchar_t const* FehlerGang(unsigned i) const { return WText(m_texts[TextMode][i].data()); }
    wchar_t const* FehlerKanal(unsigned i) const { return WText(m_texts[TextChannel][i].data()); }
    wchar_t const* FehlerOrt(unsigned i) const { return WText(m_texts[TextLocation][i].data()); }
    wchar_t const* FehlerText(unsigned i) const { return WText(m_texts[TextDefect][i].data()); }
    wchar_t const* FehlerInstrument(unsigned i) const { return WText(m_texts[TextInstrument][i].data()); }
    wchar_t const* FehlerParameter(unsigned i) const { return WText(m_texts[TextParameter][i].data()); }
    wchar_t const* FehlerEinheit(unsigned i) const { return WText(m_texts[TextUnit][i].data()); }

    void ChunkInfoSetzen(CGtrDataChunkInfo* info) const;

    // The writer's packing: copies the text and its zero; returns the position behind them.
    static char* TextKomprimieren(char* dst, char const* src, int& length);
    // Unpacks runs of blanks and minus signs up to the zero byte (or `end`); returns the position
    // behind what it took.
    static char const* TextDekomprimieren(std::string& dst, char const* src, char const* end);
    // 2 plus the lengths of the texts.
    static int CountCompleteLength(CStringArray* texts);
    // Joins nothing: `out` only becomes empty.
    static void ConcatenateTextArray(CStringArray* texts, char* out);

private:
    enum TextTable {
        TextMode,
        TextChannel,
        TextLocation,
        TextDefect,
        TextInstrument,
        TextParameter,
        TextUnit,
        TextTables
    };
    using TableText = std::array<char, kTableText>;

    static wchar_t const* WText(char const* text);
    void FehlerSpeicherBeschaffen(unsigned n);
    static void TextSchreiben(char const* text, std::vector<uint8_t>& out);
    bool TextLesen(char* text, CFile& file);
    // Sets a report buffer to `text`, keeping it at least `size` bytes.
    static void BerichtSetzen(std::vector<char>& buffer, std::string const& text, size_t size);

    std::vector<char> m_short;
    std::vector<char> m_long;
    std::vector<char> m_packed;
    std::string m_defectText;
    uint32_t m_version = 0;
    CString m_noDefects;
    CString m_defectCount;
    unsigned m_entryCount = 0;
    unsigned m_capacity = 0;
    std::vector<std::array<int32_t, 3>> m_codes;
    std::vector<std::array<float, 3>> m_numbers;
    std::vector<TableText> m_texts[TextTables];
};

class CAIRNEL_EXPORT CDefectReport {
public:
    static constexpr unsigned kUnitChars = 12;
    static constexpr unsigned kDefectTextChars = 80;
    static constexpr unsigned kReportTextChars = 120;
    static constexpr unsigned kLineChars = 400;

    CDefectReport() { Clear(); }
    CDefectReport(CDefectReport const& other) = default;
    CDefectReport& operator=(CDefectReport const& other) = default;

    void Clear();
    void Fillin(CQuinterMFC const& key, int code, int type, float value, float limit, float position, float average,
                wchar_t const* unit);
    void Fillin(CProtocolItem const* item, int code, int type);
    // Mode, channel, location, instrument and parameter each empty in `key` or equal.
    bool QuinterGleich(CQuinterMFC const& key) const;
    void FormatReport(int unused = 0);
    wchar_t* FormatSimple(wchar_t* buffer) const;
    void InProtokollWandeln(CProtocolItem* item, int entryNumber) const;

    CQuinterMFC& Quinter() { return m_key; }
    CQuinterMFC const& Quinter() const { return m_key; }
    void Quinter(CQuinterMFC const& key) { m_key = key; }
    void Code(unsigned long code) { m_code = int32_t(code); }
    int32_t Code() const { return m_code; }
    void Type(unsigned long type) { m_type = int32_t(type); }
    int32_t Type() const { return m_type; }
    float Value() const { return m_value; }
    void Value(float value) { m_value = value; }
    float Limit() const { return m_limit; }
    void Limit(float limit) { m_limit = limit; }
    float Place() const { return m_position; }
    void Place(float position) { m_position = position; }
    float Average() const { return m_average; }
    void Average(float average) { m_average = average; }
    float FExtra() const { return m_extraFloat; }
    void FExtra(float value) { m_extraFloat = value; }
    int32_t IExtra() const { return m_extraInt; }
    void IExtra(int32_t value) { m_extraInt = value; }
    void Unit(wchar_t const* unit);
    wchar_t const* Unit() const { return m_unit; }
    int32_t Prioritaet() const { return m_priority; }
    void Prioritaet(int32_t priority) { m_priority = priority; }
    void Gruppe(int group) { m_group = group; }
    int32_t Gruppe() const { return m_group; }
    int32_t Extern() const { return m_extern; }
    void Extern(int32_t code) { m_extern = code; }
    wchar_t* Fehlertext() { return m_defectText; }
    wchar_t const* Berichtstext() const { return m_reportText; }
    uint32_t TimeStamp() const { return m_timeStamp; }

    bool operator<(CDefectReport const& other) const { return m_priority < other.m_priority; }
    bool operator<=(CDefectReport const& other) const { return m_priority <= other.m_priority; }
    bool operator>(CDefectReport const& other) const { return m_priority > other.m_priority; }
    bool operator>=(CDefectReport const& other) const { return m_priority >= other.m_priority; }

private:
    CQuinterMFC m_key;
    int32_t m_code = 0;
    int32_t m_type = 0;
    float m_value = 0;
    float m_limit = 0;
    float m_position = 0;
    float m_average = 0;
    float m_extraFloat = 0;
    int32_t m_extraInt = 0;
    wchar_t m_unit[kUnitChars] = {};
    int32_t m_priority = 0;
    int32_t m_group = 0;
    int32_t m_extern = 0;
    wchar_t m_defectText[kDefectTextChars] = {};
    wchar_t m_reportText[kReportTextChars] = {};
    uint32_t m_timeStamp = 0;
};

// A fixed number of defect reports, of which the first ones are in use, with a view sorted by
// priority.
class CAIRNEL_EXPORT CDefectReportOrdner : public CObject {
public:
    explicit CDefectReportOrdner(int capacity);
    ~CDefectReportOrdner() override;

    int Anzahl() const { return m_inUse; }
    int Anzahl(wchar_t const* modePrefix) const;
    CDefectReport* Bericht(int i) { return &m_reports[size_t(i)]; }
    CDefectReport& operator[](int i) { return m_reports[size_t(i)]; }
    CDefectReport* Berichte() { return m_reports.data(); }
    CDefectReport* G(int i) { return m_sorted[size_t(i)]; }
    // The next unused report, now in use; null when all are in use.
    CDefectReport* Naechster();
    void Neu();
    void Ordnen();
    void BerichteFormatieren();
    int BerichteLoeschen(CQuinterMFC const& key);
    int ModeLoeschen(wchar_t const* mode);
    int GruppeLoeschen(int group);
    void PrWinAusgabe() const;
    void BerichtOffen(bool open) { m_open = open; }
    bool BerichtOffen() const { return m_open; }

private:
    template <typename Match>
    int Loeschen(Match match);

    std::vector<CDefectReport> m_reports;
    std::vector<CDefectReport*> m_sorted;
    int m_inUse = 0;
    bool m_open = true;
};
