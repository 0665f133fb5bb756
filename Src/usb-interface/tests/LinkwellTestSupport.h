#pragma once
// What the tests of the USB interface share: fresh seas and a fresh simulated bus per test, a
// module tree built from list lines, a thread head for queued inputs, and a keeper of the
// blocks a receiver got.

#include "usb-interface/simulator/SimulatedBus.h"

#include "module-framework/ModuleTreeManager.h"
#include "module-framework/ThreadHead.h"

#include "Bellcove/ResourceSea.h"

#include "SeaTestSupport.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace linkwelltest {

// A module tree from list lines ("Key" → line), deleted with the object.
class Tree {
public:
    ~Tree();
    void Build(std::vector<std::pair<std::wstring, std::wstring>> const& lines);
    void Destroy();
    CModule* Find(wchar_t const* name) { return m_manager.FindModule(name); }
    CModuleTreeManager& Manager() { return m_manager; }

private:
    CResourceSea m_sea;
    CModuleTreeManager m_manager;
    bool m_built = false;
};

// The blocks a receiver got, in order, from any thread.
class Blocks {
public:
    void Add(unsigned char const* bytes, uint32_t length);
    std::vector<std::vector<uint8_t>> All();
    size_t Count();
    // Every byte of every block, in order.
    std::vector<uint8_t> Joined();

private:
    std::mutex m_lock;
    std::vector<std::vector<uint8_t>> m_blocks;
};

// Fresh seas, a fresh simulated bus and a tree with one running thread head "Head".
class UsbFixture {
public:
    UsbFixture();
    ~UsbFixture();
    CThreadHead& Head() { return *m_head; }
    boxsim::SimulatedBus& Bus() { return m_bus.Bus(); }

    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;

private:
    boxsim::ScopedSimulatedBus m_bus;
    Tree m_tree;
    CThreadHead* m_head = nullptr;
};

// Box serials of this process: box mutexes are machine-wide, and test programs run side by side.
// The base, a full stop and the process id; as UTF-16 for the simulated bus; narrow for a child.
CString S(wchar_t const* base);
std::u16string U(wchar_t const* base);
std::string A(wchar_t const* base);
// "VYR '<serial>' not available" of the module's connect.
std::wstring NotAvailable(wchar_t const* base);

// The folder of the fixtures and reference scripts.
std::string TestData();
std::u16string U16(std::string const& text);
// The texts of the reports that contain the fragment.
std::vector<std::wstring> ReportTexts(seatest::ReportRecorder& reports, wchar_t const* fragment);

}  // namespace linkwelltest
