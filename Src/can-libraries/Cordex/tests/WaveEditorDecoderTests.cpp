// The wave editor's decoder as a host drives it: records written and decoded by a Python model
// with canmatrix decoded here with the results and seen marks of the tied signals; Create
// without the components; the notice after a settings change posted to a message-only window;
// the description's faults in message boxes by their type.

#include "can-libraries/Cordex/CordexRuntime.h"
#include "can-libraries/Cordex/WaveEditorDecoder.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DecoderSettings.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Wnd.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using Brenlo::Project::ApplicationFile;
using Brenlo::ZorCanLib::DecoderSettings::DbcXmlController;

std::string const kDbc = platform::testing::TreePath(CORMANT_TESTDATA "/vehicle.dbc");

// Without the environment variable the folder is relative, so the tests then depend on the working
// directory.
std::string TestData() {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return folder != nullptr ? folder : "testdata";
}

// Widens char by char without any decoding, so it is right for ASCII text only.
CString Wide(std::string const& text) { return CString(std::wstring(text.begin(), text.end()).c_str()); }

// One message box caught by the fixture's hook, which answers in its place so that no test waits
// for a user.
struct Box {
    std::wstring text;
    UINT type;
};

// Fixture that resets the process-wide state the decoder reads (settings dictionary, message
// monitors, dialog hook, decoder maker) and collects message boxes in `boxes`.
class WaveEditor : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationFile::SeaDict().Replace({});
        Brenlo::Project::UiMessage::DetachAll();
        DbcXmlController::SetDialogHook({});
        CCanDecoder4WaveEditor::SetDecoderMakerForTesting({});
        // The hook captures this fixture, so TearDown has to put the former hook back before the
        // fixture is destroyed.
        m_previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            boxes.push_back({text.GetString(), type});
            return IDOK;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(m_previous);
        DbcXmlController::SetDialogHook({});
        CCanDecoder4WaveEditor::SetDecoderMakerForTesting({});
        ApplicationFile::SeaDict().Replace({});
    }
    // Builds a block as the decoder reads it: the first word holds 0x55, the bus, the data length
    // and 0xAA from the low byte up, the second the identifier, the next two the data. Eight bytes
    // on bus 1 give 0xAA080155.
    static CanMessageBlock_s Block(uint32_t id, std::vector<uint8_t> const& data, uint8_t bus = 1) {
        CanMessageBlock_s block{};
        block.words[0] = 0x55u | (uint32_t{bus} << 8) | (static_cast<uint32_t>(data.size()) << 16) | 0xAA000000u;
        block.words[1] = id;
        // Data bytes fill each word from its low end, so 0x10, 0x27 becomes 0x2710 in words[2].
        // Bytes after the eighth are not stored, though the length byte still counts them.
        for (size_t i = 0; i < data.size() && i < 8; ++i)
            block.words[2 + i / 4] |= uint32_t{data[i]} << (8 * (i % 4));
        return block;
    }

    std::vector<Box> boxes;

private:
    platform::MessageBoxHook m_previous;
};

// The signals of the fixture tied to application signals 100 + k, all but "Tail".
std::map<std::string, int> TieSignals() {
    char const* names[] = {"Speed",   "Temp",  "Torque", "Flags", "Wide", "Long32", "Signed28", "Moto32",
                           "Vehicle", "Pedal", "Bit",    "A",     "B",    "C",      "E"};
    std::map<std::string, int> ids;
    // The ties outlive this controller: a decoder made later in the test finds them because it
    // uses the same instance name, "DBC Decoder".
    DbcXmlController controller(L"DBC Decoder", {});
    int k = 0;
    for (char const* name : names) {
        ids[name] = 100 + k;
        // The position in the list gives the number: "Speed" is tied to 100, "Temp" to 101 and "E"
        // to 114.
        controller.SetTie(std::wstring(name, name + std::strlen(name)), {100 + k, k, true});
        ++k;
    }
    // An untied signal is still decoded and comes out with application signal -1, so the model's
    // values for it are expected under that number.
    ids["Tail"] = -1;
    return ids;
}

// The model writes random-access records to a file and prints one line per decoded value; the same
// records then go through this decoder, and both sides must agree record by record and in which
// signals were seen.
TEST_F(WaveEditor, RecordsDecodeAsCanmatrixDecodesTheirFrames) {
    std::map<std::string, int> const ids = TieSignals();
    CCanDecoder4WaveEditor decoder;
    for (auto const& [name, id] : ids)
        if (id >= 0)
            decoder.AppSignalBekanntmachen(id, Wide(name));
    // Announced to the decoder but tied to no signal of the description, so it must never be
    // marked as seen.
    decoder.AppSignalBekanntmachen(999, L"Never");
    ASSERT_TRUE(decoder.Create());
    EXPECT_TRUE(decoder.GetCreateErrorText().IsEmpty());
    decoder.SetDecoderXmlFile(Wide(kDbc));
    ASSERT_TRUE(boxes.empty());
    CString file;
    ASSERT_TRUE(decoder.GetDecoderXmlFile(file));
    EXPECT_EQ(file, Wide(kDbc));

    platform::testing::TempFolder folder;
    std::string const records = (folder.Path() / "records.bin").string();
    // The script's error output is discarded; if it fails, the count of records read back is what
    // shows it.
    std::vector<std::string> const lines = platform::testing::CommandOutputLines(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(TestData() + "/wave_records.py") + " " +
        platform::testing::ShellQuoted(kDbc) + " " + platform::testing::ShellQuoted(records) + " 3000 7 2>/dev/null");
    std::ifstream in(records, std::ios::binary);
    std::vector<CanMessageBlock_s> blocks;
    CanMessageBlock_s block{};
    // Records are read straight into the struct, so the script has to write its exact memory
    // layout. An incomplete record at the end stops the loop and is left out.
    while (in.read(reinterpret_cast<char*>(&block), sizeof(block)))
        blocks.push_back(block);
    ASSERT_EQ(blocks.size(), 3000u);
    // Multisets, because the order of the values within one frame is not compared, while a value
    // delivered twice must still show up as a difference.
    std::vector<std::multiset<std::pair<int, float>>> theirs(blocks.size());
    std::set<int> seenByThem;
    for (std::string const& line : lines) {
        std::istringstream fields(line);
        size_t index = 0;
        std::string name;
        double value = 0;
        ASSERT_TRUE(fields >> index >> name >> value) << line;
        ASSERT_LT(index, blocks.size());
        // The decoder delivers floats, so the model's double is narrowed first and can then be
        // compared for exact equality. A name missing from `ids` throws here.
        theirs[index].insert({ids.at(name), static_cast<float>(value)});
        seenByThem.insert(ids.at(name));
    }
    decoder.StartDecoderSession();
    size_t compared = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        unsigned const count = decoder.DecodeCanMessage(blocks[i]);
        ASSERT_EQ(count, decoder.NumResults());
        std::multiset<std::pair<int, float>> ours;
        for (unsigned k = 0; k < count; ++k)
            ours.insert({decoder.AppSignalId(k), decoder.ResultValue(k)});
        ASSERT_EQ(ours, theirs[i]) << "record " << i;
        compared += count;
    }
    // Keeps the comparison from passing on records that hardly decode to anything.
    EXPECT_GT(compared, 5000u);
    for (auto const& [name, id] : ids) {
        if (id >= 0) {
            // Checked both ways: a signal the model decoded must be marked, and one it did not
            // decode must not be.
            EXPECT_EQ(decoder.AppSigIdGesehen(id), seenByThem.count(id) == 1) << name;
        }
    }
    EXPECT_FALSE(decoder.AppSigIdGesehen(999));
    decoder.EndDecoderSession();
    // A new session: nothing seen until a frame decodes a tied signal.
    decoder.StartDecoderSession();
    EXPECT_FALSE(decoder.AppSigIdGesehen(100));
    EXPECT_EQ(decoder.DecodeCanMessage(Block(0x7FF, {1, 2, 3, 4, 5, 6, 7, 8})), 0u) << "not described";
    EXPECT_FALSE(decoder.AppSigIdGesehen(100));
    // A multiplexed message: only the signals of the switch value.
    EXPECT_EQ(decoder.DecodeCanMessage(Block(512, {0x00, 0x10, 0x20, 0x30, 0, 0, 0, 0})), 2u);
    // These frames differ only in their first byte: 0x00 selects two signals, 0x01 one, and 0x05
    // none at all.
    EXPECT_EQ(decoder.DecodeCanMessage(Block(512, {0x01, 0x10, 0x20, 0x30, 0, 0, 0, 0})), 1u);
    EXPECT_EQ(decoder.DecodeCanMessage(Block(512, {0x05, 0x10, 0x20, 0x30, 0, 0, 0, 0})), 0u);
    EXPECT_TRUE(decoder.AppSigIdGesehen(ids.at("A")));
    EXPECT_FALSE(decoder.AppSigIdGesehen(ids.at("Speed")));
}

// A missing component makes Create return false and keep the error text, and the host may go on
// calling the decoder as if nothing had happened; other errors are thrown on to it.
TEST_F(WaveEditor, WithoutTheComponentsCreateFailsAndKeepsTheReason) {
    CCanDecoder4WaveEditor::SetDecoderMakerForTesting([](CDbcDecoder::DecodedFn) -> std::unique_ptr<CDbcDecoder> {
        throw Brenlo::Project::MissingComponentError("Could not load file or assembly 'ZorCanDecoderLib'");
    });
    CCanDecoder4WaveEditor decoder;
    decoder.AppSignalBekanntmachen(100, L"Speed");
    EXPECT_FALSE(decoder.Create());
    EXPECT_EQ(decoder.GetCreateErrorText(), L"Could not load file or assembly 'ZorCanDecoderLib'");
    EXPECT_EQ(decoder.Decoder(), nullptr);
    // From here on there is no inner decoder. Setters must do nothing, getters must answer false,
    // and decoding must give 0 results, all without a message box.
    decoder.SetDecoderXmlFile(Wide(kDbc));
    decoder.SetDecoderXmlText(L"BO_ 1 X: 8 E\n");
    decoder.SetAutoSaveXmlFile(true);
    decoder.CallDecoderSettings();
    decoder.RegisterWindowsCallback(nullptr, 1, 2);
    CString text;
    EXPECT_FALSE(decoder.GetDecoderXmlFile(text));
    EXPECT_FALSE(decoder.GetDecoderXmlText(text));
    decoder.StartDecoderSession();
    EXPECT_EQ(decoder.DecodeCanMessage(Block(256, {1, 2, 3, 4, 5, 6, 7, 8})), 0u);
    EXPECT_FALSE(decoder.AppSigIdGesehen(100));
    EXPECT_TRUE(boxes.empty());
    // Other failures of the construction reach the host.
    CCanDecoder4WaveEditor::SetDecoderMakerForTesting([](CDbcDecoder::DecodedFn) -> std::unique_ptr<CDbcDecoder> {
        throw Brenlo::Project::ComponentError("broken");
    });
    CCanDecoder4WaveEditor other;
    // Only the missing-component error is turned into a false result, since the host could not
    // tell a broken component from an absent one otherwise.
    EXPECT_THROW(other.Create(), Brenlo::Project::ComponentError);
}

// A message-only window that keeps the messages it gets.
class Listener : public CWnd {
public:
    Listener() { EXPECT_TRUE(CreateEx(0, L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr)); }
    // Destroyed here rather than in the base class, while `got` and the WindowProc override still
    // exist for the messages that destruction sends.
    ~Listener() override { DestroyWindow(); }
    std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> got;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Numbers below WM_USER belong to the system, such as those sent while the window is
        // created and destroyed; leaving them out lets the test count the notices exactly.
        if (message >= WM_USER)
            got.push_back({message, {wParam, lParam}});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(WaveEditor, AConfirmedSettingsChangeReloadsAndPostsTheNotice) {
    CCanDecoder4WaveEditor decoder;
    decoder.AppSignalBekanntmachen(7, L"Engine speed");
    ASSERT_TRUE(decoder.Create());
    decoder.SetDecoderXmlFile(Wide(kDbc));
    int reloads = 0;
    // Counts every reload of the inner decoder, whether or not a notice follows it.
    decoder.Decoder()->RegisterOnDecoderModification([&] { ++reloads; });
    std::vector<Brenlo::ZorCanLib::DecoderSettings::AppSignal> offered;
    bool autoSave = false;
    // Plays a user who ties "Speed" to application signal 7 and confirms; the return value true is
    // what sets off the reload and the notice.
    DbcXmlController::SetDialogHook([&](DbcXmlController& controller) {
        offered = controller.ApplicationSignals();
        autoSave = controller.AutoSaveFile();
        controller.SetTie(L"Speed", {7, 3, true});
        return true;
    });
    Listener window;
    decoder.SetAutoSaveXmlFile(true);
    decoder.RegisterWindowsCallback(window.GetSafeHwnd(), WM_USER + 5, 77);
    decoder.CallDecoderSettings();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].Id, 7);
    EXPECT_EQ(offered[0].Name, L"Engine speed");
    // The host announces only a number and a name, so the unit reaches the dialog as this
    // placeholder.
    EXPECT_EQ(offered[0].Unit, L"(not set)");
    EXPECT_TRUE(autoSave);
    EXPECT_EQ(reloads, 1);
    // The notice is posted, not sent, so it arrives only once the message queue is pumped.
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return !window.got.empty(); }));
    ASSERT_EQ(window.got.size(), 1u);
    EXPECT_EQ(window.got[0].first, static_cast<UINT>(WM_USER + 5));
    EXPECT_EQ(window.got[0].second.first, 77u);
    EXPECT_EQ(window.got[0].second.second, 0);
    // The reload took the new tie.
    decoder.StartDecoderSession();
    // All five values of the message count as results although only "Speed" is tied; the seen mark
    // is kept for the tied signal.
    EXPECT_EQ(decoder.DecodeCanMessage(Block(256, {0x10, 0x27, 0, 0, 0, 0, 0, 0})), 5u);
    EXPECT_TRUE(decoder.AppSigIdGesehen(7));

    // Message number 0, or no window: reloaded, nothing posted.
    decoder.RegisterWindowsCallback(window.GetSafeHwnd(), 0, 77);
    decoder.CallDecoderSettings();
    decoder.RegisterWindowsCallback(nullptr, WM_USER + 5, 77);
    decoder.CallDecoderSettings();
    // A handle that belongs to no window: the post cannot succeed, yet the reload must still take
    // place.
    decoder.RegisterWindowsCallback(reinterpret_cast<HWND>(static_cast<intptr_t>(0x7FFF1234)), WM_USER + 5, 77);
    decoder.CallDecoderSettings();
    // One reload from the first confirmation and three from the calls that posted nothing.
    EXPECT_EQ(reloads, 4);
    // The condition never holds, so the queue is pumped for the full 50 ms and a stray notice
    // would have time to arrive.
    platform::testing::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(window.got.size(), 1u);
    // Cancelled: no reload.
    DbcXmlController::SetDialogHook([](DbcXmlController&) { return false; });
    decoder.RegisterWindowsCallback(window.GetSafeHwnd(), WM_USER + 5, 77);
    decoder.CallDecoderSettings();
    EXPECT_EQ(reloads, 4);
}

TEST_F(WaveEditor, FaultsOfTheDescriptionAreShownInBoxesByType) {
    CCanDecoder4WaveEditor decoder;
    ASSERT_TRUE(decoder.Create());
    decoder.SetDecoderXmlFile(L"/nowhere/none.dbc");
    // One unreadable file raises two boxes in this order: first the error with its reason, then
    // the warning to choose another file.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Syntax error in DBC/XML!\n\n/nowhere/none.dbc: the file cannot be read");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(boxes[1].text, L"Error in reading DBC/XML file! Please choose a different file later.");
    EXPECT_EQ(boxes[1].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    // Refused text: the controller's box, nothing reloaded.
    boxes.clear();
    decoder.SetDecoderXmlText(L"BO_ x");
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 tests for a prefix; the parser's own wording after the line number is
    // left open.
    EXPECT_EQ(boxes[0].text.rfind(L"Syntax error in DBC/XML!\n\nDBC Decoder:1: ", 0), 0u);
    // A description the analysis cannot read: its box, with the text alone.
    boxes.clear();
    // Written straight into the dictionary, past the controller's check of new text, so that the
    // analysis is the first to meet the fault. The bad signal is on the second line, hence ":2:"
    // below.
    ApplicationFile::SeaDict().Set(L"DBC Decoder.Description", L"BO_ 1 X: 8 E\n SG_ bad");
    decoder.Decoder()->DbcXmlBeschreibungInterpretieren();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind(L"DBC Decoder:2: ", 0), 0u);
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    struct Case {
        int type;
        UINT icon;
    } const cases[] = {{4, MB_ICONERROR}, {3, MB_ICONWARNING}, {0, MB_ICONINFORMATION}, {7, MB_ICONINFORMATION}};
    // Types 4 and 3 have icons of their own; 0 and 7 show that other numbers fall back to the
    // information icon.
    for (Case const& k : cases)
        EXPECT_EQ(Cordex::MessageBoxType(k.type) & MB_ICONMASK, k.icon) << k.type;
}

TEST_F(WaveEditor, MoreThanSixtyFourValuesOfAFrameAreCountedNotStored) {
    std::wstring dbc = L"BO_ 300 Bits: 8 ECU\n";
    DbcXmlController controller(L"DBC Decoder", {});
    for (int k = 0; k < 70; ++k) {
        // Start bits wrap at 64, so S64 to S69 share bits 0 to 5 with S0 to S5 and all 70 signals
        // lie within the 8 data bytes.
        dbc += L" SG_ S" + std::to_wstring(k) + L" : " + std::to_wstring(k % 64) + L"|1@1+ (1,0) [0|1] \"\" HOST\n";
        controller.SetTie(L"S" + std::to_wstring(k), {k, 0, true});
    }
    CCanDecoder4WaveEditor decoder;
    ASSERT_TRUE(decoder.Create());
    decoder.SetDecoderXmlText(dbc.c_str());
    CString text;
    ASSERT_TRUE(decoder.GetDecoderXmlText(text));
    decoder.StartDecoderSession();
    // The return value is the number stored, not the number decoded: of 70 values 64 are kept and
    // the other 6 are counted as dropped.
    EXPECT_EQ(decoder.DecodeCanMessage(Block(300, {0xFF, 0, 0, 0, 0, 0, 0, 0})), 64u);
    EXPECT_EQ(decoder.NumResults(), 64u);
    EXPECT_EQ(decoder.DroppedResults(), 6u);
    decoder.StartDecoderSession();
    // Starting a session clears the count of dropped results as well.
    EXPECT_EQ(decoder.DroppedResults(), 0u);
}

TEST(CordexRuntimeLink, AStatelessContextHasNoProjectAndStoresNothing) {
    using namespace Brenlo::Project;
    ASSERT_TRUE(CordexRuntime::InitStatelessApplication());
    EXPECT_EQ(ApplicationSeaBase::TheBaseApplicationSea().User(), L"DefaultUser");
    EXPECT_EQ(ApplicationSeaBase::TheBaseApplicationSea().Project(), L"DefaultProject");
    EXPECT_EQ(ApplicationFile::PersistanceConnectionType(), L"Stateless");
    // With a stateless connection there is no medium to write to, and the call must simply return.
    CordexRuntime::StoreSettingsToMedium();
    // The connection type is shared by the process, so it must not stay "Stateless" for tests that
    // run later.
    ApplicationFile::PersistanceConnectionType(L"");
}

}  // namespace
