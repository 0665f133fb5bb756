// A configured set of parallel I/O objects over random input images, cycle by cycle: every byte
// of the input is the PLC's (command bits, bytes, texts), the command centre answers from the
// input too, and main commands arrive between cycles. Nothing may crash, no output byte may
// change outside the configured places, and the image keeps its lengths.
#include "parallel-plc/ExtControl.h"
#include "parallel-plc/ParIoModule.h"
#include "parallel-plc/PluvarRegistrations.h"

#include "plc-port/BufferManager.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <deque>
#include <string>

namespace {

// Both lengths must agree with "Image_BufferParams: 16 12" below. kInputs also sets the size of
// one cycle in the fuzz input: 16 image bytes and one event byte, 17 in all.
constexpr int kInputs = 16;
constexpr int kOutputs = 12;

// Runs its work on the first call and keeps it for the whole process, since later inputs use the
// same sea base and class registrations. The sea base is not deleted, and it exists before the
// registrations are made.
void Setup() {
    static CSeaBase* const seas = [] {
        auto* made = new CSeaBase;
        made->InitMemoryOnly();
        return made;
    }();
    static std::deque<CModuleRegister> const registrations = [] {
        std::deque<CModuleRegister> records;
        for (pluvar::Registration const& registration : pluvar::kRegistrations)
            records.emplace_back(CRuntimeClass::FromName(registration.className), registration.name);
        return records;
    }();
    static_cast<void>(seas);
    static_cast<void>(registrations);
}

char const kConfiguration[] =
    "Image_BufferParams: 16 12\r\n"
    "Image_Identifier: {\r\n\t2 -8 Type\r\n\t10 -4 Word\r\n\t-5 -4 Float\r\n\t-9 -2 Pair\r\n} \t;-- "
    "Image_Identifier\r\n"
    "Image_IoModules: {\r\n"
    "\tCParIoStatus St St 0\r\n\tCCmdModule Cmd Cmd 0\r\n\tCCandidateControl Cand Cand 0\r\n"
    "\tCDataString Type Type 0\r\n\tCDataInteger Res Res 0\r\n\tCMeasurementControl Process.Measure M 0\r\n"
    "\tCModeControl Process.Mode Mode 0\r\n\tCDataString Process.Mode_Ob ModeName 0\r\n"
    "\tCDataSigned Process.Mode_Res ModeRes 0\r\n\tCResultControl Process.Result R 0\r\n"
    "\tCDataSigned Process.Result_Res RRes 0\r\n\tCExtErrorControl Process.Err E 0\r\n"
    "\tCDataInteger Process.Err_ErrOb Num 0\r\n\tCMuxDataInteger Process.Mux Mux 0\r\n"
    "\tCMuxDataString Process.Text Text 0\r\n\tCDataFloat F F 0\r\n\tCIntervalStatus Iv Iv 0\r\n"
    "\tCLogOrInteger Process.Or Or 0\r\n\tCInvertInteger Inv Inv 0\r\n\tCDataTranslator Tr Tr 0\r\n"
    "\tCReadString Process.Read Read 0\r\n\tCExtCmdControl Process.Ext.Do X 0\r\n\tCCDCallReceiver Recv Recv 0\r\n"
    "} \t;-- Image_IoModules\r\n"
    "St_Life: Out_1#7\r\nSt_Online: Out_1#6\r\nSt_Busy: Out_1#5\r\nSt_OfflineLock: 1\r\n"
    "Cmd_Commands: {\r\n\tInsert In_1#0 1 1 A Out_2#0 1\r\n\tRemove In_1#1 1 0 B Out_2#1 1\r\n"
    "\tMeasure In_1#2 1 1 C Out_2#2 1\r\n\tMode In_1#3 1 1 D Out_2#3 1\r\n\tResult In_1#4 1 1 E Out_2#4 1\r\n"
    "\tErr In_1#5 1 1 F Out_2#5 1\r\n\tMux In_1#6 1 1 G Out_2#6 1\r\n\tText In_1#7 0 1 H Out_2#7 1\r\n"
    "\tRead In_14 12 1 I Out_3#1 0\r\n\tReset In_14#0 1 0 J Out_3#2 1\r\n\tExt.Do In_14#4 1 1 K Out_3#3 1\r\n"
    "} \t;-- Cmd_Commands\r\n"
    "Cand_Parameter: {\r\n\tTYPE Type\r\n\tINSERTRES Res\r\n\tSERIAL Type\r\n} \t;-- Cand_Parameter\r\n"
    "Type_Params: Type\r\nRes_Params: {\r\n\tOut_3#0\r\n} \t;-- Res_Params\r\n"
    "Process.Mode_Ob_Params: Word\r\nProcess.Mode_Res_Params: Out_4\r\nProcess.Result_Res_Params: Out_4\r\n"
    "Process.Err_ErrOb_Params: {\r\n\tIn_15\r\n\tIn_16#0\r\n} \t;-- Process.Err_ErrOb_Params\r\n"
    "Process.Err_ErrOffset: 2147483000\r\n"
    "Process.Mux_StrobeParams: Out_3#4 1\r\nProcess.Mux_TransferParams: 3 0\r\nProcess.Mux_Multiplyer: 10 100\r\n"
    "Process.Mux_Params: {\r\n\tProcess.Mode_Res\r\n\tProcess.Result_Res\r\n} \t;-- Process.Mux_Params\r\n"
    "Process.Text_StrobeParams: Out_3#5 0\r\nProcess.Text_TransferParams: -4 1\r\nProcess.Text_DoInput: 0\r\n"
    "Process.Text_CharsPerModule: 3\r\nProcess.Text_Params: {\r\n\tProcess.Mode_Ob\r\n} \t;-- Process.Text_Params\r\n"
    "F_Params: Float\r\nF_Faktor: 0.001\r\n"
    "Iv_ValueObject: F\r\nIv_IntervalObject: Process.Result_Res\r\nIv_Params: 7 1\r\n"
    "Process.Or_Object: Process.Err_ErrOb\r\nProcess.Or_ArgObject: F\r\nProcess.Or_Response: F\r\n"
    "Inv_Object: Res\r\nInv_InvertMask: -1\r\nTr_Object: Type\r\nTr_Params: {\r\n\tGBX OUT\r\n} \t;-- Tr_Params\r\n"
    "Process.Read_Object: Tr\r\nProcess.Read_Response: Process.Mode_Ob\r\n"
    "Process.Ext.Do_Params: {\r\n\tType\r\n\tliteral\r\n} \t;-- Process.Ext.Do_Params\r\n"
    "Process.Ext.Do_AnswerPtrArg: Process.Mode_Ob\r\nProcess.Ext.Do_AnswerRetVal: F\r\n"
    "Recv_StrObject: Type\r\nRecv_NumGetObject: F\r\nRecv_StrGetObject: Type\r\n";

// The command centre: answers each code with a byte of the input, fills external answers.
class CFuzzCentre : public CModule, public CCommandDispatcherClient {
public:
    long OnFlowControl(unsigned long code, void const* data, wchar_t const*, void const*) {
        // Fills the answer to the last permitted character and writes no terminator, so the caller
        // has to cope with a full buffer. The letters repeat after 26, which makes the content
        // predictable.
        if (code == 22 && data != nullptr) {
            auto const* record = static_cast<CExtCmdRecord const*>(data);
            for (int i = 0; i < record->capacity; ++i)
                record->answer[i] = L'A' + static_cast<wchar_t>(i % 26);
        }
        // The eight bytes serve all codes by remainder: codes 6 and 22 both read entry 6. Where
        // char is signed, a byte of 0xFF answers -1, so negative answers occur too.
        return answers[code % answers.size()];
    }
    // Has eight entries from the start, so the remainder above has no zero divisor even before the
    // input's bytes are assigned.
    std::string answers = std::string(8, '\0');
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first eight bytes are the centre's answers, so shorter inputs are of no use. With 8 to
    // 24 bytes the objects are configured but no cycle runs; the first cycle needs 25. The upper
    // limit bounds one run to 3854 cycles.
    if (size < 8 || size > 64 * 1024)
        return 0;
    Setup();
    // The size leaves out the literal's terminating zero, which is no part of the configuration.
    std::filesystem::path const file =
        fuzz::WriteFile("ParIoConf.sea", reinterpret_cast<uint8_t const*>(kConfiguration), sizeof kConfiguration - 1);
    CSeaBase::ApplicationSea()->LookupSetString(L"Image-ParIoFile", CString(file.c_str()));
    CCommandDispatcher dispatcher;
    CModule root;
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    auto* centre = new CFuzzCentre;
    centre->Create(L"Centre", &root);
    root.AddModule(centre);
    // Assigned before the image is set up, so a question asked during PostCreate() already gets
    // the input's answers.
    centre->answers.assign(reinterpret_cast<char const*>(data), 8);
    dispatcher.AddClient(mcAblaufsteuerKommando, centre, AsCommandHandler(&CFuzzCentre::OnFlowControl), L"Centre",
                         nullptr);
    auto* image = new CBufferManager;
    image->Create(L"Image", &root);
    root.AddModule(image);
    image->PostCreate();
    // "Recv" is the call receiver of the configuration; its text argument is also the buffer for
    // its answer.
    wchar_t const* const broadcasts[] = {
        mcInsertCandidateCompleted,  mcSetNormalMode, mcInsertCandidate, mcRemoveCandidate, mcRefreshReport,
        L"StartAcousticMeasurement", L"Recv"};
    std::size_t offset = 8;
    // A remainder of fewer than 17 bytes is left unused, so neither the image nor the event byte
    // is read past the input's end.
    while (offset + kInputs + 1 <= size) {
        image->WriteArea(1, kInputs, reinterpret_cast<char const*>(data + offset));
        uint8_t const event = data[offset + kInputs];
        // The top bit decides whether a command comes before this cycle. Event 0x85 is 133, and
        // 133 % 7 = 0 picks mcInsertCandidateCompleted, with number 5 and a text of five letters.
        // The number is the low four bits of the text's length, so it does not exceed that length;
        // "Recv" takes it as the size of the buffer it may write.
        if ((event & 0x80) != 0) {
            std::wstring text(static_cast<std::size_t>(event & 0x1F), L'x');
            dispatcher.ProcessCommand(broadcasts[event % std::size(broadcasts)], event & 0x0F, nullptr, text.c_str());
        }
        image->RegularCall();
        FUZZ_CHECK(image->InputLength() == kInputs && image->OutputLength() == kOutputs);
        // Output byte 13 is the first one behind the configured twelve; reading it must give 0.
        FUZZ_CHECK(image->ReadByte(-kOutputs - 1) == 0);
        offset += kInputs + 1;
    }
    // The centre leaves the dispatcher while both exist; after the return, root is destroyed
    // before the dispatcher because it was declared later.
    dispatcher.RemoveClient(static_cast<CCommandDispatcherClient const*>(centre));
    return 0;
}
