// The window library's side of the archive's window hook: the pop-up scope of a curve chunk,
// registered while the library is loaded.

#include "archive/CurveStore.h"
#include "archive/CurveWindows.h"
#include "archive/ui/CairnelUiLibrary.h"

#include "plot/ui/ScopeContainer.h"

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"
#include "Sibrant/VisDataHelper.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include <optional>

namespace {

// Keeps a single pop-up scope at a time, owned here and built anew for each chunk shown.
class CurveWindowsUi : public cairnel::CurveWindows {
public:
    void ShowCurves(CCurveStore& chunk) override {
        // Destroys the previous balloon before the new one is made, so pointers obtained from
        // Last() become invalid here.
        m_balloon.emplace(chunk.UserIfName());
        CnScopeBalloon& balloon = *m_balloon;
        uint32_t const loaded = chunk.LoadedMask();
        // Sampled curves as vectors, point pairs as polygons, each with its display number.
        const struct {
            uint32_t bit;
            CSigCurveExt const* curve;
            CSigPairs const* pairs;
            unsigned display;
        } shown[] = {
            {CCurveStore::BitCurve, chunk.Kurve(), nullptr, 3},
            {CCurveStore::BitLimit, chunk.Grenze(), nullptr, 2},
            {CCurveStore::BitReference, chunk.RefSpektrum(), nullptr, 15},
            {CCurveStore::BitPairs, nullptr, chunk.DieDaten(), 6},
            {CCurveStore::BitLimitPolygon, nullptr, chunk.GrenzPolygon(), 5},
            {CCurveStore::BitReferencePolygon, nullptr, chunk.RefPolygon(), 7},
        };
        for (auto const& one : shown) {
            // Parts that are not loaded are skipped before their pointer is dereferenced. With
            // only BitCurve and BitPairs set, a vector with display number 3 and a polygon with
            // number 6 are shown.
            if (!(loaded & one.bit))
                continue;
            // Each table row fills either curve or pairs, and this test picks the conversion. A
            // new row must keep to that, since the else branch dereferences curve unchecked.
            if (one.pairs != nullptr) {
                CVisDataPolygon polygon;
                CVisDataHelper::BuildFromSigPairs(*one.pairs, &polygon, true);
                balloon.Show(&polygon, one.display, 0);
            } else {
                CVisDataVector vector;
                CVisDataHelper::BuildFromSigCurve(*one.curve, &vector, true);
                balloon.Show(&vector, one.display, 0);
            }
        }
        // Runs once after the loop, so that the scaling can take in all curves shown.
        balloon.Autoscale();
    }

    // Null until ShowCurves has run for the first time.
    CnScopeBalloon* Last() { return m_balloon ? &*m_balloon : nullptr; }

private:
    std::optional<CnScopeBalloon> m_balloon;
};

// Fills the hook while the library is loaded.
class CurveWindowsRegistration {
public:
    CurveWindowsRegistration() { cairnel::RegisterCurveWindows(&m_windows); }
    ~CurveWindowsRegistration() {
        // Leaves the hook alone if someone else has registered in the meantime.
        if (cairnel::GetCurveWindows() == &m_windows)
            cairnel::RegisterCurveWindows(nullptr);
    }
    CurveWindowsRegistration(CurveWindowsRegistration const&) = delete;
    CurveWindowsRegistration& operator=(CurveWindowsRegistration const&) = delete;

    CurveWindowsUi m_windows;
} g_curveWindows;

}  // namespace

namespace cairnelui {

CnScopeBalloon* LastCurveBalloon() { return g_curveWindows.m_windows.Last(); }

}  // namespace cairnelui
