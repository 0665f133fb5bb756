#pragma once
// The mosaic window module's fixture: the module "Digger" in a headless tree over the type of
// testdata/mosaic.lake (three test steps, four instruments, two rotors, two sensors), the
// default value store and result shop, and a stand-in for the window library that echoes tree
// selections and ends zooms at once, as the window does.
#include "evaluation/DiggerWindowModule.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"

#include "VerdanTestSupport.h"
#include "SeaTestSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace verdantest {

class DiggerWindowsStandIn : public verdan::DiggerWindows {
public:
    // Attempts are counted even when canOpen is false, which lets a test tell a refused opening
    // from one that was not tried.
    bool Open(CDiggerWindowModule&) override {
        ++opened;
        open = canOpen;
        return canOpen;
    }
    bool IsOpen(CDiggerWindowModule const&) const override { return open; }
    void BringToFront(CDiggerWindowModule&) override { ++broughtToFront; }
    // The frame goes and tells the module.
    void Close(CDiggerWindowModule& module) override {
        // Cleared before the module is told, so that IsOpen already answers false while the module
        // reacts.
        open = false;
        ++closed;
        viewSelection = -1;
        module.BeiFrameAbleben();
    }
    void ShowTree(CDiggerWindowModule&) override {
        ++treeShown;
        // A freshly shown tree has no selection, so selecting the same index again raises a new
        // event.
        viewSelection = -1;
    }
    void SelectTreeItem(CDiggerWindowModule& module, int item) override {
        ++selections;
        // Selecting the current item again raises no event. This ends the circle in which the
        // module answers a selection event by selecting the same item; the call is still counted.
        if (item == viewSelection)
            return;
        viewSelection = item;
        module.FrameEreignis(0, static_cast<unsigned long>(item), nullptr, nullptr);
    }
    void ShowMosaic(CDiggerWindowModule&) override {
        ++mosaicShown;
        shown += L'M';
    }
    void ZoomTile(CDiggerWindowModule& module, int tile) override {
        zooms.push_back(tile);
        module.SteinEreignis(tile, 1, 0);
    }
    void ShowSettings(CDiggerWindowModule&) override { ++settingsShown; }
    void SavePosition(CDiggerWindowModule&) override { ++saved; }
    void LoadPosition(CDiggerWindowModule&) override { ++loaded; }
    // The CCmdUI is not touched, so tests may pass a null pointer for it.
    void SetCheck(CCmdUI*, bool checked) override { lastCheck = checked; }
    void ShowErrorList(CDiggerWindowModule&) override {
        ++errorListShown;
        shown += L'E';
    }
    bool NowExit() const override { return exiting; }
    void Forget(CDiggerWindowModule const&) override { ++forgotten; }

    bool canOpen = true;
    bool open = false;
    bool exiting = false;
    bool lastCheck = false;
    int viewSelection = -1;
    int opened = 0, closed = 0, broughtToFront = 0, treeShown = 0, selections = 0, mosaicShown = 0;
    int settingsShown = 0, saved = 0, loaded = 0, forgotten = 0, errorListShown = 0;
    std::vector<int> zooms;
    // The mosaic (M) and the error list (E) in the order they were shown.
    std::wstring shown;
};

// Hears "HalloInspektorQ".
class InspectorRecorder : public CSpecialModeClient {
public:
    // Stores what a sender passed: data has to point to at least six ints, the parts of a key,
    // which are copied here. Of the texts just the number of non-null ones is kept.
    long OnInspector(unsigned long number, void const* data, wchar_t const* text, void const*) {
        numbers.push_back(number);
        auto const* parts = static_cast<int const*>(data);
        keys.emplace_back(parts, parts + 6);
        texts += text != nullptr ? 1 : 0;
        return 0;
    }
    std::vector<unsigned long> numbers;
    std::vector<std::vector<int>> keys;
    int texts = 0;
};

class DiggerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lake is shared by the whole process, so entries of an earlier test have to go before
        // the fixture file is read.
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(Fixture("mosaic.lake").wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        verdan::RegisterDiggerWindows(&m_windows);
        // The servers are given the addresses of members of this fixture, so TearDown has to
        // release them before the members are destroyed.
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &m_values);
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &m_shop);
    }
    void TearDown() override {
        if (m_root) {
            m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
            m_root.reset();
        }
        CEvStoreServer<CResultShop>::Object().Release(-1);
        CEvStoreServer<CQEvValueStore>::Object().Release(-1);
        verdan::RegisterDiggerWindows(nullptr);
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

    // The module "Digger" in a created tree; settings written to the application sea before.
    void Build() {
        // Creation runs in the order create command, PostCreate of the tree, post-create command.
        // Settings the module should find at its creation have to be in the sea before this call.
        m_root = std::make_unique<CModule>();
        m_root->ConnectCommandDispatcher(&m_dispatcher);
        m_root->Create(L"Root", nullptr);
        m_digger = new CDiggerWindowModule;
        m_digger->SetUserIfName(L"Mosaic");
        m_digger->Create(L"Digger", m_root.get());
        m_root->AddModule(m_digger);
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        m_root->PostCreate();
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
    }
    // Built, with the window open and filled.
    void BuildOpen() {
        Build();
        // A fatal assertion leaves just this helper, so a test that fails here still runs on with
        // a closed window.
        ASSERT_TRUE(m_digger->FensterOeffnen());
    }
    // The user selects a tree item.
    void Click(int item) {
        m_windows.viewSelection = item;
        m_digger->FrameEreignis(0, static_cast<unsigned long>(item), nullptr, nullptr);
    }
    // The item whose path is `path`; -1 when none.
    int Item(std::wstring const& path) const {
        for (size_t i = 0; i < m_digger->Tree().size(); ++i)
            if (std::wstring(m_digger->ItemPath(static_cast<int>(i))) == path)
                return static_cast<int>(i);
        return -1;
    }
    int Tile(int column, int row) const {
        auto const& tiles = m_digger->Tiles();
        for (size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i].column == column && tiles[i].row == row)
                return static_cast<int>(i);
        return -1;
    }
    // A missing tile fails the test without ending it and yields an empty tile. That one is
    // static, so the returned reference stays valid.
    verdan::DiggerTile const& TileAt(int column, int row) const {
        int const i = Tile(column, row);
        EXPECT_GE(i, 0) << column << "," << row;
        static verdan::DiggerTile const none;
        return i >= 0 ? m_digger->Tiles()[static_cast<size_t>(i)] : none;
    }
    // Every tree item as its path, in tree order.
    std::vector<std::wstring> TreePaths() const {
        std::vector<std::wstring> out;
        // Depth first with the parent before its children. The lambda calls itself, which is why
        // it is held in a std::function.
        std::function<void(std::vector<int> const&)> walk = [&](std::vector<int> const& items) {
            for (int item : items) {
                out.emplace_back(m_digger->ItemPath(item));
                walk(m_digger->Tree()[static_cast<size_t>(item)].children);
            }
        };
        walk(m_digger->TopItems());
        return out;
    }
    // Every tile: column, row, colour, header mark, texts and key.
    std::vector<std::wstring> TileLines() const {
        // An unrated data tile without texts reads "1 1 34 -  |  | " followed by its key; a header
        // has H in place of the dash.
        std::vector<std::wstring> out;
        for (verdan::DiggerTile const& tile : m_digger->Tiles()) {
            std::wostringstream line;
            line << tile.column << L" " << tile.row << L" " << tile.colour << (tile.header ? L" H " : L" - ")
                 << static_cast<wchar_t const*>(tile.text) << L" | " << static_cast<wchar_t const*>(tile.text2)
                 << L" | " << tile.key;
            out.push_back(line.str());
        }
        return out;
    }
    void SetInt(wchar_t const* key, int value, unsigned index = 0) {
        CSeaBase::ApplicationSea()->LookupInt(lookup::write, key, value, index);
    }
    // Replaces an earlier value of the key. Direction 2 is an upper limit, 1 a lower one and 0
    // none.
    void StoreValue(QClavis const& key, float value, int direction, float limit, float mean, float position = 0.0f) {
        m_values.SingleValueMap()[key] =
            QEvStoreSValue(value, position, static_cast<QVInstrumentParam::eval_mode_t>(direction), limit, mean);
    }
    // Stores an upper-limited curve together with its closest point, the smallest limit minus
    // curve. For {50, 55, 60} under {70, 60, 70} the distances are 20, 5 and 10, so 5 at index 1
    // is kept; a curve over its limit gives a negative distance. The curve must not be empty and
    // the limit must be at least as long; on a tie the first index wins.
    void StoreCurve(QClavis const& key, std::vector<float> const& curve, std::vector<float> const& limit, float delta) {
        QEvSigLimitCurve item(MakeCurve(curve, delta), MakeCurve(limit, delta));
        unsigned best = 0;
        for (unsigned i = 0; i < curve.size(); ++i)
            if (limit[i] - curve[i] < limit[best] - curve[best])
                best = i;
        item.SetMinLimDist(limit[best] - curve[best], best);
        m_values.SigCurveLimitMap()[key] = item;
    }
    // Track points of the key: (position, value, upper limit, learned mean).
    void StoreTrack(QClavis const& key, std::vector<std::array<float, 4>> const& points) {
        for (auto const& p : points) {
            // The position is cut to a whole number and serves as the cell of the point. The limit
            // and mean are then written into the stored point through the returned reference.
            QEvStoreTrackPoint& point = m_values.TrackScalarStore().InsertValue(
                key, static_cast<int64_t>(p[0]), p[1], CMeasuringUnit(), 22, SignalBase::measuring_expire_t(1), 1);
            point.LimitState = 2;
            point.UpperLimit = p[2];
            point.Reference = p[3];
        }
    }

    // Members are destroyed in reverse order, so the seas outlive the others, and the tree further
    // down goes before the dispatcher it is connected to.
    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
    CQEvValueStore m_values;
    CResultShop m_shop;
    DiggerWindowsStandIn m_windows;
    CCommandDispatcher m_dispatcher;
    std::unique_ptr<CModule> m_root;
    CDiggerWindowModule* m_digger = nullptr;
};

}  // namespace verdantest
