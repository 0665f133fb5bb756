// Recording module classes for the framework's tests. The plug-in is loaded through the plug-in
// loader; its modules report what happens to them to the output window as lines beginning with
// "Rec:", which the tests collect:
//   CRecModule          every life-cycle call, its parameter lookups and its deletion
//   CRecFailingModule   a set-up that fails
//   CRecFailingStartModule  a $Create that fails
//   CRecLongLineModule  reads its line "<name>-Line" whole in Create and in $Create
//   CRecOutdatedModule  a dialog-module line that names a module class
//   CRecSource          sends trains through every output wire on the command "Recording.Send"
//   CRecSink            receives trains on every input wire and checks their order

#include "module-framework/ModuleMaker.h"
#include "module-framework/RailwayStation.h"
#include "module-framework/LifeCycleClient.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/ThreadController.h"
#include "Runcible/ThreadSynch.h"

#include "platform/core/Thread.h"

#include <chrono>
#include <pthread.h>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

void Record(CModule const& module, wchar_t const* event) {
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"Rec: %s %s", module.Name().GetString(), event);
}

// The name the system shows for a worker thread (as ps and debuggers list it); "main" for a
// thread that is no registered worker.
CString CurrentThreadName() {
    auto const threads = CThreadControllerRegistry::Object().Threads();
    if (threads.find(static_cast<int>(GetCurrentThreadId())) == threads.end())
        return L"main";
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return CString(name);
}

}  // namespace

class CRecModule : public CSpecialModeClient {
    DECLARE_DYNCREATE(CRecModule)
public:
    ~CRecModule() override { Record(*this, L"deleted"); }

    void Create(CString const& name, CModule* parent) override {
        CSpecialModeClient::Create(name, parent);
        Record(*this, L"Create");
    }
    void PostCreate() override {
        Record(*this, L"PostCreate");
        CSpecialModeClient::PostCreate();
    }
    long OnSpecialMode(unsigned long code, void const* data, wchar_t const* text, void const* userData) override {
        Record(*this, text != nullptr ? text : L"?");
        return CSpecialModeClient::OnSpecialMode(code, data, text, userData) | 1;
    }
    void Lookup(lookup::mode mode) override {
        CString event;
        event.Format(L"Lookup %d gain %d", static_cast<int>(mode), m_gain);
        if (CResourceSea* sea = CSeaBase::ApplicationSea())
            sea->LookupInt(mode, Name() + L".Gain", m_gain);
        Record(*this, event);
    }

private:
    int m_gain = 3;
};
IMPLEMENT_DYNCREATE(CRecModule, CSpecialModeClient)

class CRecFailingModule : public CRecModule {
    DECLARE_DYNCREATE(CRecFailingModule)
public:
    void Create(CString const& name, CModule* parent) override {
        CRecModule::Create(name, parent);
        throw std::runtime_error("set-up failed");
    }
};
IMPLEMENT_DYNCREATE(CRecFailingModule, CRecModule)

class CRecFailingStartModule : public CRecModule {
    DECLARE_DYNCREATE(CRecFailingStartModule)
public:
    long OnSpecialCreate() override { throw std::runtime_error("no parameters"); }
};
IMPLEMENT_DYNCREATE(CRecFailingStartModule, CRecModule)

class CRecLongLineModule : public CRecModule {
    DECLARE_DYNCREATE(CRecLongLineModule)
public:
    void Create(CString const& name, CModule* parent) override {
        CRecModule::Create(name, parent);
        if (!name.IsEmpty() && name.Right(1) == L"C")
            ReadLine();
    }
    long OnSpecialCreate() override {
        ReadLine();
        return 0;
    }

private:
    void ReadLine() {
        CString line;
        CSeaBase::ApplicationSea()->GetLine(Name() + L"-Line", line);
    }
};
IMPLEMENT_DYNCREATE(CRecLongLineModule, CRecModule)

class CRecOutdatedModule : public CModule {
    DECLARE_DYNCREATE(CRecOutdatedModule)
public:
    void Create(CString const&, CModule*) override {
        throw CModuleMakerException(CModuleMakerException::kNotAModuleDialog, L"CRecModule", nullptr);
    }
};
IMPLEMENT_DYNCREATE(CRecOutdatedModule, CModule)

// A train: a sequence wagon (the number and padding up to the size asked for) and, when the
// sender was given one, a thread-synchronisation key.
class CRecSource : public CRailwayStation {
    DECLARE_DYNCREATE(CRecSource)
public:
    // Data of "Recording.Send": how many trains of what size, and an optional key.
    struct SendOrder {
        unsigned int trains;
        unsigned int bytes;
        CThreadSynch::Key const* key;
    };

    CRecSource() : CRailwayStation(true) {}

    void Create(CString const& name, CModule* parent) override {
        CRailwayStation::Create(name, parent);
        CommandDispatcher()->AddClient(L"Recording.Send", this, AsCommandHandler(&CRecSource::OnSend), Name(), nullptr);
    }

private:
    long OnSend(unsigned long, void const* data, wchar_t const*, void const*) {
        auto const& order = *static_cast<SendOrder const*>(data);
        std::vector<unsigned char> payload(std::max<unsigned int>(order.bytes, 12), 0);
        for (unsigned int i = 0; i < order.trains; ++i) {
            uint32_t const sequence = m_sent++;
            std::memcpy(payload.data() + 8, &sequence, sizeof sequence);
            uint32_t const id = 0x51455352;  // "RSEQ"
            uint32_t const length = static_cast<uint32_t>(payload.size());
            std::memcpy(payload.data(), &id, 4);
            std::memcpy(payload.data() + 4, &length, 4);
            CTrain train;
            train.append(static_cast<void*>(payload.data()));
            CThreadSynch::Key key = order.key != nullptr ? *order.key : CThreadSynch::Key(-1, -1);
            CTrain::SWagon keyWagon{static_cast<uint32_t>(MarshalingYard::ID<CThreadSynch::Key>::id()), 0, &key,
                                    nullptr};
            if (order.key != nullptr)
                train.append(&keyWagon);
            for (unsigned int output = 0; output < OutputCount(); ++output)
                OutWire(output)->SendData(train);
        }
        return 1;
    }

    uint32_t m_sent = 0;
};
IMPLEMENT_DYNCREATE(CRecSource, CRailwayStation)

// Checks that trains come in sequence and reports, on "Recording.Report", how many came, whether
// all were in order, and on which threads. Its delay (milliseconds per train) is a parameter.
class CRecSink : public CRailwayStation {
    DECLARE_DYNCREATE(CRecSink)
public:
    CRecSink() : CRailwayStation(false, [this](CTrain const& train) { OnTrain(train); }) {}

    void Create(CString const& name, CModule* parent) override {
        CRailwayStation::Create(name, parent);
        CommandDispatcher()->AddClient(L"Recording.Report", this, AsCommandHandler(&CRecSink::OnReport), Name(),
                                       nullptr);
    }
    void Lookup(lookup::mode mode) override {
        if (CResourceSea* sea = CSeaBase::ApplicationSea())
            sea->LookupInt(mode, Name() + L".Delay", m_delayMs);
    }

private:
    void OnTrain(CTrain const& train) {
        CTrain::SWagon const* cursor = train.begin();
        CTrain::SWagon const* wagon = train.find_id(0x51455352, cursor);
        if (wagon == train.end() || wagon->data == nullptr)
            return;
        uint32_t sequence = 0;
        std::memcpy(&sequence, wagon->data, sizeof sequence);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_ordered = m_ordered && sequence == m_received;
            ++m_received;
            m_threads.insert(std::wstring(CurrentThreadName().GetString()));
        }
        if (m_delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs));
    }

    long OnReport(unsigned long, void const*, wchar_t const*, void const*) {
        std::lock_guard<std::mutex> lock(m_lock);
        CString threads;
        for (auto const& name : m_threads)
            threads += CString(name.c_str()) + L";";
        CString event;
        event.Format(L"trains %u ordered %d threads %s", m_received, m_ordered ? 1 : 0, threads.GetString());
        Record(*this, event);
        return 1;
    }

    // Trains arrive on the wires' threads, reports are asked for on the test's thread.
    std::mutex m_lock;
    uint32_t m_received = 0;
    bool m_ordered = true;
    std::set<std::wstring> m_threads;
    int m_delayMs = 0;
};
IMPLEMENT_DYNCREATE(CRecSink, CRailwayStation)

namespace {

CModuleRegister g_recModule(RUNTIME_CLASS(CRecModule), L"CRecModule");
CModuleRegister g_recFailing(RUNTIME_CLASS(CRecFailingModule), L"CRecFailingModule");
CModuleRegister g_recFailingStart(RUNTIME_CLASS(CRecFailingStartModule), L"CRecFailingStartModule");
CModuleRegister g_recLongLine(RUNTIME_CLASS(CRecLongLineModule), L"CRecLongLineModule");
CModuleRegister g_recOutdated(RUNTIME_CLASS(CRecOutdatedModule), L"CRecOutdatedModule");
CModuleRegister g_recSource(RUNTIME_CLASS(CRecSource), L"CRecSource");
CModuleRegister g_recSink(RUNTIME_CLASS(CRecSink), L"CRecSink");

}  // namespace
