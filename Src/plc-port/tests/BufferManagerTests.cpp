// The process image: byte, bit, BCD and area access through the masks, names from
// "ParIoConf.sea", the text lines of its input wire, the I/O module tree and the relay of main
// commands, the refresh cycle and the rows of the I/O dialog.

#include "PlexoTestSupport.h"

#include "plc-port/BufferManager.h"
#include "plc-port/ParIoDlgBits.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

// An I/O module of the image's own tree: records the commands it is sent.
class CRecordingIoModule : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CRecordingIoModule)
public:
    static std::vector<std::wstring>& Log() {
        static std::vector<std::wstring> log;
        return log;
    }
    void Create(CString const& name, CModule* parent) override {
        CModule::Create(name, parent);
        for (wchar_t const* command : {L"BufferManager", L"PostConfigure", L"Refresh", L"ThreadCall", L"Busy"})
            CommandDispatcher()->AddClient(command, this, AsCommandHandler(&CRecordingIoModule::OnCommand), Name(),
                                           const_cast<wchar_t*>(command));
    }
    long OnCommand(unsigned long value, void const* data, wchar_t const*, void const* command) {
        std::wstring entry = static_cast<wchar_t const*>(command);
        entry += L" " + std::to_wstring(value) + (data != nullptr ? L" data" : L"");
        Log().push_back(entry);
        if (entry.rfind(L"BufferManager", 0) == 0)
            manager = static_cast<CBufferManager*>(const_cast<void*>(data));
        return 0;
    }
    long OnMain(unsigned long value, void const*, wchar_t const* text, void const* clientData) {
        Log().push_back(L"main " + std::to_wstring(value) + L" " + (text != nullptr ? text : L"") + L" " +
                        std::to_wstring(reinterpret_cast<intptr_t>(clientData)));
        return 4;
    }
    CBufferManager* manager = nullptr;
};

IMPLEMENT_DYNCREATE(CRecordingIoModule, CModule)

namespace {

// The image with a look at its physical bytes.
class PeekingImage : public CBufferManager {
public:
    int Physical(int address) {
        return static_cast<unsigned char>(CBufferManager::GetBuffer(address)[(address < 0 ? -address : address) - 1]);
    }
};

CModuleRegister g_recordingIoModule(RUNTIME_CLASS(CRecordingIoModule), L"CRecordingIoModule");

std::filesystem::path ConfigFile() {
    static platform::testing::TempFolder const folder("plexo-tests");
    return folder / "ParIoConf.sea";
}

class ProcessImage : public ::testing::Test {
protected:
    ~ProcessImage() override {
        CSeaBase::ApplicationSea()->Delete(L"Image-ParIoFile");
        CRecordingIoModule::Log().clear();
    }

    // Writes the configuration lines and builds the image module "Image".
    PeekingImage* Build(std::vector<std::string> const& lines) {
        {
            std::ofstream file(ConfigFile(), std::ios::binary);
            file << "\xEF\xBB\xBF";
            for (std::string const& line : lines)
                file << line << "\r\n";
        }
        CSeaBase::ApplicationSea()->LookupSetString(L"Image-ParIoFile", CString(ConfigFile().c_str()));
        image = tree.Add<PeekingImage>(tree.root, L"Image", L"Image");
        tree.Add<CModuleInputWire>(*image, L"Input", L"ImageLines");
        sender = tree.Add<CModuleOutputWire>(tree.root, L"Lines", L"ImageLines");
        tree.Start();
        return image;
    }

    void Line(wchar_t const* text) { sender->SendData(text, static_cast<unsigned long>(std::wcslen(text)), nullptr); }

    // Fresh seas that outlive the tree: the byte windows store their open state at the end.
    seatest::ScopedSeas seas;
    plexotest::Tree tree;
    PeekingImage* image = nullptr;
    CModuleOutputWire* sender = nullptr;
};

std::vector<std::string> const kEightByFour = {"Image_BufferParams: 8 4", "Image_Mask: {", "\t3 3 255",
                                               "} \t;-- Image_Mask"};

TEST_F(ProcessImage, MasksBitsBcdAndAreasFollowTheAddressing) {
    Build(kEightByFour);
    ASSERT_EQ(image->InputLength(), 8);
    // Physical 0x0F behind mask 255 reads as 0xF0.
    image->WriteByte(3, static_cast<char>(0xF0));
    EXPECT_EQ(image->ReadByte(3), static_cast<char>(0xF0));
    EXPECT_EQ(image->Physical(3), 0x0F);
    image->WriteByte(3, 0);
    EXPECT_EQ(image->Physical(3), 0xFF);
    EXPECT_EQ(image->GetBit(3, 0), 0);
    image->SetBit(-2, 9, 1);
    EXPECT_EQ(image->ReadByte(-2), 1) << "bit 9 is taken as bit 0";

    image->WriteByte(8, 0x5A);
    EXPECT_EQ(image->ReadByte(8), 0x5A);
    EXPECT_EQ(image->GetBit(8, 7), 0);
    EXPECT_EQ(image->GetBit(8, 6), 1);
    EXPECT_EQ(image->ReadByte(9), 0);
    image->WriteByte(9, 1);
    EXPECT_EQ(image->ReadByte(9), 0);

    for (int n = 5; n <= 8; ++n)
        image->WriteByte(n, static_cast<char>(n));
    struct AreaCase {
        int address;
        int length;
        std::string expected;
    };
    AreaCase const areas[] = {{5, 3, "\x05\x06\x07"}, {6, 3, "\x06\x07\x08"}, {7, 3, "zzz"}, {1, 0, "zzz"}};
    for (AreaCase const& row : areas) {
        std::string out(3, 'z');
        image->ReadArea(row.address, row.length, out.data());
        EXPECT_EQ(out, row.expected) << row.address << " " << row.length;
    }
    std::string const three("\x01\x02\x03", 3);
    image->WriteArea(2, 3, three.data());
    std::string out(3, 0);
    image->ReadArea(2, 3, out.data());
    EXPECT_EQ(out, three) << "an area over the masked byte reads back as written";

    image->WriteByte(0, 0x41);
    EXPECT_EQ(image->ReadByte(0), 0x41);
    EXPECT_EQ(image->GetBit(0, 0), 1);

    image->WriteByte(4, 0x23);
    image->SetBCD(4, 4, 9);
    EXPECT_EQ(static_cast<unsigned char>(image->ReadByte(4)), 0x93);
    EXPECT_EQ(image->ReadBCD(4, 4), 9);
    EXPECT_EQ(image->ReadBCD(4, 0), 3);

    image->ClearBuffer(1);
    EXPECT_EQ(image->ReadByte(4), 0);
    EXPECT_EQ(image->ReadByte(-2), 1);
    image->ClearBuffer(0);
    EXPECT_EQ(image->ReadByte(-2), 0);

    EXPECT_EQ(image->RetrieveByteBit(L""), CPoint(0, 10));
    EXPECT_EQ(image->RetrieveByteBit(L"NoSuchName"), CPoint(0, 10));
}

TEST_F(ProcessImage, ConfigurationGivesLengthsMasksNamesAndTitles) {
    Build({"Image_BufferParams: 8 8", "Image_Mask: {", "\t3 1 255", "\t-2 -1 1", "\t-1 1 15", "\t8 12 255",
           "} \t;-- Image_Mask", "Image_Identifier: {", "\t2 5 Start", "\t-3 -1 Lamp", "\t5 -4 Serial", "\t-6 -2 Code",
           "} \t;-- Image_Identifier"});
    EXPECT_EQ(image->RetrieveByteBit(L"Start"), CPoint(2, 5));
    EXPECT_EQ(image->BitDialog(2)->m_bitNames[5], CString(L"Start"));
    EXPECT_EQ(image->RetrieveByteBit(L"Lamp"), CPoint(-3, -1));
    EXPECT_EQ(image->RetrieveByteBit(L"Lamp#7"), CPoint(-3, 7));
    EXPECT_EQ(image->GetParDlgTitel(-3), CString(L"Lamp"));
    EXPECT_EQ(image->RetrieveByteBit(L"Serial"), CPoint(5, -4));
    for (int k = 1; k <= 4; ++k) {
        CString name;
        name.Format(L"Serial_%d", k);
        EXPECT_EQ(image->RetrieveByteBit(name), CPoint(4 + k, -1));
        EXPECT_EQ(image->GetParDlgTitel(4 + k), name);
    }
    EXPECT_EQ(image->RetrieveByteBit(L"Serial_2#0"), CPoint(6, 0));
    EXPECT_EQ(image->RetrieveByteBit(L"Code_1"), CPoint(-6, -1));
    EXPECT_EQ(image->RetrieveByteBit(L"Code_2"), CPoint(-7, -1));
    EXPECT_EQ(image->RetrieveByteBit(L"In_1#3"), CPoint(1, 3));
    EXPECT_EQ(image->RetrieveByteBit(L"Out_0"), CPoint(0, -1));
    EXPECT_EQ(image->GetParDlgTitel(-8), CString(L"Out_8"));
    EXPECT_EQ(image->GetParDlgTitel(9), CString());
}

TEST_F(ProcessImage, MaskLinesSetTheBytesOfTheirRanges) {
    Build({"Image_BufferParams: 4 2", "Image_Mask: {", "\t3 1 255", "\t-1 1 15", "\t4 6 240", "} \t;-- Image_Mask"});
    // After post-create every byte holds logical 0, so its physical value is its mask.
    std::pair<int, int> const expected[] = {{1, 15}, {2, 255}, {3, 255}, {4, 240}, {-1, 15}, {-2, 0}};
    for (auto const& [address, mask] : expected)
        EXPECT_EQ(image->Physical(address), mask) << address;
}

TEST_F(ProcessImage, InputWireLinesSetBitsBytesDigitsAndAreas) {
    Build(
        {"Image_BufferParams: 8 8", "Image_Identifier: {", "\t5 -4 Serial", "\t4 4 High", "} \t;-- Image_Identifier"});
    seatest::ReportRecorder reports;
    Line(L"  BIT In_2#3 1");
    EXPECT_EQ(image->ReadByte(2), 8);
    Line(L"bit In_2#4 1");
    EXPECT_EQ(image->ReadByte(2), 8) << "the kind is case-sensitive";
    image->WriteByte(0, 1);
    Line(L"BIT  In_2#3 0");
    EXPECT_EQ(image->ReadByte(2), 8) << "an empty name word acts on the scratch byte";
    EXPECT_EQ(image->ReadByte(0), 0);
    Line(L"BYTE Out_3 65");
    EXPECT_EQ(image->ReadByte(-3), 65);
    image->WriteByte(4, 0x23);
    Line(L"BCD High 9");
    EXPECT_EQ(static_cast<unsigned char>(image->ReadByte(4)), 0x93);

    std::string area(4, 'z');
    Line(L"AREA Serial AB");
    image->ReadArea(5, 4, area.data());
    EXPECT_EQ(area, std::string("AB\0\0", 4)) << "a short text fills the rest of the area with zeros";
    Line(L"AREA Serial ABCDEFG");
    image->ReadArea(5, 4, area.data());
    EXPECT_EQ(area, "ABCD") << "a long text is cut to the area";
    EXPECT_EQ(image->ReadByte(9), 0);
    Line(L"AREA Serial_1 Q");
    EXPECT_EQ(image->ReadByte(5), 'Q') << "a byte name is an area of one";
    Line(L"AREA Nobody X");
    Line(L"WORD Out_3 1");
    EXPECT_EQ(image->ReadByte(-3), 65);
    EXPECT_FALSE(reports.Containing(L"\u00DE BIT In_2#3 1").empty());
    EXPECT_FALSE(reports.Containing(L"\u00DE WORD Out_3 1").empty());
}

TEST_F(ProcessImage, TheIoTreeIsIntroducedRefreshedAndReachesTheMainTree) {
    Build({"Image_BufferParams: 2 2", "Image_IoModules: {", "\tCRecordingIoModule Io Io 0", "} \t;-- Image_IoModules"});
    auto& log = CRecordingIoModule::Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], L"BufferManager 0 data");
    EXPECT_EQ(log[1], L"PostConfigure 0");
    auto* io = static_cast<CRecordingIoModule*>(image->IoModuleTree()->FindModule(L"Io"));
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->manager, image);

    log.clear();
    image->RegularCall();
    EXPECT_EQ(log, (std::vector<std::wstring>{L"Refresh 0 data", L"ThreadCall 0 data"}));

    log.clear();
    auto const handler = static_cast<CBufferManager::MainHandler>(&CRecordingIoModule::OnMain);
    image->AddMainClient(L"Gong", static_cast<CCommandDispatcherClient*>(io), handler, L"first", nullptr);
    image->AddMainClient(L"Gong", static_cast<CCommandDispatcherClient*>(io), handler, L"second",
                         reinterpret_cast<void*>(7));
    EXPECT_EQ(image->IoModuleTree()->CommandDispatcher()->NrClients(L"MainCmd1"), 1);
    EXPECT_EQ(image->IoModuleTree()->CommandDispatcher()->NrClients(L"MainCmd2"), 1);
    tree.dispatcher.ProcessCommand(L"Gong", 3, nullptr, L"t");
    EXPECT_EQ(log, (std::vector<std::wstring>{L"main 3 t 0", L"main 3 t 7"}));

    log.clear();
    EXPECT_EQ(image->ProcessMainCmdBusy(L"Gong", 1, nullptr, L"b"), 4) << "the main dispatcher's result";
    EXPECT_EQ(log, (std::vector<std::wstring>{L"Busy 1", L"main 1 b 0", L"main 1 b 7", L"Busy 0"}));
}

TEST_F(ProcessImage, OpenByteWindowsMonitorChangesInTheRefresh) {
    Build({"Image_BufferParams: 4 2"});
    seatest::ReportRecorder reports;
    CBufferManagerDlg* dialog = image->Dialog();
    dialog->m_inMonitor = 1;
    image->WriteByte(3, 1);
    image->RegularCall();
    EXPECT_TRUE(reports.Reports().empty()) << "a closed window writes nothing";
    image->ShowParDlg(3);
    image->RegularCall();
    std::size_t const before = reports.Reports().size();
    image->WriteByte(3, 3);
    image->RegularCall();
    auto const all = reports.Reports();
    std::vector<std::wstring> texts;
    for (std::size_t i = before; i < all.size(); ++i)
        texts.push_back(all[i].text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"In_3#1: 1\n", L"In_3: 3 '\x03'\n", L"---------------\n",
                                                L"----------------------\n"}));
}

TEST_F(ProcessImage, AByteWindowOpenAtTheEndOpensAgainAtTheNextStart) {
    Build({"Image_BufferParams: 8 4"});
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    ASSERT_NE(preferences, nullptr);
    const CString key = L"Image_7.DisplayState";
    const auto stored = [&] {
        int value = -1;
        preferences->LookupInt(lookup::readonly, key, value);
        return value;
    };
    {
        CParIoDlgBits window(image, 7);
        window.OpenDialog();
    }
    EXPECT_EQ(stored(), 1) << "the open window's state is stored as it goes";
    {
        CParIoDlgBits window(image, 7);
        EXPECT_EQ(window.DisplayState(lookup::read), 1);
        window.OpenDialog();
        window.Close();
    }
    EXPECT_EQ(stored(), 0) << "closed by the user: it stays closed";
    preferences->Delete(key);
}

TEST_F(ProcessImage, FunctionRowsAndByteRowsOfTheDialog) {
    Build({"Image_BufferParams: 4 2"});
    CBufferManagerDlg* dialog = image->Dialog();
    EXPECT_EQ(image->SetDialogRow(3.5f, L"Start", L"1"), 0) << "window not open";
    image->OnPopupDialog();
    EXPECT_EQ(image->SetDialogRow(3.5f, L"Start", L"1"), 0);
    auto& inputs = dialog->FunctionList(1);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].key, 350);
    EXPECT_EQ(inputs[0].columns[0], CString(L"3.5"));
    EXPECT_EQ(inputs[0].columns[2], CString(L"1"));
    image->SetDialogRow(3.5f, L"Start", L"");
    EXPECT_EQ(inputs[0].columns[2], CString(L"''"));
    image->SetDialogRow(-2.1f, L"Lamp", L"0");
    EXPECT_EQ(dialog->FunctionList(-1).at(0).columns[0], CString(L"2.1"));
    EXPECT_EQ(image->SetDialogRow(12.0f, L"Far", L"1"), 0);
    EXPECT_EQ(inputs.size(), 1u);
    dialog->ClickFunctionRow(1, 0);
    EXPECT_EQ(image->SetDialogRow(3.5f, L"Start", L"1"), 1);
    EXPECT_EQ(image->SetDialogRow(3.5f, L"Start", L"1"), 0);

    dialog->m_outFrom = -1;
    dialog->RangesEdited(-1);
    EXPECT_EQ(dialog->m_outFrom, 0.0f);
    dialog->m_outTo = 2;
    dialog->SetView(-1, 1);
    EXPECT_TRUE(inputs.empty()) << "switching a view clears both sides";
    image->WriteByte(-2, 'A');
    image->RegularCall();
    auto const& bytes = dialog->ByteList(-1);
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[0].key, 2);
    EXPECT_EQ(bytes[0].columns[1], CString(L"Out_2"));
    EXPECT_EQ(bytes[0].columns[2], CString(L"65 'A'"));
    EXPECT_EQ(bytes[2].key, 0);
    EXPECT_EQ(bytes[2].columns[2], CString(L"0 ''"));
}

TEST_F(ProcessImage, FunctionRowsWithoutAUsableKeyAddNothing) {
    Build({"Image_BufferParams: 4 2"});
    CBufferManagerDlg* dialog = image->Dialog();
    image->OnPopupDialog();
    dialog->m_inTo = std::numeric_limits<float>::infinity();
    dialog->m_outTo = std::numeric_limits<float>::infinity();
    float const nan = std::numeric_limits<float>::quiet_NaN();
    for (float const key : {nan, -nan, std::numeric_limits<float>::infinity(), -1e30f, 1e30f})
        EXPECT_EQ(image->SetDialogRow(key, L"Start", L"1"), 0) << key;
    EXPECT_TRUE(dialog->FunctionList(1).empty());
    EXPECT_TRUE(dialog->FunctionList(-1).empty());
    EXPECT_EQ(image->SetDialogRow(3.5f, L"Start", L"1"), 0);
    EXPECT_EQ(dialog->FunctionList(1).size(), 1u);
}

TEST_F(ProcessImage, ByteListRangesBeyondAnyImageOrNoNumberStayBounded) {
    Build({"Image_BufferParams: 4 2"});
    CBufferManagerDlg* dialog = image->Dialog();
    image->OnPopupDialog();
    dialog->SetView(1, 1);
    dialog->m_inTo = 20000.0f;
    image->RegularCall();
    ASSERT_EQ(dialog->ByteList(1).size(), static_cast<std::size_t>(CBufferManager::kMaxImageLength));
    EXPECT_EQ(dialog->ByteList(1).front().key, CBufferManager::kMaxImageLength);

    float const nan = std::numeric_limits<float>::quiet_NaN();
    dialog->m_inFrom = nan;
    dialog->RangesEdited(1);
    EXPECT_EQ(dialog->m_inFrom, 1.0f) << "a lower value that is no number becomes the minimum";
    dialog->m_outFrom = nan;
    dialog->RangesEdited(-1);
    EXPECT_EQ(dialog->m_outFrom, 0.0f);
    dialog->m_inTo = nan;
    dialog->ClearLists(1);
    image->RegularCall();
    EXPECT_TRUE(dialog->ByteList(1).empty());
}

TEST_F(ProcessImage, OutputSimulationKeepsTheRealImageAndCanClearItFirst) {
    Build({"Image_BufferParams: 2 2"});
    CBufferManagerDlg* dialog = image->Dialog();
    image->WriteByte(-1, 7);
    dialog->m_outResetSim = 1;
    image->OnUserIfCommand(2);
    EXPECT_EQ(dialog->m_outSimulation, 1);
    image->WriteByte(-1, 9);
    EXPECT_EQ(image->ReadByte(-1), 9);
    image->OnUserIfCommand(2);
    EXPECT_EQ(image->ReadByte(-1), 9) << "the class's own image is the real one here";
}

TEST_F(ProcessImage, OversizedLengthsAndAreasStayBounded) {
    seatest::ReportRecorder reports;
    Build({"Image_BufferParams: 2000000000 -5", "Image_Mask: {", "\t-2000000000 2000000000 1", "} \t;-- Image_Mask",
           "Image_Identifier: {", "\t1 -2000000000 Huge", "\t3", "} \t;-- Image_Identifier"});
    EXPECT_EQ(image->InputLength(), 8192);
    EXPECT_EQ(image->OutputLength(), 0);
    EXPECT_EQ(image->RetrieveByteBit(L"Huge_8192"), CPoint(8192, -1));
    EXPECT_FALSE(reports.Containing(L"image length").empty());
}

// The configuration's numbers are clamped to int: the most negative address and length are the
// ends of that range, and the input wire's lines on them change no byte of either image.
TEST_F(ProcessImage, AddressesAndLengthsAtTheEndsOfTheIntRangeChangeNothing) {
    Build({"Image_BufferParams: 8 8", "Image_Identifier: {", "\t-2147483648 -2 Low", "\t1 -2147483648 Min",
           "\t-99999999999 3 Far", "\t2147483647 -2 High", "} \t;-- Image_Identifier"});
    EXPECT_EQ(image->RetrieveByteBit(L"Low"), CPoint(std::numeric_limits<int>::min(), -2));
    EXPECT_EQ(image->RetrieveByteBit(L"Min"), CPoint(1, std::numeric_limits<int>::min()));
    for (wchar_t const* line : {L"AREA Min AB", L"AREA Low AB", L"AREA High AB", L"BYTE Low 7", L"BIT Low 1",
                                L"BCD Low 3", L"BYTE Far 9", L"BIT Far 1", L"BYTE High 5"})
        Line(line);
    for (int address = 1; address <= 8; ++address) {
        EXPECT_EQ(image->ReadByte(address), 0) << address;
        EXPECT_EQ(image->ReadByte(-address), 0) << -address;
    }
    EXPECT_EQ(image->ReadByte(std::numeric_limits<int>::min()), 0);
    std::string area(2, 'z');
    image->ReadArea(std::numeric_limits<int>::min(), 2, area.data());
    EXPECT_EQ(area, "zz") << "an area outside the image reads nothing";
}

}  // namespace
