#include "basic-modules/MultiMirrorModule.h"

#include "basic-modules/MirrorModule.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNCREATE(CMultiMirrorModule, CModule)

namespace {

void* UserDatum(intptr_t value) { return reinterpret_cast<void*>(value); }

CString At(CMultiMirrorModule::Folders const& list, size_t index) {
    return index < list.size() ? list[index] : CString();
}

CStringA Narrow(CString const& text) { return CStringA(platform::ToUtf8(text).c_str()); }

void ReadList(CResourceSea* sea, CString const& key, CMultiMirrorModule::Folders& list) {
    list.clear();
    if (!sea->IsListEntry(key))
        return;
    CResourceList lines(sea, key);
    for (bool more = lines.GotoHead(); more && lines.IsValid(); more = lines.GotoNext())
        list.push_back(lines.GetCurrentLine()->GetString(0));
}

void WriteList(CResourceSea* sea, CString const& key, CMultiMirrorModule::Folders const& list) {
    CResourceList lines(sea, key);
    lines.RemoveAll();
    for (CString const& element : list)
        if (CResourceEntry* line = lines.AddLineTail())
            line->SetText(element, 0);
}

}  // namespace

CMultiMirrorModule::CMultiMirrorModule() = default;

CMultiMirrorModule::~CMultiMirrorModule() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(this);
}

void CMultiMirrorModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    LookupParams(lookup::read);
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher != nullptr)
        dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CMultiMirrorModule::OnSpecialMode),
                              UserIfName(), UserDatum(0));
    m_inner = std::make_unique<CMirrorModule>();
    m_inner->SetUserIfName(UserIfName());
    m_inner->SetOwned(true);
    m_inner->Create(Name(), this);
    CString const command = m_inner->Settings().commandName;
    if (dispatcher != nullptr && !command.IsEmpty() && command != L"-")
        dispatcher->AddClient(command, this, AsCommandHandler(&CMultiMirrorModule::OnTriggerCommand), UserIfName(),
                              UserDatum(1));
}

long CMultiMirrorModule::OnSpecialMode(unsigned long code, void const*, wchar_t const*, void const*) {
    if (code == 1) {
        MirrorAll();
        CModule* wire = FindModule(L"Input", RUNTIME_CLASS(CModuleInputWire), -1);
        if (wire == nullptr)
            wire = FindModule(L"Trigger", RUNTIME_CLASS(CModuleInputWire), -1);
        if (wire != nullptr) {
            static_cast<CModuleInputWire*>(wire)->Connect(this, AsCommandHandler(&CMultiMirrorModule::OnTriggerCommand),
                                                          UserIfName(), UserDatum(2));
            m_inner->SetTriggerSource(wire->UserIfName());
        }
    } else if (code == 3 || code == 4) {
        if (code == 3 && m_inner->Settings().atShutdown != 0)
            MirrorAll();
        LookupParams(lookup::write);
    }
    return 0;
}

long CMultiMirrorModule::OnTriggerCommand(unsigned long, void const*, wchar_t const*, void const*) {
    MirrorAll();
    return 0;
}

void CMultiMirrorModule::MirrorAll() {
    if (!m_inner)
        return;
    // Copies: a pass may reach the window, whose edits change the lists.
    Folders const sources = m_sources;
    Folders const destinations = m_destinations;
    Folders const sourceConnects = m_sourceConnects;
    Folders const destinationConnects = m_destinationConnects;
    for (size_t s = 0; s < sources.size(); ++s)
        for (size_t d = 0; d < destinations.size(); ++d) {
            m_inner->SetFolders(sources[s], destinations[d]);
            m_inner->SetConnectCommands(Narrow(At(sourceConnects, s)), Narrow(At(destinationConnects, d)));
            m_inner->MirrorNow(CMirrorModule::ReasonWire);
        }
}

void CMultiMirrorModule::LookupParams(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    struct List {
        wchar_t const* suffix;
        Folders& folders;
    } const lists[] = {{L"-SourceDirs", m_sources},
                       {L"-DestDirs", m_destinations},
                       {L"-SourceConnects", m_sourceConnects},
                       {L"-DestConnects", m_destinationConnects}};
    for (List const& list : lists) {
        if (mode == lookup::write)
            WriteList(sea, Name() + list.suffix, list.folders);
        else
            ReadList(sea, Name() + list.suffix, list.folders);
    }
}

CMultiMirrorModule::AddResult CMultiMirrorModule::AddFolder(bool source, CString folder) {
    if (folder.IsEmpty())
        return AddResult::Empty;
    folder = stemwood::WithTrailingSeparator(folder);
    Folders& own = source ? m_sources : m_destinations;
    Folders const& other = source ? m_destinations : m_sources;
    if (std::find(own.begin(), own.end(), folder) != own.end())
        return AddResult::AlreadyListed;
    if (std::find(other.begin(), other.end(), folder) != other.end())
        return AddResult::InOtherList;
    own.push_back(folder);
    Refresh();
    LookupParams(lookup::write);
    return AddResult::Added;
}

bool CMultiMirrorModule::RemoveFolder(bool source, CString const& folder) {
    Folders& folders = source ? m_sources : m_destinations;
    Folders& connects = source ? m_sourceConnects : m_destinationConnects;
    auto const found = std::find(folders.begin(), folders.end(), folder);
    if (found == folders.end())
        return false;
    size_t const position = static_cast<size_t>(found - folders.begin());
    folders.erase(found);
    if (position < connects.size())
        connects.erase(connects.begin() + static_cast<std::ptrdiff_t>(position));
    Refresh();
    LookupParams(lookup::write);
    return true;
}

void CMultiMirrorModule::OpenMirrorSettings(CString const& source, CString const& destination) {
    if (!m_inner)
        return;
    CString const s = source.IsEmpty() ? At(m_sources, 0) : source;
    CString const d = destination.IsEmpty() ? At(m_destinations, 0) : destination;
    auto const commandOf = [](Folders const& folders, Folders const& connects, CString const& folder) {
        size_t const shorter = std::min(folders.size(), connects.size());
        for (size_t i = 0; i < shorter; ++i)
            if (folders[i] == folder)
                return connects[i];
        return CString();
    };
    m_inner->SetConnectCommands(Narrow(commandOf(m_sources, m_sourceConnects, s)),
                                Narrow(commandOf(m_destinations, m_destinationConnects, d)));
    m_inner->SetFolders(s, d);
    m_inner->OnPopupDialog();
}

void CMultiMirrorModule::OnPopupDialog() {
    if (!m_window)
        if (stemwood::MirrorWindows* windows = stemwood::MirrorWindowsOrReport(L"The multi-mirror's window"))
            m_window = windows->MakeMultiMirrorWindow(*this);
    if (m_window)
        m_window->Open();
}

void CMultiMirrorModule::Refresh() {
    if (m_window)
        m_window->Refresh();
}
