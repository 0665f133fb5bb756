#pragma once
// CGnScope, the plot control as a graphic module: the scope's container window laid over the
// module's rectangle on the screen, the scope drawing itself when printed or recorded. Data
// sources take a slot number, enter curves under it and take them out again; each curve becomes
// a visualisation item that the scope gets at the next drawing. Main thread only.

#include "spectrogram-3d/TrivoltExport.h"

#include "graphic-modules/GFrame.h"
#include "plot/ui/ScopeContainer.h"

#include <bitset>
#include <memory>
#include <vector>

class CnScope;
class CSignal;
class CVisDataItem;

class TRIVOLT_EXPORT CGnScope : public CGFrame, public CnScopeContainerUser {
    DECLARE_DYNCREATE(CGnScope)
public:
    static constexpr unsigned int kDataSources = 0x8000100C;
    static constexpr UINT kWindowId = 77;
    static constexpr int kSlots = 64;

    struct Entry {
        int slot = 0;
        int curve = -1;  // the scope's number, -1 while not registered
        std::unique_ptr<CVisDataItem> item;
        int colour = 3;
        int pane = 0;
    };

    CGnScope();
    ~CGnScope() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void InitialUpdate() override;
    void Save() override;
    void LoadSettings(CResourceSea* sea) override;
    void RemoveParams() override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    void DrawMe(CDC* dc) override;
    void DrawUpdate(CDC* dc) override { DrawMe(dc); }
    CString ModuleName() const override { return L"CGnScope"; }
    unsigned int SupportedDataSource() const override { return kDataSources; }
    void Informieren(int) {}

    // ---- For data sources ----
    // The first free slot of 1 to 63, now taken; 0 when all are taken.
    int RegisterSource();
    void CancelSource(int& slot);
    void ResetContent(int slot);
    void EnterCurve(CSignal* signal, int slot);
    void EnterCurveDirect(CSignal* signal, int slot);

    // ---- From the container window ----
    void OnScopeDestruction() override;
    void OnDblClick(unsigned flags, CPoint point) override;
    void OnRButtonDownCtrl(CPoint point) override;

    CnScope* Scope() const { return m_scope; }
    CnScopeContainerWindow* ContainerWindow() const { return m_container.get(); }
    std::vector<Entry> const& Entries() const { return m_entries; }
    bool SlotTaken(int slot) const { return slot >= 0 && slot < kSlots && m_slots[static_cast<size_t>(slot)]; }

protected:
    void CreateScope();

private:
    CnScope* m_scope = nullptr;
    std::unique_ptr<CnScopeContainerWindow> m_container;
    CWnd* m_pageWindow = nullptr;
    CRect m_usable{0, 0, 120, 80};
    std::bitset<kSlots> m_slots;
    std::vector<Entry> m_entries;
};
