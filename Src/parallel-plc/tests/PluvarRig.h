#pragma once
// What the library's tests share: a main tree with a process image (Plexo's in-memory
// CBufferManager, no card) built from a "ParIoConf.sea" of a fresh folder, a recording command
// centre that answers the flow-control command from a table, and the cycle stepped by hand.

#include "SeaTestSupport.h"

#include "parallel-plc/ParIoModule.h"

#include "plc-port/BufferManager.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "evaluation/ResultShop.h"

#include "platform/testing/TempFolder.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pluvartest {

// One flow-control command as the centre saw it.
struct Call {
    unsigned long code;
    std::wstring text;
    bool busy;
};

// Stands in for the command centre: records every flow-control command, answers from a table
// (0 for codes it does not hold) and sees the busy bit while each command runs.
class CRecordingCentre : public CModule, public CCommandDispatcherClient {
public:
    long OnFlowControl(unsigned long code, void const* data, wchar_t const* text, void const*);
    std::vector<Call> calls;
    std::map<unsigned long, long> answers;
    // The answer text for code 22 (the external command), and its arguments as seen.
    std::wstring externalAnswer;
    std::vector<std::wstring> externalArguments;
    CBufferManager* image = nullptr;
    CPoint busyPlace{0, 10};
    // Runs within each call, after it was recorded (what the centre does meanwhile).
    std::function<void(unsigned long code)> during;
};

// The default result shop while it lives, with an error entry of each code (of mode 1).
class ShopWithCodes {
public:
    explicit ShopWithCodes(std::vector<int> const& codes);
    ~ShopWithCodes();
    ShopWithCodes(ShopWithCodes const&) = delete;
    ShopWithCodes& operator=(ShopWithCodes const&) = delete;
    // The codes as the shop lists them for the PLC.
    std::vector<int> listed;

private:
    std::unique_ptr<CResultShop> m_shop;
};

// The plug-in is loaded once per process, so that the image's tree creates its classes by name.
void LoadPlugin();

class Rig {
public:
    // Lines of the configuration beside the image's lengths; modules are lines of the
    // "Image_IoModules" list ("class name display bitmap").
    // `extra` adds modules to the main tree (beside the image, or under it) before the start.
    Rig(std::vector<std::string> const& modules, std::vector<std::string> const& settings, int inputs = 16,
        int outputs = 16, std::function<void(CModule& root, CBufferManager& image)> const& extra = {});
    ~Rig();
    Rig(Rig const&) = delete;
    Rig& operator=(Rig const&) = delete;

    void Cycle() { image->RegularCall(); }
    void In(int byte, int value) { image->WriteByte(byte, static_cast<char>(value)); }
    void InBit(int byte, int bit, int value) { image->SetBit(byte, bit, value); }
    int Byte(int byte) { return static_cast<unsigned char>(image->ReadByte(byte)); }
    int Bit(int byte, int bit) { return image->GetBit(byte, bit); }
    void Text(int start, std::string const& bytes) {
        image->WriteArea(start, static_cast<int>(bytes.size()), bytes.data());
    }
    std::string Area(int start, int length);
    // A main command as the main tree broadcasts it.
    long Broadcast(wchar_t const* command, wchar_t const* text = nullptr, unsigned long number = 0,
                   void const* data = nullptr);
    CParIoModule* Object(wchar_t const* name);
    template <class T>
    T* As(wchar_t const* name) {
        return dynamic_cast<T*>(Object(name));
    }
    // Texts of the messages that contain the fragment.
    std::vector<std::wstring> Messages(wchar_t const* fragment);
    std::vector<Call> TakeCalls();

    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    platform::testing::TempFolder folder;
    CCommandDispatcher dispatcher;
    CModule root;
    CBufferManager* image = nullptr;
    CRecordingCentre* centre = nullptr;
};

std::string Hex(std::string const& bytes);
std::string Unhex(std::string const& hex);
// A file of the library's testdata folder.
std::string Testdata(char const* name);

// The lines with more lines behind them.
std::vector<std::string> With(std::vector<std::string> lines, std::vector<std::string> const& more);
// The clock of the life bit while a test sets it (the rig restores the real one).
void SetTime(DWORD milliseconds);
DWORD Time();

// A list entry of the configuration: "name: {", the lines, "} ;-- name".
std::vector<std::string> List(std::string const& name, std::vector<std::string> const& lines);

}  // namespace pluvartest
