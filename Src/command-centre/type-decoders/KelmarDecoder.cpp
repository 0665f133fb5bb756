/*
 * Keeps a running number and a day counter, and turns them into the serial sent at insert and the
 * data-matrix code composed at removal. Create loads the stored settings and registers the insert
 * and remove handlers. An insert fixes the object's time and builds the serial; the removal
 * composes the code from that same time, then advances both counters and stores them. A removal
 * therefore relies on the state its insert left in m_dayTime, m_dayCounter and m_resultText.
 */
#include "command-centre/type-decoders/KelmarDecoder.h"

#include "command-centre/PluvetWindows.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "file-services/FileNames.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

IMPLEMENT_DYNCREATE(CTypeIdDecoderKelmar, CTypeIdDecoderModule)

namespace {

// The pointer belongs to the CString and holds only while that string lives unchanged. It serves
// printf-style calls, which need a plain character pointer.
wchar_t const* KmStr(CString const& text) { return text.GetString(); }

// A path below the project folder, with the file system's separators.
CString InProjectFolder(wchar_t const* relative) {
    return platform::FromNativePath(platform::NativePath(FileIO::withSeparator(CSeaBase::DefaultPath()) + relative));
}

}  // namespace

CString CTypeIdDecoderKelmar::DefaultSerialFile() { return InProjectFolder(L"Outbox/SerialBox/SerialFile.txt"); }

CString CTypeIdDecoderKelmar::DefaultCsvFolder() { return InProjectFolder(L"Outbox/DMCBox/"); }

// The default paths have to be in place before the settings are read, which may replace them. The
// serial is built after the read because it needs the stored running number.
void CTypeIdDecoderKelmar::Create(CString const& name, CModule* parent) {
    CTypeIdDecoderModule::Create(name, parent);
    m_serialFile = DefaultSerialFile();
    m_csvFolder = DefaultCsvFolder();
    LookupKelmarParams(lookup::read);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CTypeIdDecoderKelmar::OnInsertCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CTypeIdDecoderKelmar::OnRemoveCandidate),
                              UserIfName(), nullptr);
    }
    BuildSerial();
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetString(L"ExtResultText", m_resultText, 0);
}

// One routine serves reading and writing, so both directions use the same keys and indexes. If
// either store is missing nothing is transferred and the members keep their values. Part number
// and laser choice are kept per type, so m_selectedType must be set before the call; the other
// entries depend on the decoder's name alone.
void CTypeIdDecoderKelmar::LookupKelmarParams(int mode) {
    CResourceSea* status = CSeaBase::StatusSea();
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (status == nullptr || application == nullptr)
        return;
    CString const name = Name();
    status->LookupString(mode, name + L"Names", m_order, 0);
    status->LookupString(mode, name + L"Names", m_pallet, 1);
    status->LookupInt(mode, name + L"Counter", m_running, 0);
    status->LookupInt(mode, name + L"DayCounter", m_dayCounter, 0);
    // The day time passes through the store as 32 bits of seconds, enough until the year 2106, and
    // is masked in both directions.
    uint64_t time = static_cast<uint64_t>(m_dayTime) & 0xFFFFFFFFu;
    status->LookupHex(mode, name + L"DayCounterTime", time, 0);
    m_dayTime = static_cast<int64_t>(time & 0xFFFFFFFFu);
    status->LookupString(mode, name + L"TypeSpec_" + m_selectedType, m_partNumber, 0);
    status->LookupInt(mode, name + L"TypeSpec_" + m_selectedType, m_laser, 1);
    application->LookupString(mode, name + L"ExtSerialFile", m_serialFile, 0);
    application->LookupString(mode, name + L"DMCIdentifikation", m_dmcIdentification, 0);
    application->LookupString(mode, name + L"DMCLieferantennummer", m_supplier, 0);
    application->LookupString(mode, name + L"DMCPathCSV", m_csvFolder, 0);
}

// Nine zeros in front and the last nine characters kept give a fixed width: 42 becomes 000000042,
// while a ten-digit number loses its first digit. The result text starts as the serial and stays
// so unless the removal replaces it with the code.
void CTypeIdDecoderKelmar::BuildSerial() {
    CString digits;
    digits.Format(L"000000000%d", m_running);
    m_identification = McGetPlatformName() + digits.Right(9);
    m_resultText = m_identification;
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshTypeDecoderWindow(*this);
}

void CTypeIdDecoderKelmar::OnTypeChanged() {
    LookupKelmarParams(lookup::readonly);
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshTypeDecoderWindow(*this);
}

// The direct base's Ok is passed over because it would send the identification at once; here the
// serial goes out at insert. The settings are written before the flow command, so the store is
// current when a run starts.
void CTypeIdDecoderKelmar::Ok() {
    BuildSerial();
    CTypeDecoderModule::Ok();
    LookupKelmarParams(lookup::write);
    WriteAutoStart();
    if (m_autoStart != 0)
        Flow(1, L"");
}

// Gives local time. The text must fit 64 characters with its terminator; the longest format used
// here yields 15.
CString CTypeIdDecoderKelmar::Format(wchar_t const* format, int64_t time) const {
    std::time_t const seconds = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    wchar_t buffer[64] = {};
    std::wcsftime(buffer, 64, format, &local);
    return buffer;
}

long CTypeIdDecoderKelmar::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_running < 1)
        m_running = 1;
    if (m_dayCounter < 1)
        m_dayCounter = 1;
    // The calendar days are compared in local time, and before m_dayTime is overwritten. If the
    // last object of yesterday left the counter at 57, the first one today gets 1.
    int64_t const now = Now();
    if (Format(L"%Y%m%d", now) != Format(L"%Y%m%d", m_dayTime))
        m_dayCounter = 1;
    m_dayTime = now;
    BuildSerial();
    Flow(8, m_identification);
    return 0;
}

// Each number is padded with zeros and cut from the left to a fixed width, so the parts add up to
// 9 + 8 + 6 + 5 = 28 characters. Part number 12345 gives 000012345, supplier 678 gives 00000678
// and day counter 7 gives 00007.
CString CTypeIdDecoderKelmar::Dmc() const {
    CString day;
    day.Format(L"00000%d", m_dayCounter);
    CString const part = CString(L"000000000") + m_partNumber;
    CString const supplier = CString(L"00000000") + m_supplier;
    return part.Right(9) + supplier.Right(8) + Format(L"%y%m%d", m_dayTime) + day.Right(5);
}

CString CTypeIdDecoderKelmar::CsvField(CString const& field) {
    if (field.FindOneOf(L";\"\r\n") < 0)
        return field;
    CString quoted = field;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too.
    quoted.Replace(L"\"", L"\"\"");
    return L"\"" + quoted + L"\"";
}

CString CTypeIdDecoderKelmar::CsvRecord() const {
    return Format(L"%Y%m%d;%H%M%S", m_dayTime) + L";" + CsvField(m_order) + L";" + CsvField(m_dmcIdentification) +
           L";" + Dmc() + L";" + CsvField(m_pallet) + L";" + CsvField(McGetSerial());
}

// The whole line in code page 1252 and one line feed; no length limit. The file is replaced
// whole, so the laser never reads half a line; a file that cannot be written is reported.
bool CTypeIdDecoderKelmar::WriteLine(CString const& path, CString const& line) const {
    CString file(path);
    FileIO::makePathAbsolute(file, CSeaBase::DefaultPath());
    std::wstring const wide(line.GetString());
    // The first conversion only measures. Empty text gives size 0, skips the second call and
    // leaves a file with just the line feed.
    int const size =
        WideCharToMultiByte(1252, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
    if (size > 0)
        WideCharToMultiByte(1252, 0, wide.c_str(), static_cast<int>(wide.size()), bytes.data(), size, nullptr, nullptr);
    bytes += '\n';
    if (!platform::WriteFileAtomically(file, bytes)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: Could not create file %s\n", KmStr(Name()),
                      KmStr(path));
        return false;
    }
    return true;
}

long CTypeIdDecoderKelmar::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    // The code and the CSV record must be made before the counters move on, since both describe
    // the object now leaving. With a laser choice other than 0 the result text remains the serial.
    CString const dmc = Dmc();
    if (m_laser == 0)
        m_resultText = dmc;
    if (McGetGlobalResult() == 1)
        WriteLine(m_csvFolder + Format(L"%Y%m%d%H%M%S", m_dayTime) + L".csv", CsvRecord());
    ++m_running;
    ++m_dayCounter;
    LookupKelmarParams(lookup::write);
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshTypeDecoderWindow(*this);
    if (CResourceSea* messages = CSeaBase::MessagesSea()) {
        messages->LookupSetString(L"ExtResultText", m_resultText, 0);
        messages->LookupSetString(L"DMC", m_resultText, 0);
        messages->LookupSetString(L"Rohteilpalette", m_pallet, 0);
    }
    // The exchange file is written whatever the object's result, unlike the CSV record. A failed
    // write does not undo the counters, which are already stored.
    WriteLine(m_serialFile, m_resultText);
    return 0;
}
