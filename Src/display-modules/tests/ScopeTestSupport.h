#pragma once
// The scope tests' fixture: a stand-in for the window library whose plot view keeps a copy of
// every curve it is given, the names of testdata/scope.lake, and a headless tree of a train
// source with the output wire "Tracks" and a scope module "Scope".

#include "display-modules/scope/ScopeModule.h"

#include "TessilTestSupport.h"

#include "module-framework/ModuleMaker.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Runcible/CentralMessageService.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace panorettest {

// What the view holds of one curve.
struct ViewCurve {
    std::wstring name;
    std::vector<float> values;
    float xmin = 0, xmax = 0, scale = 0;
    unsigned xlen = 0, ylen = 0;
    bool grid = false;
    bool array = false;
    int colour = 0, pane = 0;
    bool hidden = false;
    int deliveries = 0;
};

class StandInView : public panoret::ScopeView {
public:
    int NeueKurveAnmelden(CVisDataItem const* item, bool, int colour, int pane, int) override {
        int const number = next++;
        ViewCurve& curve = curves[number];
        curve.colour = colour;
        curve.pane = pane;
        Take(curve, item);
        ++registrations;
        return number;
    }
    void NeueDaten(int number, CVisDataItem const* item, bool) override {
        ++newData;
        if (throwCode != 0)
            throw throwCode;
        Take(curves.at(number), item);
    }
    void KurveAusblenden(int number, bool hide) override { curves.at(number).hidden = hide; }
    void KurveAbmelden(int number) override {
        curves.erase(number);
        ++withdrawn;
    }
    int KurvenFarbe(int number) const override { return curves.at(number).colour; }
    int KurvenPane(int number) const override { return curves.at(number).pane; }
    void KurvenFarbeSetzen(int number, int colour) override { curves.at(number).colour = colour; }
    void KurvenPaneSetzen(int number, int pane) override { curves.at(number).pane = pane; }
    void Einfrieren(bool on) override { frozen = on; }
    void KurvenNeuMalen() override { ++redrawn; }
    void Invalidate() override { ++invalidated; }
    void DruckTexteSetzen(CString const& title, CString const& text1, CString const& text2) override {
        printTexts = {title.GetString(), text1.GetString(), text2.GetString()};
    }
    void DirektDrucken(bool) override { ++printed; }
    void EinstellungenLaden(CString const& name) override { loaded.emplace_back(name.GetString()); }
    void EinstellungenSpeichern(CString const& name) override { saved.emplace_back(name.GetString()); }
    void BesitzerMenuepunktSetzen(std::function<void()> action, CString const& text) override {
        ownerAction = std::move(action);
        ownerText = text;
    }
    void BesitzerAbsXAchseMoeglich(bool allowed) override { absX = allowed; }
    void SkalierungSetzen(int axes, double min, double max) override { ranges[axes] = {min, max}; }
    void KurvenPaneWischen(int number) override {
        curves.at(number).values.clear();
        ++wiped;
    }
    void VorbereitenFuerTracks() override { ++preparedForTracks; }

    ViewCurve const* Named(std::wstring const& name) const {
        for (auto const& [number, curve] : curves)
            if (curve.name == name)
                return &curve;
        return nullptr;
    }

    std::map<int, ViewCurve> curves;
    int next = 0, registrations = 0, newData = 0, withdrawn = 0, printed = 0, redrawn = 0, invalidated = 0;
    int wiped = 0, preparedForTracks = 0;
    // The range last set per axis (1 x, 2 y).
    std::map<int, std::pair<double, double>> ranges;
    std::function<void()> ownerAction;
    CString ownerText;
    int throwCode = 0;
    bool frozen = true, absX = false;
    std::vector<std::wstring> printTexts, loaded, saved;

private:
    static void Take(ViewCurve& curve, CVisDataItem const* item) {
        curve.name = item->Name();
        curve.scale = item->ScaleFactor();
        ++curve.deliveries;
        if (auto const* vector = dynamic_cast<CVisDataVector const*>(item)) {
            curve.grid = false;
            curve.xlen = vector->DLen();
            curve.ylen = 1;
            curve.values.assign(vector->FData(), vector->FData() + vector->DLen());
            curve.xmin = vector->XRange().first;
            curve.xmax = vector->XRange().second;
        } else if (auto const* polygon = dynamic_cast<CVisDataPolygon const*>(item)) {
            // Points as x, y pairs.
            curve.grid = false;
            curve.xlen = polygon->NPoints();
            curve.ylen = 1;
            curve.values.assign(polygon->FData(), polygon->FData() + 2 * polygon->NPoints());
            curve.xmin = polygon->XRange().first;
            curve.xmax = polygon->XRange().second;
        } else if (auto const* array = dynamic_cast<CVisDataArray const*>(item)) {
            // One row per curve: its position, then its values.
            curve.grid = false;
            curve.array = true;
            curve.xlen = array->XLen();
            curve.ylen = array->YLen();
            curve.values.assign(array->FData(), array->FData() + size_t(array->XLen() + 1) * array->YLen());
            curve.xmin = array->XRange().first;
            curve.xmax = array->XRange().second;
        } else if (auto const* grid = dynamic_cast<CVisDataGrid const*>(item)) {
            curve.grid = true;
            curve.xlen = grid->XLen();
            curve.ylen = grid->YLen();
            curve.values.assign(grid->FData(), grid->FData() + grid->DLen());
            curve.xmin = grid->XRange().first;
            curve.xmax = grid->XRange().second;
        }
    }
};

// One window per module; closing calls the module as the frame does while it dies.
class StandInWindows : public panoret::ScopeWindows {
public:
    panoret::ScopeView* Open(panoret::ScopeFrameOwner&, CString const& title) override {
        ++opened;
        titles.emplace_back(title.GetString());
        if (!canOpen)
            return nullptr;
        open = true;
        return &view;
    }
    void BringToFront(panoret::ScopeFrameOwner&) override { ++broughtToFront; }
    void Close(panoret::ScopeFrameOwner& module) override {
        ++closed;
        module.BeiFrameAbleben();
        open = false;
    }
    void SavePosition(panoret::ScopeFrameOwner&) override { ++positionsSaved; }
    void LoadPosition(panoret::ScopeFrameOwner&) override { ++positionsLoaded; }
    bool NowExit() const override { return exiting; }
    void SetCheck(CCmdUI*, bool checked) override { lastCheck = checked; }
    void PumpPaintMessages() override { ++pumped; }
    void ShowSources(CScopeModule&, CString const& title) override { sourcesTitles.push_back(title); }
    void ShowTrackChoice(CTrackScopeModule&) override { ++trackChoices; }
    void AddSourcesMenuItem(CMenu*, CString const& text) override { menuTexts.push_back(text); }
    void Forget(panoret::ScopeFrameOwner const&) override { ++forgotten; }

    StandInView view;
    bool canOpen = true, open = false, exiting = false, lastCheck = false;
    int opened = 0, closed = 0, broughtToFront = 0, positionsSaved = 0, positionsLoaded = 0, pumped = 0;
    int forgotten = 0, trackChoices = 0;
    std::vector<std::wstring> titles;
    std::vector<CString> sourcesTitles, menuTexts;
};

// Registers the stand-in while it lives, then puts back the hook it found (the window library's
// when the plug-in was loaded before).
class ScopedWindows {
public:
    ScopedWindows() : m_previous(panoret::GetScopeWindows()) { panoret::RegisterScopeWindows(&windows); }
    ~ScopedWindows() { panoret::RegisterScopeWindows(m_previous); }
    ScopedWindows(ScopedWindows const&) = delete;
    ScopedWindows& operator=(ScopedWindows const&) = delete;
    StandInWindows windows;

private:
    panoret::ScopeWindows* m_previous;
};

// The names of testdata/scope.lake in the parameter tables while it lives.
class ScopedNames {
public:
    ScopedNames();
    ~ScopedNames();

private:
    CQtParamInstance m_instance;
};

// A float signal of the key with the samples at `delta` in the X unit.
CSignalieee32 KeyedSignal(CClavis const& key, std::vector<float> const& samples, float delta = 0.5f,
                          unsigned unit = CMeasuringUnit::muHertz, unsigned blocks = 0);

// Seas, names, the stand-in windows and the tree "Source" (output wire "Tracks") with the scope
// module "Scope" below the root.
class ScopeTree : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes a scope module below the root as a module-tree line does.
    CScopeModule* AddScope(wchar_t const* name) { return AddScopeOf<CScopeModule>(name); }
    template <class Module>
    Module* AddScopeOf(wchar_t const* name) {
        CModule* root = tree.Manager().RootModule();
        auto* module = new Module;
        module->SetUserIfName(name);
        module->SetTopModule(root->TopModule());
        module->Create(name, root);
        root->AddModule(module);
        return module;
    }
    // Sends the train from the source and lets the main thread deliver what the wires pass.
    void Send(CTrain const& train);
    // Pumps the main thread's messages for a while.
    void Deliver();

    seatest::ScopedSeas seas;
    CCentralMessageService service;
    ScopedNames names;
    ScopedWindows hook;
    StandInWindows& windows = hook.windows;
    StandInView& view = hook.windows.view;
    tessiltest::Tree tree;
    CScopeModule* scope = nullptr;
};

}  // namespace panorettest
