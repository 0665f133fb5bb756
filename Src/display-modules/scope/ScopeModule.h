#pragma once
// The scope module: live curves of any output wire of the tree in a scope window. The operator
// connects it by the output wire's display name; for each connection it makes an input wire of
// its own ("DynInput", the multitrack buffer wire by class name) that hands trains to it on the
// main thread. Each signal becomes one curve (a grid when it has two X dimensions), kept in a
// registry by its measurement key with the test step set to 0, so that a quantity keeps its
// curve, name, colour, pane and visibility over test objects and program runs. The window comes
// through the hook of ScopeWindows.h. Main thread only.

#include "display-modules/scope/ScopeWindows.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataVector.h"

#include "Dunmere/QtParamInstance.h"

#include "Runcible/SCSClient.h"
#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"

#include "Bellcove/ResourceSea.h"

#include <map>
#include <memory>

#include "display-modules/PanoretEngineExport.h"

class CCmdUI;

class PANORETENGINE_EXPORT CScopeModule : public CModule,
                                          public CCommandDispatcherClient,
                                          public panoret::ScopeFrameOwner {
    DECLARE_DYNCREATE(CScopeModule)
public:
    // Curve numbers below 0: not registered with the view (-1), or withdrawn because there was
    // nothing to show (-2).
    static constexpr int kNotRegistered = -1;
    static constexpr int kWithdrawn = -2;
    static constexpr unsigned kNameCapacity = 256;
    // The naming bits and their default (channel, location and the Mix rule).
    enum : int {
        nameInstrument = 1,
        nameChannel = 2,
        nameLocation = 4,
        nameSensor = 8,
        nameParameter = 16,
        nameMix = 32,
        kDefaultNaming = 38
    };
    // Default colours of measured curves, limits and learned means.
    static constexpr int kMeasuredColour = 3;
    static constexpr int kLimitColour = 2;
    static constexpr int kMeanColour = 14;
    // Colours of the presentation palette and panes of the plot.
    static constexpr int kColours = 29;
    static constexpr int kPanes = 12;

    struct KvEintrag_t {
        int curve = kNotRegistered;
        unsigned resultId = 0;
        bool hidden = false;
        bool changed = true;
        int colour = kMeasuredColour;
        int pane = 0;
        wchar_t name[kNameCapacity] = {};
    };
    using Registry = std::map<CClavis, KvEintrag_t>;

    CScopeModule();
    ~CScopeModule() override;
    CScopeModule(CScopeModule const&) = delete;
    CScopeModule& operator=(CScopeModule const&) = delete;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int command) override;
    void OnUpdateUserIfCommand(int command, CCmdUI* ui) override;
    // "Data sources..." first in the context menu, from user level 2 upwards.
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int offset) override;

    // The frame dies (called by the window library while it destroys the frame).
    void BeiFrameAbleben() override;

    // Command handlers.
    long OnSpecialMode(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRemoveCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRefreshReport(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnPreferencesSwitched(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnFreezeScopes(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // Hooks of derived scopes.
    virtual void Datenverarbeitung(CSignalieee32 const* signal, CTrain const& train);
    virtual void BeiPrueflaufBeginn() {}
    virtual void BeiPrueflaufEnde(unsigned int) {}
    virtual void NeuenPruefzustandVorbereiten(int mode);
    virtual void BeiNeuemBericht() {}

    // The curve registry.
    KvEintrag_t FindeKurve(CClavis const& key, int colour);
    void SetzeKurve(CClavis const& key, KvEintrag_t const& entry);
    void KurveAnzeigen(CClavis const& key, bool show);
    void KurvenFarbeSetzen(CClavis const& key, int colour, int pane);
    void EineKurveAbmelden(KvEintrag_t& entry, CClavis const& key, bool remove);
    void AlleFarbenMerken(bool unregister);
    void AlleKurvenEntfernen(bool forget);
    void AlleKurvenGeaendert();
    Registry const& Kurven() const { return m_registry; }
    Registry const& GemerkteKurven() const { return m_remembered; }

    // Drawing and window.
    // False when the signal has nothing to show (reported once).
    bool AnzeigeKurveFuellen(CSignalieee32 const& signal, CTrain const& train);
    void AnzeigeKurveTaufen(CClavis const& key, wchar_t const* suffix);
    float SkalierungsfaktorFinden(CTrain const& train);
    void ViewZeigen();
    void ViewTextSetzen();
    void ViewDrucken();
    // The data-sources dialog, for users above level 1.
    void ZeigeDatenquellenDialog();
    CVisDataItem* CurrentItem() { return m_current; }
    CVisDataVector const& CurveItem() const { return m_curveItem; }
    CVisDataGrid const& GridItem() const { return m_gridItem; }

    // Wires and settings.
    bool KabelAnschliessen(CString name, bool fromDialog);
    void KabelAbtrennen(CModule* wire);
    void AlleKabelPausieren(bool pause);
    void OnTrainData(CTrain const& train);
    void Informieren(lookup::mode mode);
    void InformierenKurven(lookup::mode mode);

    // The naming settings (the data-sources dialog edits them).
    int NamingBits() const { return m_namingBits; }
    void SetNamingBits(int bits) { m_namingBits = bits; }
    bool NewCurvesAlwaysOn() const { return m_newCurvesOn; }
    void SetNewCurvesAlwaysOn(bool on) { m_newCurvesOn = on; }

    bool FrameOpen() const { return m_frameOpen; }
    bool ViewReady() const { return m_viewReady; }
    int TestState() const { return m_testState; }
    panoret::ScopeView* View() const { return m_view; }
    CQtParamInstance& ParamInstance() { return m_instance; }
    // The settings keys: the module name and the suffix.
    CString Key(wchar_t const* suffix) const { return Name() + suffix; }

protected:
    // The registration of the current item with the view, its new data, or the plot's error:
    // a code the plot throws withdraws the entry (the key starts afresh with its next signal).
    // Returns false when the entry left the registry.
    bool KurveZeichnen(CClavis const& key, KvEintrag_t& entry, bool rename, unsigned resultId, CClavis const& nameKey,
                       wchar_t const* suffix);
    // The dispatcher's client name of the scope.
    CString ClientName() const { return L"Scope " + UserIfName(); }
    // Reports a malformed signal once per module.
    void ReportMalformed(CString const& what);

    Registry m_registry;
    Registry m_remembered;
    std::unique_ptr<CSignalieee32> m_signal;
    CResampInfo m_resampling;
    CThreadSynch::Key m_key{-1, -1};
    CVisDataVector m_curveItem;
    CVisDataGrid m_gridItem;
    CVisDataItem* m_current = &m_curveItem;
    CQtParamInstance m_instance;
    CSCSClient m_state;
    int m_testState = 0;
    float m_scaleFactor = 0.0f;
    panoret::ScopeView* m_view = nullptr;
    bool m_frameOpen = false;
    bool m_viewReady = false;
    int m_namingBits = kDefaultNaming;
    bool m_newCurvesOn = true;
    bool m_malformedReported = false;
    CCommandDispatcher* m_registeredWith = nullptr;
};
