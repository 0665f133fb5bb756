#pragma once
// What the back-ends' tests share: the four plug-ins loaded once, a namespace of simulated
// cards of the test's own, fresh seas, a main tree with a process image or port module made by
// class name, and the simulated libraries' call log.

#include "PlexoTestSupport.h"

#include "io-backends/simcard/SimCard.h"

#include "plc-port/BufferManager.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/TempFolder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFieldbusPortModule;

namespace iotest {

// True when the loader brought all four plug-ins.
bool LoadPlugins();

// SONVARA_SIMCARD set to a name of this test alone while it lives.
class CardNamespace {
public:
    CardNamespace();
    ~CardNamespace();
    CardNamespace(CardNamespace const&) = delete;
    CardNamespace& operator=(CardNamespace const&) = delete;
    std::string const& Name() const { return m_name; }

private:
    std::string m_name;
};

class Rig {
public:
    Rig();
    ~Rig();
    Rig(Rig const&) = delete;
    Rig& operator=(Rig const&) = delete;

    // A card in the simulated machine.
    simcard::Card& Plug(simcard::Family family, int board, uint32_t inputs, uint32_t outputs);
    // An application-sea setting.
    void Set(std::wstring const& key, std::wstring const& value);
    std::wstring Setting(std::wstring const& key);
    // A process image "Image" of the class, with a "ParIoConf.sea" that gives its lengths
    // (none when either is negative) and the further lines.
    CBufferManager* AddImage(wchar_t const* className, int inputs, int outputs,
                             std::vector<std::string> const& configuration = {});
    // A port module "Port" of the class with its wires to the recording decoder.
    CFieldbusPortModule* AddPort(wchar_t const* className);
    void Start() { tree.Start(); }
    // Deletes the main tree's modules now (their ends run).
    void End();
    std::vector<std::wstring> Messages(wchar_t const* fragment);
    // The texts of the message boxes shown while the rig lives (each answered with OK).
    std::vector<std::wstring> const& Boxes() const { return m_boxes; }
    // Runs the PLC simulator on the script in a process of its own, calling `cycle` about every
    // millisecond until it ends (at most 20 s); its exit code and standard error.
    int RunSimPlc(std::string const& script, std::function<void()> const& cycle, std::string* errors = nullptr);
    // The same for another PLC program: the command's words, then the script file.
    int RunPlc(std::vector<std::string> const& command, std::string const& script, std::function<void()> const& cycle,
               std::string* errors = nullptr);
    // Takes a module out of the main tree and deletes it (its end runs).
    void Remove(CModule* module);

    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    platform::testing::TempFolder folder{"io-backends"};
    CardNamespace cards;
    std::vector<std::unique_ptr<simcard::Card>> plugged;
    plexotest::Tree tree;

private:
    std::vector<std::wstring> m_boxes;
    platform::MessageBoxHook m_previousBox;
};

// Stands in for the command centre: takes the flow-control commands and accepts them (pending).
class CAcceptingCentre : public CModule, public CCommandDispatcherClient {
public:
    long OnFlowControl(unsigned long code, void const*, wchar_t const* text, void const*) {
        calls.emplace_back(std::to_wstring(code) + L" " + (text != nullptr ? text : L""));
        return 1;
    }
    std::vector<std::wstring> calls;
};

// The insert handshake of the parallel PLC control over a cifX image (16 input, 4 output bytes
// from offset 8): the image's configuration lines, and the PLC's script after its connect line.
std::vector<std::string> const& InsertHandshakeImage();
std::string const& InsertHandshakeScript();

}  // namespace iotest
