#pragma once
// CVyrSystem, the one box system of the process: the boxes by number, the master whose clock the
// others follow, the configuration source (a configuration sea or the configuration document's
// module node), the consequences of changed settings applied to all boxes with the master last,
// start and stop of conversion, the data-flow checks and the recovery actions, the users of CAN
// synchronisation and the source of the USB time. Main thread.

#include "acquisition-box/VyrItem.h"
#include "acquisition-box/VyrSystemLink.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <shared_mutex>
#include <vector>
#include "acquisition-box/FenwickExport.h"

class CResourceSea;

// What the box system tells its module.
class FENWICK_EXPORT CVyrSystemModuleInterface {
public:
    virtual ~CVyrSystemModuleInterface() = default;
    virtual void OnScalingChanged() = 0;
    virtual void OnLayoutChanged() = 0;
    virtual void RefreshPages() = 0;
};

class FENWICK_EXPORT CVyrSystem : public CVyrItem, public fenwick::BoxSystemLink {
public:
    using TimeSource = std::function<long()>;

    // Made on first use; it serves as the library's box system while no other was installed.
    static CVyrSystem& Instance();
    ~CVyrSystem() override;

    CString TypeName() const override { return L"VyrSystem"; }
    CVyrBox* Box() override { return nullptr; }
    // Every box deleted, the configuration source forgotten: not configured.
    void Clear() override;

    void SetConfigSource(xmlnode node, CResourceSea* sea);
    bool Configure(CVyrSystemModuleInterface* module);
    bool ApplyChanges();
    bool ResetBoxes();
    void check_data_flow();
    // The two recovery actions the boxes post to the main thread.
    void ResetAllBoxes();
    void ReconnectAllDevices();
    void CheckForErrors();
    bool AnyFifoOverflow();
    bool AnyErrorLatched() const;
    bool AnyConverting() const;
    int CountActiveBoxes() const;
    int CountActiveInputs() const;
    CVyrBox* GetOrCreateBox(int number);
    void RemoveBox(int number);
    CVyrBox* FindBox(int number) const;
    void SetMaster(int number);
    CVyrBox* MasterBox() const;
    bool HasMaster() const { return MasterBox() != nullptr; }
    long UsbTime() const;
    int CanSyncEnabled() const;
    int CanSyncing() const;
    int AddSyncUser();
    void RemoveSyncUser(int index);
    void EnableSyncUser(int index, bool enable);
    TimeSource const& GetTimeSource() const { return m_timeSource; }
    // Also asked by the demultiplexer on the stream thread.
    bool Configured() const { return m_configured.load(); }
    // The stream thread reads the boxes' model holding this shared; the main thread holds it
    // exclusively while it adds, configures or deletes boxes and while it reads their settings,
    // and every deletion counts the generation up, so that what the stream thread kept of an
    // earlier model is known to be stale.
    std::shared_mutex& ModelLock() const { return m_modelLock; }
    uint64_t ModelGeneration() const { return m_generation.load(); }
    bool Running() const { return m_running; }
    CResourceSea* ConfigSea() const { return m_sea; }
    xmlnode ConfigNode() const { return m_node; }
    CVyrChangeConsequence& PendingConsequence() { return m_pending; }
    std::map<int, CVyrBox*> const& Boxes() const { return m_boxes; }

    // fenwick::BoxSystemLink
    CVyrBox* Box(unsigned index) override { return FindBox(static_cast<int>(index)); }
    CVyrBox* GetBox0() override { return GetOrCreateBox(0); }
    void DeleteBox0() override { RemoveBox(0); }
    CResourceSea* ConfigurationSea() override { return m_sea; }
    bool ConfigureBox(CVyrBox& box, CVyrBoxModuleInterface& container) override;
    void ReadBoxSettings(CVyrBox& box) override;
    void WriteBoxSettings(CVyrBox& box) override;
    void ApplyBoxSettings(CVyrBox&) override { ApplyChanges(); }
    void ApplyChanges(CVyrBox&) override { ApplyChanges(); }
    // When not running: started with the master last; whether it runs.
    bool StartConversion() override;
    // When running: stopped; whether it stopped.
    bool StopConversion() override;
    int MasterSamplingFrequency() override;
    int MaxClockFrequency() override;

private:
    CVyrSystem();

    void ApplyInOrder(CVyrBox* last);
    void SettleSyncWanted();

    std::atomic<bool> m_configured{false};
    mutable std::shared_mutex m_modelLock;
    std::atomic<uint64_t> m_generation{0};
    CResourceSea* m_sea = nullptr;
    xmlnode m_node;
    std::map<int, CVyrBox*> m_boxes;
    std::vector<uint8_t> m_syncUsers;
    bool m_syncWanted = false;
    bool m_running = false;
    CVyrChangeConsequence m_pending;
    CVyrSystemModuleInterface* m_module = nullptr;
    TimeSource m_timeSource = [] { return -1L; };
};
