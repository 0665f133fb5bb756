// The Kelmar identification decoder under a fixed clock: serial, day counter, the 28-character
// data-matrix code and the CSV record checked against a script written from their rules; CSV
// fields with separators; the laser's exchange file.

#include "CentreRig.h"
#include "DecoderRig.h"

#include "command-centre/type-decoders/KelmarDecoder.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/SeaBase.h"

#include "SeaTestSupport.h"

#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

namespace {

using pluvettest::AddModule;

class ClockedKelmar : public CTypeIdDecoderKelmar {
public:
    int64_t now = 0;

protected:
    int64_t Now() const override { return now; }
};

class SerialRecorder : public CCommandDispatcherClient {
public:
    long OnFlow(unsigned long code, void const*, wchar_t const* text, void const*) {
        if (code == 8)
            serials.emplace_back(text != nullptr ? text : L"");
        return 1;
    }
    std::vector<std::wstring> serials;
};

using platform::testing::ReadBytes;

std::string Narrow(CString const& text) { return std::string(CStringA(text).GetString()); }

struct KelmarRig {
    explicit KelmarRig(platform::testing::TempFolder const& folder) {
        CResourceSea* application = CSeaBase::ApplicationSea();
        application->LookupSetString(L"KelmarExtSerialFile", folder.File("serial.txt"), 0);
        application->LookupSetString(L"KelmarDMCPathCSV", folder.WidePath() + L"/", 0);
        application->LookupSetString(L"KelmarDMCIdentifikation", L"ID7", 0);
        application->LookupSetString(L"KelmarDMCLieferantennummer", L"12345", 0);
        McOverridePlatformName(L"B1", true);
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        dispatcher.AddClient(mcAblaufsteuerKommando, &recorder, AsCommandHandler(&SerialRecorder::OnFlow), L"rec",
                             nullptr);
        kelmar = AddModule<ClockedKelmar>(root, L"Kelmar", L"Kelmar");
    }
    ~KelmarRig() {
        for (wchar_t const* key : {L"KelmarExtSerialFile", L"KelmarDMCPathCSV", L"KelmarDMCIdentifikation",
                                   L"KelmarDMCLieferantennummer", L"TypeIdDecoder-Params"})
            CSeaBase::ApplicationSea()->Delete(key);
        for (wchar_t const* key :
             {L"KelmarNames", L"KelmarCounter", L"KelmarDayCounter", L"KelmarDayCounterTime", L"KelmarTypeSpec_"})
            CSeaBase::StatusSea()->Delete(key);
        McOverridePlatformName(L"", true);
    }
    CCommandDispatcher dispatcher;
    CModule root;
    SerialRecorder recorder;
    ClockedKelmar* kelmar = nullptr;
};

TEST(KelmarDecoder, SerialDmcAndCsvAsTheScriptSays) {
    platform::testing::TempFolder folder("kelmar");
    KelmarRig rig(folder);
    struct Case {
        int64_t previous;
        int64_t insert;
        int running;
        int day;
        char const* part;
    };
    // 2026-03-14 around noon, then 23:59:50, then the next day just after midnight.
    Case const cases[] = {{1773489600, 1773489600, 41, 17, "4711"},
                          {1773489600, 1773532790, 42, 18, "12345678901"},
                          {1773532790, 1773532830, 43, 300, "9"}};
    for (Case const& c : cases) {
        CSeaBase::StatusSea()->LookupSetInt(L"KelmarCounter", c.running, 0);
        CSeaBase::StatusSea()->LookupSetInt(L"KelmarDayCounter", c.day, 0);
        CSeaBase::StatusSea()->LookupSetHex(L"KelmarDayCounterTime", static_cast<uint64_t>(c.previous), 0);
        rig.kelmar->LookupKelmarParams(lookup::readonly);
        rig.kelmar->SetOrder(L"A-17");
        rig.kelmar->SetPallet(L"P9");
        rig.kelmar->SetPartNumber(CString(c.part));
        rig.kelmar->SetLaserChoice(0);
        rig.kelmar->now = c.insert;
        McSetSerial(L"SN-1");
        McSetGlobalResult(1);
        rig.recorder.serials.clear();
        rig.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"T");
        rig.dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);

        std::string output;
        ASSERT_EQ(platform::testing::RunCommand(
                      "python3 " + platform::testing::ShellQuoted(pluvettest::TestData("kelmar_expect.py")) + " B1 " +
                          std::to_string(c.running) + " " + std::to_string(c.day) + " " + c.part +
                          " 12345 A-17 ID7 P9 SN-1 " + std::to_string(c.insert) + " " + std::to_string(c.previous),
                      output),
                  0);
        std::istringstream lines(output);
        std::string serial, dmc, file, record;
        std::getline(lines, serial);
        std::getline(lines, dmc);
        std::getline(lines, file);
        std::getline(lines, record);
        ASSERT_EQ(rig.recorder.serials.size(), 1u);
        EXPECT_EQ(Narrow(CString(rig.recorder.serials[0].c_str())), serial);
        EXPECT_EQ(dmc.size(), 28u);
        EXPECT_EQ(Narrow(rig.kelmar->ResultText()), dmc);
        EXPECT_EQ(ReadBytes(folder / file), record + "\n");
        EXPECT_EQ(ReadBytes(folder / "serial.txt"), dmc + "\n");
        EXPECT_EQ(Narrow(CSeaBase::MessagesSea()->LookupGetString(L"DMC", 0, L"")), dmc);
        EXPECT_EQ(rig.kelmar->RunningNumber(), c.running + 1);
    }
}

TEST(KelmarDecoder, FailedObjectsWriteNoRecordAndSeparatorsAreQuoted) {
    platform::testing::TempFolder folder("kelmar");
    KelmarRig rig(folder);
    rig.kelmar->now = 1773489600;
    rig.kelmar->SetLaserChoice(1);
    McSetGlobalResult(0);
    rig.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"T");
    std::string const serial = Narrow(rig.kelmar->Identification());
    rig.dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);
    size_t files = 0;
    for (auto const& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.path().extension() == ".csv" ? 1 : 0;
    EXPECT_EQ(files, 0u);
    // The laser marks the serial.
    EXPECT_EQ(ReadBytes(folder / "serial.txt"), serial + "\n");
    EXPECT_EQ(CTypeIdDecoderKelmar::CsvField(L"a;b"), L"\"a;b\"");
    EXPECT_EQ(CTypeIdDecoderKelmar::CsvField(L"say \"x\";"), L"\"say \"\"x\"\";\"");
    EXPECT_EQ(CTypeIdDecoderKelmar::CsvField(L"plain"), L"plain");
    McSetSerial(L"S;1");
    rig.kelmar->SetPallet(std::wstring(300, L'\u00e4').c_str());
    CString const record = rig.kelmar->CsvRecord();
    EXPECT_NE(record.Find(L";\"S;1\""), -1);
    EXPECT_NE(record.Find(std::wstring(300, L'\u00e4').c_str()), -1);
}

// The CSV record and the laser's exchange file are stored files: replaced whole or not at all,
// and a file that cannot be written is named on the output window. Version 2 of the record
// carries a pallet of 70000 characters.
TEST(KelmarDecoder, RecordsAreWrittenWholeOrReported) {
    platform::testing::TempFolder folder("kelmar-safe");
    KelmarRig rig(folder);
    int64_t const now = 1773489600;
    std::tm local{};
    std::time_t const seconds = static_cast<std::time_t>(now);
    localtime_r(&seconds, &local);
    char name[32] = {};
    std::strftime(name, sizeof name, "%Y%m%d%H%M%S.csv", &local);
    auto const write = [&rig, now](std::string const& path, int version) {
        std::string const csvFolder = path.substr(0, path.rfind('/') + 1);
        CSeaBase::ApplicationSea()->LookupSetString(L"KelmarDMCPathCSV", CString(csvFolder.c_str()), 0);
        CSeaBase::StatusSea()->LookupSetInt(L"KelmarCounter", 5, 0);
        CSeaBase::StatusSea()->LookupSetInt(L"KelmarDayCounter", 3, 0);
        CSeaBase::StatusSea()->LookupSetHex(L"KelmarDayCounterTime", static_cast<uint64_t>(now), 0);
        rig.kelmar->LookupKelmarParams(lookup::readonly);
        rig.kelmar->now = now;
        rig.kelmar->SetPallet(
            std::wstring(version == 2 ? 70000 : 5 + version, static_cast<wchar_t>(L'a' + version)).c_str());
        McSetSerial(L"SN-1");
        McSetGlobalResult(1);
        seatest::ReportRecorder output;
        rig.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"T");
        rig.dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);
        return output.Containing(L"Kelmar: Could not create file ").empty();
    };
    EXPECT_EQ(platform::testing::CheckStoredFileWriter(write, name), "");
    // The exchange file in a folder that does not exist.
    CSeaBase::ApplicationSea()->LookupSetString(L"KelmarExtSerialFile", folder.File("none/serial.txt"), 0);
    rig.kelmar->LookupKelmarParams(lookup::readonly);
    McSetGlobalResult(0);
    seatest::ReportRecorder output;
    rig.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"T");
    rig.dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);
    auto const reports = output.Containing(L"Could not create file ");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text,
              L"Kelmar: Could not create file " + std::wstring(folder.File("none/serial.txt")) + L"\n");
    EXPECT_EQ(reports[0].category, PrWin::CatInternal);
    EXPECT_EQ(reports[0].style, PrWin::StyleWarning);
}

// Without settings the exchange file and the CSV records go to folders inside the project
// folder, named with the file system's separators.
TEST(KelmarDecoder, DefaultPathsLieInsideTheProjectFolder) {
    platform::testing::TempFolder folder("kelmar-defaults");
    seatest::ScopedProjectFolder project(folder.WidePath() + L"/");
    std::filesystem::create_directories(folder / "Outbox" / "SerialBox");
    std::filesystem::create_directories(folder / "Outbox" / "DMCBox");
    CResourceSea* application = CSeaBase::ApplicationSea();
    for (wchar_t const* key : {L"KelmarExtSerialFile", L"KelmarDMCPathCSV"})
        application->Delete(key);
    for (wchar_t const* key : {L"KelmarCounter", L"KelmarDayCounter"})
        CSeaBase::StatusSea()->Delete(key);
    CCommandDispatcher dispatcher;
    CModule root;
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    McOverridePlatformName(L"B1", true);
    auto* kelmar = AddModule<ClockedKelmar>(root, L"Kelmar", L"Kelmar");
    EXPECT_EQ(application->LookupGetString(L"KelmarExtSerialFile", 0, L""),
              folder.WidePath() + L"/Outbox/SerialBox/SerialFile.txt");
    EXPECT_EQ(application->LookupGetString(L"KelmarDMCPathCSV", 0, L""), folder.WidePath() + L"/Outbox/DMCBox/");
    kelmar->now = 1773489600;
    kelmar->SetLaserChoice(1);
    McSetGlobalResult(1);
    dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"T");
    dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);
    EXPECT_EQ(ReadBytes(folder / "Outbox" / "SerialBox" / "SerialFile.txt"), "B1000000001\n");
    size_t records = 0;
    for (auto const& entry : std::filesystem::directory_iterator(folder / "Outbox" / "DMCBox"))
        records += entry.path().extension() == ".csv" ? 1 : 0;
    EXPECT_EQ(records, 1u);
    McOverridePlatformName(L"", true);
    for (wchar_t const* key : {L"KelmarExtSerialFile", L"KelmarDMCPathCSV", L"KelmarDMCIdentifikation",
                               L"KelmarDMCLieferantennummer", L"TypeIdDecoder-Params"})
        application->Delete(key);
    for (wchar_t const* key :
         {L"KelmarNames", L"KelmarCounter", L"KelmarDayCounter", L"KelmarDayCounterTime", L"KelmarTypeSpec_"})
        CSeaBase::StatusSea()->Delete(key);
}

}  // namespace
