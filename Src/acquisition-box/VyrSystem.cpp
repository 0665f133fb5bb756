// The box system: its boxes, the order of applying changes, conversion, data flow and recovery.

#include "acquisition-box/VyrSystem.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrBoxModuleInterface.h"

#include "Bellcove/PrWin.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <mutex>

// Holds the boxes of the system and carries changes of settings, start, stop and reset to them in
// a fixed order. The boxes are owned as child items, and m_boxes finds them by number. Requests
// are gathered as flags in m_pending; ApplyChanges lets the boxes add their consequences, and
// ApplyInOrder hands the result to the boxes, with a chosen one last. Changes to the boxes are
// made under the exclusive model lock because the stream thread reads them. Configure comes after
// SetConfigSource, which clears the system, and names the module that hears of scaling and layout
// changes.
CVyrSystem& CVyrSystem::Instance() {
    static CVyrSystem system;
    return system;
}

CVyrSystem::CVyrSystem() {
    // Only the first system registers itself as the link, and the destructor withdraws the link
    // only if it is still its own.
    if (fenwick::GetBoxSystemLink() == nullptr)
        fenwick::SetBoxSystemLink(this);
}

CVyrSystem::~CVyrSystem() {
    if (fenwick::GetBoxSystemLink() == this)
        fenwick::SetBoxSystemLink(nullptr);
    Clear();
}

void CVyrSystem::Clear() {
    {
        std::unique_lock<std::shared_mutex> model(m_modelLock);
        // The map holds plain pointers to the child items, so it is emptied before the children
        // are destroyed.
        m_boxes.clear();
        CVyrItem::Clear();
        ++m_generation;
    }
    m_configured = false;
    m_sea = nullptr;
    m_node = xmlnode();
    m_running = false;
    m_pending.Clear();
    // The module that configured the system may be gone; the next Configure names one again.
    m_module = nullptr;
}

void CVyrSystem::SetConfigSource(xmlnode node, CResourceSea* sea) {
    // Clear also resets the source and the node, so it has to run before they are set.
    Clear();
    m_sea = sea;
    m_node = node;
}

void CVyrSystem::SettleSyncWanted() {
    using C = CVyrChangeConsequence;
    // An entry is 0 for a free slot, 1 for a registered client and 2 for one that wants
    // synchronisation. A single 2 is enough: 1, 0, 2 gives true.
    m_syncWanted = std::find(m_syncUsers.begin(), m_syncUsers.end(), uint8_t{2}) != m_syncUsers.end();
    m_pending.SetSystemFlag(m_syncWanted ? C::SystemSyncOn : C::SystemSyncOff);
    m_pending.SetSystemFlag(C::SystemLayoutChanged);
}

bool CVyrSystem::Configure(CVyrSystemModuleInterface* module) {
    m_module = module;
    SettleSyncWanted();
    // The time is -1 without a master box or its container; the system's tick count then serves as
    // the time source until the next Configure.
    if (UsbTime() < 0) {
        PrWin::Output(L"CVyrSystem::Configure(): USB-Time not available\n", PrWin::CatInternal, PrWin::StyleLine);
        m_timeSource = [] { return static_cast<long>(GetTickCount()); };
    } else {
        m_timeSource = [this] { return UsbTime(); };
    }
    // The settings read change what the stream thread reads of the model.
    std::unique_lock<std::shared_mutex> model(m_modelLock);
    // A settings source takes precedence over the XML node. Only that path can report failure;
    // reading from the node returns true.
    if (m_sea != nullptr)
        return ReadParams() == 1;
    for (auto const& [number, box] : m_boxes)
        box->ReadXml(m_node);
    return true;
}

void CVyrSystem::ApplyInOrder(CVyrBox* last) {
    // Applying changes what the stream thread reads of the model (sync request, active inputs).
    std::unique_lock<std::shared_mutex> model(m_modelLock);
    // Every box gets the full set of consequences before the first one applies them, hence two
    // separate loops.
    for (auto const& [number, box] : m_boxes)
        box->SetChangeConsequence(m_pending);
    for (auto const& [number, box] : m_boxes)
        if (box != last)
            box->ApplyConsequence();
    if (last != nullptr)
        last->ApplyConsequence();
    // Cleared so that the next pass does not apply the same changes again.
    m_pending.Clear();
}

bool CVyrSystem::ApplyChanges() {
    using C = CVyrChangeConsequence;
    // One box's consequences can call for more from another, so the rounds repeat until a whole
    // round adds nothing. The call stands left of the operator so that each box is asked in every
    // round.
    for (bool added = true; added;) {
        added = false;
        for (auto const& child : Children())
            if (auto* box = dynamic_cast<CVyrBox*>(child.get()))
                added = box->CollectConsequences(m_pending) || added;
    }
    // The start is taken out of the first pass, so the boxes apply their settings before any of
    // them is told to start.
    bool const start = m_pending.SystemFlag(C::SystemStart);
    m_pending.ClearSystemFlag(C::SystemStart);
    // Both flags are read now because ApplyInOrder clears the pending changes.
    bool const scaling = m_pending.SystemFlag(C::SystemScalingChanged);
    bool const layout = m_pending.SystemFlag(C::SystemLayoutChanged);
    CVyrBox* last = MasterBox();
    // When settings are pending together with a stop, the first hardware master found goes last
    // instead of the box marked as master.
    if (m_pending.BoxFlag(C::BoxSettingsPending) && m_pending.BoxFlag(C::BoxStop)) {
        for (auto const& [number, box] : m_boxes)
            if (box->IsHardwareMaster()) {
                last = box;
                break;
            }
    }
    ApplyInOrder(last);
    if (scaling && m_module != nullptr)
        m_module->OnScalingChanged();
    if (layout && m_module != nullptr)
        m_module->OnLayoutChanged();
    if (start) {
        m_pending.SetSystemFlag(C::SystemStart);
        CVyrBox* master = MasterBox();
        // A start needs a master with active inputs. Failing here returns before m_configured is
        // set, though the settings of the first pass are already applied.
        if (master == nullptr) {
            PrWin::Output(L"CVyrSystem::ApplyChanges(): No master box found\n", PrWin::CatInternal,
                          PrWin::StyleWarning);
            return false;
        }
        if (master->ActiveInputs(false) == 0) {
            PrWin::Output(L"CVyrSystem::ApplyChanges(): Master has no active inputs\n", PrWin::CatInternal,
                          PrWin::StyleWarning);
            return false;
        }
        // The second pass carries the start, and the master applies it after all other boxes.
        ApplyInOrder(master);
    }
    m_configured = true;
    return true;
}

bool CVyrSystem::StartConversion() {
    // A start while running changes nothing and returns true.
    if (!m_running) {
        m_pending.SetSystemFlag(CVyrChangeConsequence::SystemStart);
        m_running = ApplyChanges();
        if (m_running)
            check_data_flow();
    }
    return m_running;
}

bool CVyrSystem::StopConversion() {
    if (m_running) {
        m_pending.SetBoxFlag(CVyrChangeConsequence::BoxStop);
        // Only a successful pass ends the running state; after a failure the system still counts
        // as running and the result is false.
        m_running = !ApplyChanges();
    }
    return !m_running;
}

bool CVyrSystem::ResetBoxes() {
    m_pending.SetBoxFlag(CVyrChangeConsequence::BoxReset);
    return ApplyChanges();
}

void CVyrSystem::check_data_flow() {
    if (CountActiveInputs() == 0) {
        PrWin::Output(L"CVyrSystem::check_data_flow(): No active stream\n", PrWin::CatInternal, PrWin::StyleWarning);
        return;
    }
    for (auto const& child : Children())
        if (auto* box = dynamic_cast<CVyrBox*>(child.get())) {
            // The container is told that data flows before the box schedules its check.
            if (box->Container() != nullptr)
                box->Container()->DataFlowing();
            box->schedule_data_flow_check();
        }
}

void CVyrSystem::ResetAllBoxes() {
    // Conversion is stopped first, so the reset is applied in a pass of its own.
    StopConversion();
    ResetBoxes();
}

void CVyrSystem::ReconnectAllDevices() {
    for (auto const& child : Children())
        if (auto* box = dynamic_cast<CVyrBox*>(child.get()))
            if (box->Container() != nullptr)
                box->Container()->ReconnectDevice();
}

void CVyrSystem::CheckForErrors() {
    for (auto const& child : Children())
        if (auto* box = dynamic_cast<CVyrBox*>(child.get()))
            box->CheckForErrors();
}

bool CVyrSystem::AnyFifoOverflow() {
    for (auto const& child : Children())
        if (auto* box = dynamic_cast<CVyrBox*>(child.get()))
            if (box->HasFifoOverflow())
                return true;
    return false;
}

bool CVyrSystem::AnyErrorLatched() const {
    return std::any_of(m_boxes.begin(), m_boxes.end(), [](auto const& entry) { return entry.second->ErrorLatched(); });
}

bool CVyrSystem::AnyConverting() const {
    return std::any_of(m_boxes.begin(), m_boxes.end(), [](auto const& entry) { return entry.second->IsConverting(); });
}

int CVyrSystem::CountActiveBoxes() const {
    return static_cast<int>(std::count_if(m_boxes.begin(), m_boxes.end(),
                                          [](auto const& entry) { return entry.second->ActiveInputs(true) > 0; }));
}

int CVyrSystem::CountActiveInputs() const {
    int count = 0;
    for (auto const& [number, box] : m_boxes)
        count += box->ActiveInputs(true);
    return count;
}

CVyrBox* CVyrSystem::GetOrCreateBox(int number) {
    if (CVyrBox* box = FindBox(number))
        return box;
    // Negative numbers never make a box, so callers must expect null.
    if (number < 0)
        return nullptr;
    auto box = std::make_unique<CVyrBox>(static_cast<unsigned>(number));
    // The pointer is kept before the move, which leaves the unique pointer empty.
    CVyrBox* made = box.get();
    // Map entry and child are added under one lock, so a reader holding the lock never sees one
    // without the other.
    std::unique_lock<std::shared_mutex> model(m_modelLock);
    m_boxes[number] = made;
    AddChild(std::move(box));
    return made;
}

void CVyrSystem::RemoveBox(int number) {
    auto found = m_boxes.find(number);
    if (found == m_boxes.end())
        return;
    // The pointer is copied out first, since erasing the entry invalidates the iterator while
    // RemoveChild still needs the box.
    CVyrBox* box = found->second;
    std::unique_lock<std::shared_mutex> model(m_modelLock);
    m_boxes.erase(found);
    RemoveChild(box);
    ++m_generation;
}

CVyrBox* CVyrSystem::FindBox(int number) const {
    auto found = m_boxes.find(number);
    return found != m_boxes.end() ? found->second : nullptr;
}

void CVyrSystem::SetMaster(int number) {
    // An unknown number leaves the present master in place; otherwise the loop sets one box and
    // clears the others.
    if (FindBox(number) == nullptr)
        return;
    for (auto const& [n, box] : m_boxes)
        box->SetMaster(n == number);
}

CVyrBox* CVyrSystem::MasterBox() const {
    for (auto const& [number, box] : m_boxes)
        if (box->IsMaster())
            return box;
    return nullptr;
}

long CVyrSystem::UsbTime() const {
    CVyrBox const* master = MasterBox();
    return master != nullptr && master->Container() != nullptr ? master->Container()->UsbTime() : -1;
}

int CVyrSystem::MasterSamplingFrequency() {
    CVyrBox const* master = MasterBox();
    return master != nullptr ? master->SamplingFrequency() : 0;
}

int CVyrSystem::MaxClockFrequency() {
    if (m_boxes.empty())
        return 0;
    // The search starts at 200, which also caps the result: boxes with 100 and 250 give 100, a
    // single box with 250 gives 200.
    int lowest = 200;
    for (auto const& [number, box] : m_boxes)
        lowest = std::min(lowest, box->MaxClockFrequency());
    return lowest;
}

int CVyrSystem::CanSyncEnabled() const {
    CVyrBox* master = MasterBox();
    // Bit 0 tells whether synchronisation is enabled and bit 1, in CanSyncing, whether it is going
    // on. A reading of 1 gives 1 here and 0 there.
    return master == nullptr ? -1 : (master->ReadCanSync() & 1) != 0;
}

int CVyrSystem::CanSyncing() const {
    CVyrBox* master = MasterBox();
    return master == nullptr ? -1 : (master->ReadCanSync() & 2) != 0;
}

int CVyrSystem::AddSyncUser() {
    // Clients keep their index, so a freed slot is reused and the list never shrinks: 1, 0, 2
    // hands out index 1.
    auto free = std::find(m_syncUsers.begin(), m_syncUsers.end(), uint8_t{0});
    if (free != m_syncUsers.end()) {
        *free = 1;
        return static_cast<int>(free - m_syncUsers.begin());
    }
    m_syncUsers.push_back(1);
    return static_cast<int>(m_syncUsers.size()) - 1;
}

void CVyrSystem::RemoveSyncUser(int index) {
    if (index >= 0 && static_cast<size_t>(index) < m_syncUsers.size())
        m_syncUsers[static_cast<size_t>(index)] = 0;
}

void CVyrSystem::EnableSyncUser(int index, bool enable) {
    if (index < 0 || static_cast<size_t>(index) >= m_syncUsers.size())
        return;
    m_syncUsers[static_cast<size_t>(index)] = enable ? 2 : 1;
    // The wish is worked out again from all clients, so one leaving does not end synchronisation
    // that another still wants.
    SettleSyncWanted();
}

bool CVyrSystem::ConfigureBox(CVyrBox& box, CVyrBoxModuleInterface& container) {
    {
        // The box makes its modules and stream sources.
        std::unique_lock<std::shared_mutex> model(m_modelLock);
        // A box that fails to configure returns here, before SetMaster, so the present master
        // keeps its role.
        if (!box.Configure(&container))
            return false;
    }
    // The container makes its box the master.
    SetMaster(static_cast<int>(box.Index()));
    return true;
}

void CVyrSystem::ReadBoxSettings(CVyrBox& box) {
    std::unique_lock<std::shared_mutex> model(m_modelLock);
    // The settings source comes before the node, as in Configure; with neither, the box keeps its
    // settings.
    if (m_sea != nullptr)
        box.ReadParams();
    else if (!!m_node)
        box.ReadXml(m_node);
}

void CVyrSystem::WriteBoxSettings(CVyrBox& box) {
    // Settings are written only to the XML node; without one nothing happens.
    if (!!m_node)
        box.WriteXml(m_node);
}
