// The barcode scanner decoder behind the serial text port on a pseudo-terminal: the scanner is
// the master side; each (operating mode, scan sequence) gives the centre commands in order.
// Keywords, error barcodes, regular-expression lists, two-part codes, structure codes, pictures.

#include "CentreRig.h"
#include "DecoderRig.h"
#include "PlexoTestSupport.h"

#include "command-centre/drivers/BarcodeScannerDecoder.h"

#include "plc-port/serial/SerPortModule.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Dunmere/Lake.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"
#include "Bellcove/tests/SeaTestSupport.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using pluvettest::AddModule;
using Items = std::vector<std::wstring>;
using namespace std::chrono_literals;

constexpr int kScannerPort = 17;

// Stands for the command centre. It logs each flow command as one text, "flow 8 123456" for code 8
// with a text, and keeps just enough state to answer the decoder's status query, code 6.
class CentreStandIn : public CCommandDispatcherClient {
public:
    long OnFlow(unsigned long code, void const*, wchar_t const* text, void const*) {
        std::wstring const item = pluvettest::FlowItem(L"flow ", code, text);
        items.push_back(item);
        // Taken before the status changes below, so a change shows only at the next query: a code
        // 1 itself is answered with 1, the code 6 after it with 2, and once a code 7 has come
        // through with 1 again.
        long const result = code == 6 ? status : 1;
        // An insert leaves an object inserted, a reset none.
        if (code == 1)
            status = 2;
        else if (code == 7)
            status = 1;
        return result;
    }
    Items items;
    long status = 1;
};

// List name and one line of that list; a name that comes twice makes a list of two lines, in this
// order. The group of an expression gives the value: SN123456TGBX has the serial 123456 and the
// type GBX. A second column is a fixed value instead, so FIX77 has the serial 777. The FIX
// expression among the types has neither, and the type part stays blank, as in "_Z".
char const* const kLists[][2] = {
    {"Possible-Serials", "\"SN([0-9]{6})T[A-Z]+\""},
    {"Possible-Serials", "\"FIX[0-9]+\" \"777\""},
    {"Possible-Types", "\"SN[0-9]{6}T([A-Z]+)\""},
    {"Possible-Types", "\"FIX[0-9]+\""},
    {"Possible-SecondSerials", "\"CS([0-9]{4})-[A-Z0-9]+\""},
    {"Possible-SecondTypes", "\"CS[0-9]{4}-([A-Z0-9]+)\""},
    {"Possible-Serials-Structure", "\"ST-.*\""},
};

// The application sea is shared by all tests of the process, so a setting left behind would reach
// the next rig. A key that a test sets anew has to be added to the names below.
void ClearSettings() {
    CResourceSea* application = CSeaBase::ApplicationSea();
    for (auto const& list : kLists)
        application->Delete(CString(list[0]));
    for (wchar_t const* key : {L"Scanner-Betriebsart", L"OnlyOneType", L"Barcode-TypeAddOn", L"Barcode_Error",
                               L"Barcode_Error_Action", L"Barcode_Error_Barcode", L"User-Order-Pictures",
                               L"BarcodeRegexSea", L"Port%ComSetting", L"Port%ComNewLine", L"Port%ComMonitor"})
        application->Delete(key);
}

class BarcodeRig {
public:
    // The settings are written before any module exists, so they are in place at whatever stage of
    // the start a module reads them. Clearing comes first because it would also remove what
    // follows.
    explicit BarcodeRig(int mode) : pty(kScannerPort) {
        ClearSettings();
        CResourceSea* application = CSeaBase::ApplicationSea();
        for (auto const& list : kLists)
            application->AddListLine(CString(list[0]), CString(list[1]));
        // Three columns of one setting. Column 1 has to be the number that the pseudo-terminal was
        // made with; otherwise the port module would not listen where Scan writes.
        application->LookupSetString(L"Port%ComSetting", L"9600,N,8,1", 0);
        application->LookupSetInt(L"Port%ComSetting", kScannerPort, 1);
        application->LookupSetInt(L"Port%ComSetting", 0, 2);
        application->LookupSetInt(L"Port%ComNewLine", 1, 0);
        application->LookupSetInt(L"Scanner-Betriebsart", mode, 0);
        // These three are static and outlive a decoder. Without the reset, a type decoded in one
        // case could complete a pair in the next. "$Again" is the text that the mode 3 cases
        // expect with flow 1.
        CBarcodeScannerDecoder::InsertText() = L"$Again";
        CBarcodeScannerDecoder::Type().Empty();
        CBarcodeScannerDecoder::SecondType().Empty();
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        dispatcher.AddClient(mcAblaufsteuerKommando, &centre, AsCommandHandler(&CentreStandIn::OnFlow), L"centre",
                             nullptr);
        port = AddModule<CSerPortModule>(root, L"Port", L"Port");
        // Output and input wire meet through the shared name Scans; the names Output and
        // SerialInput belong to the module at each end.
        AddModule<CModuleOutputWire>(*port, L"Output", L"Scans");
        decoder = AddModule<CBarcodeScannerDecoder>(root, L"Scanner", L"Scanner");
        AddModule<CModuleInputWire>(*decoder, L"SerialInput", L"Scans");
        // The modules must all be in the tree by now: create, post-create and idle run once, in
        // this order, and the port is expected to be open afterwards.
        dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        root.PostCreate();
        dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
        dispatcher.ProcessCommand(mcSetSpecialMode, 5, nullptr, mcIdle);
    }
    ~BarcodeRig() {
        // Shutdown goes out while modules, centre and dispatcher are still alive. The shop is
        // withdrawn before the member itself is destroyed, and the settings are cleared last, so
        // that anything written during the shutdown goes too.
        dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
        CEvStoreServer<CResultShop>::Object().Release(0);
        ClearSettings();
    }

    // The scanner reads the codes: each goes through the pseudo-terminal as a line; true when
    // the decoder has seen them all.
    bool Scan(std::vector<std::string> const& codes) {
        for (std::string const& code : codes) {
            std::string const line = code + "\r\n";
            // The total after the previous code, not a fresh count. Codes go out one at a time,
            // each waiting for its own effect, so the commands keep the order of the scans. A code
            // without effect for five seconds makes Scan return false.
            size_t const before = seen;
            if (::write(pty.Master(), line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                return false;
            // Every code leaves an output line of the decoder or a centre command.
            if (!platform::testing::PumpUntil([&] { return Seen() > before; }, 5s))
                return false;
            seen = Seen();
        }
        return true;
    }
    // Neither part is enough alone: in test mode the centre gets no command, and only the message
    // lines show that a code has been handled.
    size_t Seen() { return output.Containing(L"Scanner:").size() + centre.items.size(); }

    // Members are destroyed from the bottom up, so the module tree goes before the dispatcher and
    // the shop it was connected to. The recorder comes first and thus also hears what is said
    // while the rest is being built.
    seatest::ReportRecorder output;
    plexotest::PtyPair pty;
    CCentralMessageService service;
    CResultShop shop;
    CCommandDispatcher dispatcher;
    CModule root;
    CentreStandIn centre;
    CSerPortModule* port = nullptr;
    CBarcodeScannerDecoder* decoder = nullptr;
    size_t seen = 0;
};

struct ScanCase {
    char const* name;
    int mode;
    long status;  // the centre's answer to Status: 2 while an object is inserted
    // What a scan does while an object is inserted: 0 keeps the run, 1 cancels it and starts
    // again, 2 ignores the input.
    int startOption;
    std::vector<std::string> scans;
    Items expected;
    // The part still waiting for its partner after the last scan: 0 none, 1 the first, 2 the
    // second.
    int scanState;
};

std::vector<ScanCase> const kScanCases = {
    {"test mode issues nothing", 1, 1, 0, {"SN123456TGBX", "F0ValidTestRun", "CS0042-A1"}, {}, 0},
    {"serial only", 2, 1, 0, {"  SN123456TGBX  ", "whatever"}, {L"flow 8 SN123456TGBX", L"flow 8 whatever"}, 0},
    {"valid test run keyword", 3, 1, 0, {"F0ValidTestRun"}, {L"flow 3 $Nil", L"flow 2"}, 0},
    {"cancel keyword", 4, 1, 0, {"F9CancelTestRun"}, {L"flow 7"}, 0},
    {"window keywords only", 4, 1, 0, {"F5NewTestRun", "F3RepeatTestStep", "F4NextTestStep", "F8EndOfTest"}, {}, 0},
    {"mode 3 starts with the insert text at any code", 3, 1, 0, {"anything"}, {L"flow 6", L"flow 1 $Again"}, 0},
    {"first then second part",
     4,
     1,
     0,
     {"SN123456TGBX", "CS0042-A1"},
     {L"flow 6", L"flow 8 123456", L"flow 6", L"flow 1 GBX_A1"},
     0},
    {"second then first part",
     4,
     1,
     0,
     {"CS0042-A1", "SN123456TGBX"},
     {L"flow 6", L"flow 6", L"flow 8 123456", L"flow 1 GBX_A1"},
     0},
    {"the same part twice starts nothing",
     4,
     1,
     0,
     {"SN123456TGBX", "SN999999TGBX"},
     {L"flow 6", L"flow 8 123456", L"flow 6"},
     1},
    {"fixed column and group-less expression",
     4,
     1,
     0,
     {"FIX77", "CS0001-Z"},
     {L"flow 6", L"flow 8 777", L"flow 6", L"flow 1 _Z"},
     0},
    {"structure code then second part", 4, 1, 0, {"ST-123", "CS0042-A1"}, {L"flow 6", L"flow 6"}, 0},
    {"undecodable code", 4, 1, 0, {"garbage"}, {L"flow 6"}, 0},
    {"inserted, keep the run", 4, 2, 0, {"SN123456TGBX", "CS0042-A1"}, {L"flow 6", L"flow 8 123456", L"flow 6"}, 0},
    {"inserted, ignore input", 4, 2, 2, {"SN123456TGBX"}, {L"flow 6"}, 0},
    {"inserted, cancel and start again",
     4,
     2,
     1,
     {"SN123456TGBX", "CS0042-A1"},
     {L"flow 6", L"flow 7", L"flow 8 123456", L"flow 6", L"flow 1 GBX_A1"},
     0},
};

TEST(BarcodeScannerDecoder, ScanSequencesGiveTheCentreCommands) {
    for (ScanCase const& c : kScanCases) {
        BarcodeRig rig(c.mode);
        // Start option and status are set on the finished rig, after the start sequence. A fresh
        // rig for each case keeps a waiting part or a changed status from reaching the next one.
        rig.decoder->SetStartOption(c.startOption);
        rig.centre.status = c.status;
        ASSERT_EQ(rig.port->State(), 2) << "the port is open";
        ASSERT_TRUE(rig.Scan(c.scans)) << c.name;
        EXPECT_EQ(rig.centre.items, c.expected) << c.name;
        EXPECT_EQ(rig.decoder->ScanState(), c.scanState) << c.name;
    }
}

TEST(BarcodeScannerDecoder, ErrorBarcodesEnterErrorsAndMapActions) {
    // Code and action go into slot 1; a code of -1 stands for no error. The last two members are
    // the commands expected at the centre and the number of errors expected in the shop.
    struct Case {
        int code;
        int action;
        int mode;
        Items expected;
        size_t entries;
    };
    Case const cases[] = {
        {12, 0, 4, {}, 1},                             // EndOfTest: request 32870 only
        {12, 2, 4, {L"flow 3 $Nil", L"flow 2"}, 1},    // Remove
        {-1, 2, 4, {L"flow 7"}, 0},                    // no code: Reset
        {12, 3, 4, {L"flow 7"}, 0},                    // Reset
        {12, 4, 4, {L"flow 6"}, 1},                    // Set Error only, then handling ends
        {12, 4, 3, {L"flow 6", L"flow 1 $Again"}, 1},  // mode 3 starts a run all the same
        {12, 2, 1, {}, 1},                             // test mode: the entry, no command
    };
    for (Case const& c : cases) {
        BarcodeRig rig(c.mode);
        // The 3 comes back as the first number of the key under which the error is looked up
        // below.
        rig.dispatcher.ProcessCommand(mcSetNormalMode, 3, nullptr, nullptr);
        rig.decoder->Slot(1).barcode = L"ERR-B";
        rig.decoder->Slot(1).code = c.code;
        rig.decoder->Slot(1).action = c.action;
        // The blanks around the code are deliberate: the slot holds ERR-B without them and still
        // has to match.
        ASSERT_TRUE(rig.Scan({" ERR-B "}));
        EXPECT_EQ(rig.centre.items, c.expected) << c.code << " " << c.action << " " << c.mode;
        ASSERT_EQ(rig.shop.ErrorList().size(), c.entries);
        // Guards begin(): the cases with code -1 or action 3 leave the error list without an
        // entry.
        if (c.entries == 1) {
            EXPECT_EQ(rig.shop.ErrorList().begin()->second.Code, 12);
            EXPECT_EQ(rig.shop.ErrorList().begin()->first, QClavis(3, 0, 0, 0, 0, 0));
        }
        // The index of the slot that matched. It is set in each case, also where no error is
        // entered or test mode holds the commands back.
        EXPECT_EQ(rig.decoder->EndCause(), 1);
    }
}

TEST(BarcodeScannerDecoder, OnlyOneTypeAndAddOn) {
    BarcodeRig rig(4);
    CSeaBase::ApplicationSea()->LookupSetBool(L"OnlyOneType", true, 0);
    CSeaBase::ApplicationSea()->LookupSetString(L"OnlyOneType", L"GBX-200", 1);
    CSeaBase::ApplicationSea()->LookupSetBool(L"Barcode-TypeAddOn", true, 0);
    CSeaBase::ApplicationSea()->LookupSetString(L"Barcode-TypeAddOn", L"-R", 1);
    // The rig's constructor clears both settings and starts the decoder without them, so they are
    // written afterwards and read in here. Column 0 switches a setting on, column 1 holds its
    // text. One scan is then enough for an insert: the fixed type replaces GBX and the add-on
    // follows it, GBX-200 and -R.
    rig.decoder->Lookup(lookup::read);
    ASSERT_TRUE(rig.Scan({"SN123456TGBX"}));
    EXPECT_EQ(rig.centre.items, (Items{L"flow 6", L"flow 8 123456", L"flow 1 GBX-200-R"}));
}

TEST(BarcodeScannerDecoder, BadInputIsReportedAndNothingStalls) {
    BarcodeRig rig(4);
    // A 10 KB code: refused with a message before any expression sees it.
    ASSERT_TRUE(rig.Scan({std::string(10240, '7')}));
    // Not even the status query: an undecodable code of normal length, such as "garbage", still
    // causes a flow 6.
    EXPECT_TRUE(rig.centre.items.empty());
    EXPECT_EQ(rig.output.Containing(L"refused").size(), 1u);
    // An expression that does not compile: reported, and the next list still decodes.
    CSeaBase::ApplicationSea()->Delete(L"Possible-Serials");
    // Three groups are opened and none is closed. The list was deleted first, so this is its only
    // line and no good expression can deliver the serial instead.
    CSeaBase::ApplicationSea()->AddListLine(L"Possible-Serials", L"\"SN((([0-9]{6}\"");
    ASSERT_TRUE(rig.Scan({"SN123456TGBX", "CS0042-A1"}));
    // One message for each of the two scans; a broken expression is reported again at the next
    // code.
    EXPECT_EQ(rig.output.Containing(L"Invalid Regularexpression").size(), 2u);
    // Both scans ask for the status, but without a serial the first code neither sends a code 8
    // nor counts as a part. CS0042-A1 is therefore left waiting as the second part, state 2.
    EXPECT_EQ(rig.centre.items, (Items{L"flow 6", L"flow 6"}));
    EXPECT_EQ(rig.decoder->ScanState(), 2);
}

TEST(BarcodeScannerDecoder, ExpressionsFromTheirOwnSeaFile) {
    platform::testing::TempFolder folder("barcode");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // decoder opens the file.
    std::ofstream(folder / "codes.sea") << "Possible-Serials: {\n\t\"Q([0-9]+)\"\n}\n";
    BarcodeRig rig(1);
    CSeaBase::ApplicationSea()->LookupSetString(L"BarcodeRegexSea", L"", 0);
    CString value;
    EXPECT_TRUE(rig.decoder->Decode(CBarcodeScannerDecoder::Serials, L"SN123456TGBX", value));
    CSeaBase::ApplicationSea()->LookupSetString(L"BarcodeRegexSea", folder.File("codes.sea"), 0);
    // The file replaces the application's list and does not add to it: the code that matched above
    // fails now, though its expression is still in the sea.
    EXPECT_FALSE(rig.decoder->Decode(CBarcodeScannerDecoder::Serials, L"SN123456TGBX", value));
    EXPECT_TRUE(rig.decoder->Decode(CBarcodeScannerDecoder::Serials, L"Q42", value));
    EXPECT_EQ(value, L"42");
    // An edit of the file counts at the next code.
    std::ofstream(folder / "codes.sea") << "Possible-Serials: {\n\t\"R([0-9]+)\"\n}\n";
    EXPECT_TRUE(rig.decoder->Decode(CBarcodeScannerDecoder::Serials, L"R7", value));
    EXPECT_EQ(value, L"7");
}

TEST(BarcodeScannerDecoder, PicturesFollowTheRun) {
    BarcodeRig rig(5);
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->AddListLine(L"User-Order-Pictures", L"\"OTHER\" \"all\" \"0\" \"other.bmp\"");
    application->AddListLine(L"User-Order-Pictures", L"\"all\" \"all\" \"5\" \"late.bmp\"");
    application->AddListLine(L"User-Order-Pictures", L"\"all\" \"all\" \"6\" \"error.bmp\"");
    // A later step's line serves the earlier steps too.
    EXPECT_EQ(rig.decoder->PictureOf(0), L"late.bmp");
    EXPECT_EQ(rig.decoder->PictureOf(6), L"error.bmp");
    EXPECT_EQ(rig.decoder->PictureOf(7), L"dummy");
    rig.dispatcher.ProcessCommand(mcMeasureStarted, 0, nullptr, nullptr);
    EXPECT_EQ(rig.decoder->LastPicture(), L"late.bmp");
    ASSERT_TRUE(rig.Scan({"garbage"}));
    // A code that decodes to nothing leaves the picture of the running test standing.
    EXPECT_EQ(rig.decoder->LastPicture(), L"late.bmp");
    rig.decoder->Slot(0).barcode = L"E1";
    rig.decoder->Slot(0).code = 5;
    rig.decoder->Slot(0).action = 0;
    ASSERT_TRUE(rig.Scan({"E1"}));
    // The error from slot 0 has been scanned by now, so the end of the test changes to the picture
    // of step 6 instead of staying with late.bmp.
    rig.dispatcher.ProcessCommand(mcEndOfTest, 0, nullptr, nullptr);
    EXPECT_EQ(rig.decoder->LastPicture(), L"error.bmp");
    EXPECT_EQ(rig.decoder->EndCause(), 0);
}

TEST(BarcodeScannerDecoder, SettingsAndSlots) {
    BarcodeRig rig(3);
    EXPECT_EQ(rig.decoder->OperatingMode(), 3);
    // Fills the slots up to the limit; the next call has to refuse. New slots are named from 10001
    // upwards, so slot 4 gets Error10005.
    for (int i = 0; i < CBarcodeScannerDecoder::kSlots; ++i)
        EXPECT_TRUE(rig.decoder->AddSlot());
    EXPECT_FALSE(rig.decoder->AddSlot());
    EXPECT_EQ(rig.decoder->Slot(0).barcode, L"Error10001");
    EXPECT_EQ(rig.decoder->Slot(4).barcode, L"Error10005");
    rig.decoder->Slot(2).code = 44;
    rig.decoder->Slot(2).action = 4;
    rig.decoder->SetStartOption(2);
    rig.decoder->Lookup(lookup::write);
    // Wipes the values in memory after the write. What the read below brings back can then come
    // only from the stored settings.
    rig.decoder->Slot(2) = {};
    rig.decoder->SetStartOption(0);
    rig.decoder->Lookup(lookup::read);
    EXPECT_EQ(rig.decoder->Slot(2).barcode, L"Error10003");
    EXPECT_EQ(rig.decoder->Slot(2).code, 44);
    EXPECT_EQ(rig.decoder->Slot(2).action, 4);
    EXPECT_EQ(rig.decoder->StartOption(), 2);
}

}  // namespace
