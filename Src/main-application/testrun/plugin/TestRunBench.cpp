// The test-run project's plug-in: the module classes CTestRunLakes and CTestRunStarter, registered
// when the plug-in loader loads the library; they stand in for what a bench has beyond the
// program: a parameter database and an operator who presses "Start".
//
// CTestRunLakes stands in for the parameter database: when the command centre
// asks for a type's parameters ("LookupCandidateDatabase" with the type's name), it reads the
// lake file "<type>.lake" from its folder into the process's lake and answers 1; a request
// without a type name reads the bench's general parameters, "$General.lake". A type without a
// lake file, or one that cannot be read, leaves the lake empty, is reported and answers 0.
//
// Settings in the application sea: NAME-Folder (default: the project folder).
//
// CTestRunStarter starts, once the tree is built ("$PostCreate"), the modules named under
// NAME-Start in their order: a playback port plays its file, any other module gets the
// user-interface command 3 (start), as its window's start button gives it. A name not in the
// tree is reported. It belongs after the modules it starts in the tree.
//
// CTestRunTrainCounter counts at a sink what the acquisition delivers: every train that its input
// wire "Input" receives carrying a stream block (a CTypedSignal<uint32_t>, the demultiplexer's),
// the block's samples and the largest block. At shutdown it writes them as the lines
// "trains N", "samples N" and "largest N" into NAME-File (relative: the project folder).

#include "module-framework/CommandNames.h"
#include "module-framework/LifeCycleClient.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/TrainWires.h"

#include "Dunmere/Lake.h"

#include "plc-port/FilePortModule.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/SeaBase.h"

#include "file-services/FileNames.h"

#include "Runcible/Train.h"
#include "Sibrant/Signal.h"

#include "platform/core/AtomicFile.h"

#include <atomic>
#include <string>

class CTestRunLakes : public CSpecialModeClient {
    DECLARE_DYNCREATE(CTestRunLakes)
public:
    void Create(CString const& name, CModule* parent) override {
        CSpecialModeClient::Create(name, parent);
        m_folder = CSeaBase::DefaultPath();
        if (CResourceSea* application = CSeaBase::ApplicationSea())
            m_folder = application->LookupGetString(Name() + L"-Folder", 0, m_folder);
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->AddClient(mcParamDbLoadCandidateParams, this, AsCommandHandler(&CTestRunLakes::OnLoadType),
                                  Name(), nullptr);
    }

private:
    long OnLoadType(unsigned long, void const*, wchar_t const* type, void const*) {
        CLake& lake = CParameterLake::Lake();
        lake.clear();
        // No type name asks for the bench's general parameters.
        CString name = type != nullptr ? CString(type) : CString();
        if (name.IsEmpty())
            name = L"$General";
        CString const file = FileIO::withSeparator(m_folder) + name + L".lake";
        if (!lake.read(file)) {
            lake.clear();
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning, L"%s: no lake of type '%s' (%s)\n",
                          Name().GetString(), name.GetString(), file.GetString());
            return 0;
        }
        return 1;
    }

    CString m_folder;
};

IMPLEMENT_DYNCREATE(CTestRunLakes, CSpecialModeClient)

class CTestRunStarter : public CSpecialModeClient {
    DECLARE_DYNCREATE(CTestRunStarter)
public:
    long OnSpecialPostCreate() override {
        CModule* root = this;
        while (root->ContainerModule() != nullptr)
            root = root->ContainerModule();
        CResourceSea* application = CSeaBase::ApplicationSea();
        CResourceEntry* entry = application != nullptr ? application->FindEntry(Name() + L"-Start") : nullptr;
        for (unsigned int i = 0; entry != nullptr && i < entry->NValues(); ++i) {
            CString const name = entry->GetString(i);
            CModule* module = root->FindModuleByName(name);
            if (module == nullptr) {
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no module '%s' to start\n",
                              Name().GetString(), name.GetString());
            } else if (auto* port = dynamic_cast<CFilePortModule*>(module)) {
                port->Start();
            } else {
                module->OnUserIfCommand(3);
            }
        }
        return 0;
    }
};

IMPLEMENT_DYNCREATE(CTestRunStarter, CSpecialModeClient)

class CTestRunTrainCounter : public CSpecialModeClient {
    DECLARE_DYNCREATE(CTestRunTrainCounter)
public:
    long OnSpecialPostCreate() override {
        CtInputWire::FindAndConnectInWire(
            this, [this](CTrain const& train) { Count(train); }, L"Input", 0);
        return 0;
    }
    long OnSpecialShutdown() override {
        CResourceSea* application = CSeaBase::ApplicationSea();
        CString const name =
            application != nullptr ? application->LookupGetString(Name() + L"-File", 0, L"") : CString();
        if (!name.IsEmpty()) {
            CString const path =
                FileIO::isAbsolutePath(name) ? name : FileIO::withSeparator(CSeaBase::DefaultPath()) + name;
            std::string const text = "trains " + std::to_string(m_trains.load()) + "\nsamples " +
                                     std::to_string(m_samples.load()) + "\nlargest " +
                                     std::to_string(m_largest.load()) + "\n";
            if (!platform::WriteFileAtomically(path.GetString(), text))
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: '%s' cannot be written\n",
                              Name().GetString(), path.GetString());
        }
        return CSpecialModeClient::OnSpecialShutdown();
    }

private:
    void Count(CTrain const& train) {
        CTrain::SWagon const* cursor = train.begin();
        CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id(), cursor);
        if (wagon == train.end())
            return;
        auto const* block = dynamic_cast<CTypedSignal<uint32_t> const*>(wagon->object);
        if (block == nullptr)
            return;
        uint64_t const samples = block->samples();
        ++m_trains;
        m_samples += samples;
        uint64_t largest = m_largest.load();
        while (samples > largest && !m_largest.compare_exchange_weak(largest, samples)) {
        }
    }

    std::atomic<uint64_t> m_trains{0};
    std::atomic<uint64_t> m_samples{0};
    std::atomic<uint64_t> m_largest{0};
};

IMPLEMENT_DYNCREATE(CTestRunTrainCounter, CSpecialModeClient)

namespace {
CModuleRegister g_testRunLakes(RUNTIME_CLASS(CTestRunLakes), L"CTestRunLakes");
CModuleRegister g_testRunStarter(RUNTIME_CLASS(CTestRunStarter), L"CTestRunStarter");
CModuleRegister g_testRunTrainCounter(RUNTIME_CLASS(CTestRunTrainCounter), L"CTestRunTrainCounter");
}  // namespace
