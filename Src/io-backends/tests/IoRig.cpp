/*
 * Sets up and drives I/O back-ends for tests, with simulated cards in place of boards. Building a
 * rig loads the plug-ins and resets the call log and queued failures; a test then plugs cards,
 * adds an image or port module by class name, writes settings, starts the tree and runs cycles.
 * Deleting the modules makes them release their cards, so End or Remove comes before the closing
 * calls can be checked. Log, failures, message box hook and the card name in the environment are
 * process-wide, so rigs must not overlap.
 */
#include "IoRig.h"
#include "platform/testing/BuildPaths.h"

#include "io-backends/common/FieldbusPortModule.h"

#include "module-framework/RawDataWires.h"

#include "Bellcove/LoadDll.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program. Passing it on gives the PLC process the
// SONVARA_SIMCARD name and with it the same cards.
extern char** environ;

// The plug-ins a test program loads (the Modbus tests bring their own cifX back-end).
#ifndef IORIG_PLUGINS
#define IORIG_PLUGINS L"Tolvar", L"Tolvix", L"Fieldor", L"Fieldane", L"Pluvar"
#endif

namespace iotest {

// The plug-ins (and the parallel PLC control) come as a configuration brings them: by name through the loader, once per
// process (their classes live in them, so they are never unloaded while tests run).
bool LoadPlugins() {
    // Runs once per process and keeps the result, so a failed load is not tried again and fails
    // the check in each later rig.
    static bool const loaded = [] {
        seatest::ScopedSeas seas;
        CResourceSea* configuration = CSeaBase::ConfigurationSea();
        configuration->LookupSetString(L"LoadDllPath", CString(platform::testing::BinPath().c_str()));
        for (wchar_t const* plugin : {IORIG_PLUGINS})
            configuration->AddListLine(L"LoadDll", plugin);
#ifdef _DEBUG
        return LoadDll(true);
#else
        return LoadDll(false);
#endif
    }();
    return loaded;
}

// The name joins the process id and a counter, for example t4711-1 and then t4711-2, which keeps
// apart test programs running side by side and successive rigs in one program.
CardNamespace::CardNamespace() {
    static int counter = 0;
    m_name = "t" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    setenv("SONVARA_SIMCARD", m_name.c_str(), 1);
}

// Removes the variable instead of restoring an earlier value, so the end of one object would take
// the name from another still alive.
CardNamespace::~CardNamespace() { unsetenv("SONVARA_SIMCARD"); }

Rig::Rig() {
    EXPECT_TRUE(LoadPlugins());
    simcard::ClearLog();
    simcard::ClearFailures();
    // Boxes are collected and answered with OK, so a test does not wait for a user. The hook
    // captures this and must be taken out before the rig is gone.
    m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
        m_boxes.emplace_back(text.GetString());
        return IDOK;
    });
}

Rig::~Rig() {
    // The modules go first, while the hook still catches a box they raise on the way out.
    End();
    simcard::ClearFailures();
    platform::SetMessageBoxHook(m_previousBox);
}

// May be called more than once: the destructor calls it again and then finds no modules. The
// decoder belongs to the tree, so its pointer is dropped with it.
void Rig::End() {
    tree.root.SubModules().DeleteAllModules();
    tree.decoder = nullptr;
}

// Sizes are in points for the digital boards and in bytes for the fieldbus cards: 32 inputs are
// four bytes on the one and 32 bytes on the other.
simcard::Card& Rig::Plug(simcard::Family family, int board, uint32_t inputs, uint32_t outputs) {
    std::string reason;
    plugged.push_back(simcard::Card::Create(family, board, inputs, outputs, &reason));
    EXPECT_NE(plugged.back(), nullptr) << reason;
    return *plugged.back();
}

// Tests set keys that do not exist yet, such as Image_BoardNr, and rely on this lookup mode to
// supply the entry.
void Rig::Set(std::wstring const& key, std::wstring const& value) {
    CResourceEntry* entry = nullptr;
    CSeaBase::ApplicationSea()->LookupEntry(entry, lookup::read, key.c_str());
    ASSERT_NE(entry, nullptr);
    entry->SetSeaLine(value.c_str());
}

std::wstring Rig::Setting(std::wstring const& key) {
    CResourceEntry* entry = nullptr;
    CSeaBase::ApplicationSea()->LookupEntry(entry, lookup::readonly, key.c_str());
    if (entry == nullptr)
        return L"<none>";
    CString value;
    entry->GetLineValuePart(value);
    return value.GetString();
}

// The configuration file has one fixed name per rig, so a second call overwrites what the first
// wrote. Its inner block closes the stream, which makes the file complete before the image can
// read it.
CBufferManager* Rig::AddImage(wchar_t const* className, int inputs, int outputs,
                              std::vector<std::string> const& configuration) {
    std::filesystem::path const file = folder.Path() / "ParIoConf.sea";
    {
        std::ofstream out(file, std::ios::binary);
        out << "\xEF\xBB\xBF";
        if (inputs >= 0 && outputs >= 0)
            out << "Image_BufferParams: " << inputs << " " << outputs << "\r\n";
        for (std::string const& line : configuration)
            out << line << "\r\n";
    }
    Set(L"Image-ParIoFile", file.wstring());
    CRuntimeClass* runtimeClass = CRuntimeClass::FromName(className);
    EXPECT_NE(runtimeClass, nullptr) << "class not registered";
    if (runtimeClass == nullptr)
        return nullptr;
    auto* image = dynamic_cast<CBufferManager*>(runtimeClass->CreateObject());
    return tree.Add<CBufferManager>(tree.root, L"Image", L"Image", image);
}

// The wires pair up by their last name: Lines runs from the port module to the decoder, Answers
// from the decoder back to the port module.
CFieldbusPortModule* Rig::AddPort(wchar_t const* className) {
    CRuntimeClass* runtimeClass = CRuntimeClass::FromName(className);
    EXPECT_NE(runtimeClass, nullptr) << "class not registered";
    if (runtimeClass == nullptr)
        return nullptr;
    auto* port = dynamic_cast<CFieldbusPortModule*>(runtimeClass->CreateObject());
    tree.Add<CModule>(tree.root, L"Port", L"PlcText", port);
    tree.Add<CModuleOutputWire>(*port, L"Output", L"Lines");
    tree.Add<CModuleInputWire>(*port, L"Input", L"Answers");
    tree.decoder = tree.Add<plexotest::RecordingDecoder>(tree.root, L"Decoder", L"Decoder");
    tree.Add<CModuleInputWire>(*tree.decoder, L"In", L"Lines");
    tree.Add<CModuleOutputWire>(*tree.decoder, L"Out", L"Answers");
    return port;
}

// Detached first, so that End does not delete the module a second time. The caller's pointer is
// dead afterwards.
void Rig::Remove(CModule* module) {
    tree.root.RemoveModule(module);
    delete module;
}

#ifdef SIMPLC_PROGRAM
int Rig::RunSimPlc(std::string const& script, std::function<void()> const& cycle, std::string* errors) {
    return RunPlc({platform::testing::BinPath(SIMPLC_PROGRAM)}, script, cycle, errors);
}
#endif

// Runs the command with the script's path as last argument and calls cycle in this thread, with a
// pause of a millisecond, until the child ends. Returns its exit code, or -1 if it could not be
// spawned or was ended by a signal, as happens after 20 seconds.
int Rig::RunPlc(std::vector<std::string> const& command, std::string const& script, std::function<void()> const& cycle,
                std::string* errors) {
    std::filesystem::path const file = folder.Path() / "plc.script";
    std::filesystem::path const errorFile = folder.Path() / "plc.errors";
    std::ofstream(file) << script;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words = command;
    words.push_back(file.string());
    // Points into the strings of words, which must not change from here to the spawn.
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = 0;
    int const spawned = posix_spawnp(&child, words[0].c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    // With WNOHANG the answer is 0 while the child runs; its id, or -1 on an error, ends the loop.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            // Collects the killed child so that no zombie is left; status then shows a signal,
            // which makes the result -1.
            waitpid(child, &status, 0);
            break;
        }
        cycle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (errors != nullptr) {
        std::ostringstream text;
        text << std::ifstream(errorFile).rdbuf();
        *errors = text.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::wstring> Rig::Messages(wchar_t const* fragment) {
    std::vector<std::wstring> texts;
    for (auto const& report : reports.Containing(fragment))
        texts.push_back(report.text);
    return texts;
}

std::vector<std::string> const& InsertHandshakeImage() {
    static std::vector<std::string> const lines = {"Image_IoModules: {",
                                                   "\tCCmdModule Cmd Cmd 0",
                                                   "\tCCandidateControl Cand Cand 0",
                                                   "\tCDataString Type Type 0",
                                                   "\tCDataInteger Res Res 0",
                                                   "} \t;-- Image_IoModules",
                                                   "Cmd_Commands: {",
                                                   "\tInsert In_1#0 1 1 Ack Out_2#0 1",
                                                   "} \t;-- Cmd_Commands",
                                                   "Cand_Parameter: {",
                                                   "\tTYPE Type",
                                                   "\tINSERTRES Res",
                                                   "} \t;-- Cand_Parameter",
                                                   "Type_Params: Area",
                                                   "Res_Params: {",
                                                   "\tOut_3#0",
                                                   "} \t;-- Res_Params",
                                                   "Image_Identifier: {",
                                                   "\t4 -8 Area",
                                                   "} \t;-- Image_Identifier"};
    return lines;
}

// The card bytes fit Image_CifStart 8 16 together with InsertHandshakeImage: In_1#0 is byte 8 + 1
// - 1 = 8, the identifier at image byte 4 is 8 + 4 - 1 = 11, Out_2#0 is 16 + 2 - 1 = 17 and
// Out_3#0 is 18. Changing one of the three alone breaks the match. The text is written before the
// command bit, so it is there when the command is seen.
std::string const& InsertHandshakeScript() {
    static std::string const script = "text 11 8 \"GBX-200\"\n"
                                      "bit 8 0 1\n"
                                      "waitbit 17 0 1 5000\n"  // completed: the response bit
                                      "waitbit 18 0 1 10\n"    // and the insert result
                                      "bit 8 0 0\n"
                                      "waitbit 17 0 0 5000\n";  // released: the response bit drops
    return script;
}

}  // namespace iotest
