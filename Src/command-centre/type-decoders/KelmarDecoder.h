#pragma once
// CTypeIdDecoderKelmar makes the serial itself (test-stand name and a nine-digit running
// number), counts the objects of the day, composes after each object a 28-character data-matrix
// code (part number, supplier number, date, day counter) for the marking laser's exchange file,
// and writes a CSV record of every passed object into an outbox folder. Main thread.

#include "command-centre/type-decoders/TypeDecoders.h"

#include <cstdint>
#include <ctime>
#include <string>

class PLUVETENGINE_EXPORT CTypeIdDecoderKelmar : public CTypeIdDecoderModule {
    DECLARE_DYNCREATE(CTypeIdDecoderKelmar)
public:
    void Create(CString const& name, CModule* parent) override;
    void Ok() override;
    void OnTypeChanged() override;
    void LookupKelmarParams(int mode);
    // The exchange file and the CSV folder used when the settings name none.
    static CString DefaultSerialFile();
    static CString DefaultCsvFolder();

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRemoveCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    void BuildSerial();
    // The data-matrix code of the day time and counters, and the CSV record of the object.
    CString Dmc() const;
    CString CsvRecord() const;
    // A field with ';', '"' or a line end is quoted, quotes doubled.
    static CString CsvField(CString const& field);

    CString const& ResultText() const { return m_resultText; }
    int RunningNumber() const { return m_running; }
    int DayCounter() const { return m_dayCounter; }
    CString const& Order() const { return m_order; }
    CString const& Pallet() const { return m_pallet; }
    CString const& PartNumber() const { return m_partNumber; }
    int LaserChoice() const { return m_laser; }
    void SetOrder(CString const& order) { m_order = order; }
    void SetPallet(CString const& pallet) { m_pallet = pallet; }
    void SetPartNumber(CString const& part) { m_partNumber = part; }
    void SetLaserChoice(int choice) { m_laser = choice; }

protected:
    // Seconds since 1970; the tests fix it.
    virtual int64_t Now() const { return static_cast<int64_t>(std::time(nullptr)); }

private:
    CString Format(wchar_t const* format, int64_t time) const;
    bool WriteLine(CString const& path, CString const& line) const;

    CString m_resultText;
    // Both paths default to folders inside the project folder (set at Create).
    CString m_serialFile;
    int m_running = 0;
    int m_dayCounter = 0;
    int64_t m_dayTime = 0;
    CString m_order = L"-";
    CString m_dmcIdentification = L"-";
    CString m_csvFolder;
    CString m_pallet = L"-";
    CString m_partNumber = L"-";
    CString m_supplier = L"-";
    int m_laser = 0;
};
