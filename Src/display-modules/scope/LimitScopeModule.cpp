/*
 * Draws limit curves and learned mean curves next to the measured curves of CScopeModule. Each of
 * them has a registry entry of its own, found by the signal's clavis with the mode exchanged, and
 * its resultId holds the test step it was last fetched for. A signal draws the measured curve,
 * then the means, then the limit, and fetches only what is marked or not yet registered. A new
 * step hides the curves and queues KurvenVerzoegertZeigen. The fetches share m_curveItem, so its
 * scale factor must be set beforehand.
 */
#include "display-modules/scope/LimitScopeModule.h"

#include "display-modules/PanoretStores.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvLimitShop.h"
#include "evaluation/QEvValueStore.h"

#include "Runcible/CentralMessageService.h"

#include <cwchar>
#include <iterator>
#include <vector>

IMPLEMENT_DYNCREATE(CLimitScopeModule, CScopeModule)

namespace {

constexpr unsigned kCurvePoints = 4096;

CClavis WithMode(CClavis key, int mode) {
    key.Mode(mode);
    return key;
}

// The entry is fetched again at the next chance; a withdrawn curve is registered anew.
void MarkForFetch(CScopeModule::KvEintrag_t& entry) {
    entry.changed = true;
    if (entry.curve == CScopeModule::kWithdrawn)
        entry.curve = CScopeModule::kNotRegistered;
}

}  // namespace

CLimitScopeModule::CLimitScopeModule() { m_curveItem.FormatCurve(kCurvePoints, 0.0f, 1.0f); }

// The member is the lasting owner of the flag, so after this reset the weak pointer in a queued
// message no longer locks and the message does nothing.
CLimitScopeModule::~CLimitScopeModule() { m_alive.reset(); }

void CLimitScopeModule::Datenverarbeitung(CSignalieee32 const* signal, CTrain const& train) {
    if (!m_active || signal == nullptr || m_view == nullptr)
        return;
    // Runs first because it also clears the cached m_scaleFactor, even when the measured curve is
    // hidden, so the factor used below belongs to this train.
    CScopeModule::Datenverarbeitung(signal, train);
    // The measured curve may have failed and left the view.
    if (m_view == nullptr)
        return;
    CClavis const key(signal->clavis());
    int const step = key.Mode();
    m_signalStep = step;
    MittelwertkurvenZeigen(key, train);
    CClavis const limitKey = WithMode(key, kLimitMode);
    KvEintrag_t entry = FindeKurve(limitKey, kLimitColour);
    if (entry.hidden)
        return;
    // A limit fetched for step 3 is stale when a signal of step 4 arrives. Marking it also gives a
    // limit that was withdrawn in step 3 a new chance.
    if (static_cast<unsigned>(step) != entry.resultId)
        MarkForFetch(entry);
    // A withdrawn, unmarked entry means that this step had no limit. Without that test the stores
    // would be searched again at each signal.
    if (!entry.changed && (entry.curve >= 0 || entry.curve == kWithdrawn))
        return;
    float const factor = SkalierungsfaktorFinden(train);
    // Kept because BeiNeuemBericht has no train from which to work out the factor.
    m_limitScales[limitKey] = factor;
    m_curveItem.SetScaleFactor(factor);
    bool const ok = GrenzkurveZeigen(key, entry, true);
    m_limitsComplete = ok && m_limitsComplete;
    if (m_view != nullptr)
        m_view->Invalidate();
}

bool CLimitScopeModule::GrenzkurveZeigen(CClavis const& key, KvEintrag_t& entry, bool useStored) {
    // Set before the fetch, so a failure is remembered for this step as well.
    entry.resultId = static_cast<unsigned>(key.Mode());
    CClavis const limitKey = WithMode(key, kLimitMode);
    CQEvValueStore* values = panoret::DefaultStore<CQEvValueStore>();
    CQEvLearnStore* learn = panoret::DefaultStore<CQEvLearnStore>();
    bool fetched = false;
    if (values != nullptr && learn != nullptr) {
        CQEvLimitShop const shop(*values, *learn);
        fetched = shop.RetrieveCurveLimit(QClavis(key.Base()), m_curveItem, useStored);
    }
    if (!fetched || m_view == nullptr) {
        EineKurveAbmelden(entry, limitKey, false);
        return false;
    }
    m_current = &m_curveItem;
    // The rename path is needed: it stores the new resultId and clears the mark, which the plain
    // data path of KurveZeichnen does not.
    return KurveZeichnen(limitKey, entry, true, static_cast<unsigned>(key.Mode()), key, L" lim");
}

// Works like GrenzkurveZeigen, but copies the average from one learn store. The store index is
// also the offset of the registry mode: store 2 belongs to mode 12.
bool CLimitScopeModule::MittelwertkurveZeigen(CClavis const& key, KvEintrag_t& entry, int store) {
    entry.resultId = static_cast<unsigned>(key.Mode());
    CClavis const meanKey = WithMode(key, kMeanMode + store);
    auto& server = CEvStoreServer<CQEvLearnStore>::Object();
    // The cast turns a negative index into a very large one, so a single comparison rejects both
    // ends.
    CQEvLearnStore* learn = static_cast<unsigned>(store) < server.MaxIndex() ? server.Store(store) : nullptr;
    bool copied = false;
    if (learn != nullptr) {
        auto const& curves = learn->LearnedSigCurveMap();
        auto const found = curves.find(QClavis(key.Base()));
        copied = found != curves.end() && found->second.Average().CopyToCurve(&m_curveItem);
    }
    if (!copied || m_view == nullptr) {
        EineKurveAbmelden(entry, meanKey, false);
        return false;
    }
    wchar_t suffix[200] = L" Mean";
    if (store != 0)
        std::swprintf(suffix, std::size(suffix), L" %ls", static_cast<wchar_t const*>(server.StoreName(store)));
    m_current = &m_curveItem;
    return KurveZeichnen(meanKey, entry, true, static_cast<unsigned>(key.Mode()), key, suffix);
}

bool CLimitScopeModule::MittelwertkurvenZeigen(CClavis const& key, CTrain const& train) {
    auto& server = CEvStoreServer<CQEvLearnStore>::Object();
    bool any = false;
    for (unsigned n = 0; n < server.MaxIndex(); ++n) {
        if (server.Store(static_cast<int>(n)) == nullptr)
            continue;
        CClavis const meanKey = WithMode(key, kMeanMode + static_cast<int>(n));
        // FindeKurve creates entries of mode 10 and above hidden, so a mean stays away until it is
        // switched on.
        KvEintrag_t entry = FindeKurve(meanKey, kMeanColour);
        if (entry.hidden)
            continue;
        if (static_cast<unsigned>(key.Mode()) != entry.resultId)
            MarkForFetch(entry);
        // Comes down to: fetch when marked, or when the curve has no number and was not withdrawn.
        if ((entry.curve < 0 || entry.changed) && (entry.curve != kWithdrawn || entry.changed)) {
            m_curveItem.SetScaleFactor(SkalierungsfaktorFinden(train));
            // The call stands to the left of || so that it runs for later stores too, once one
            // mean was drawn.
            any = MittelwertkurveZeigen(key, entry, static_cast<int>(n)) || any;
        }
    }
    return any;
}

void CLimitScopeModule::BeiPrueflaufBeginn() {
    AlleKurvenAusblenden();
    m_active = true;
}

// The curves stay on view after the run; only further drawing stops, that of the measured curve
// included.
void CLimitScopeModule::BeiPrueflaufEnde(unsigned int) { m_active = false; }

void CLimitScopeModule::NeuenPruefzustandVorbereiten(int mode) {
    CScopeModule::NeuenPruefzustandVorbereiten(mode);
    AlleKurvenAusblenden();
    std::weak_ptr<bool> const alive = m_alive;
    CCentralMessageService::ScheduleDelayedMessage([alive, this] {
        if (alive.lock())
            KurvenVerzoegertZeigen();
    });
}

void CLimitScopeModule::BeiNeuemBericht() {
    // The keys are gathered first because GrenzkurveZeigen can write or erase entries, which must
    // not happen inside the loop over the registry.
    std::vector<CClavis> current;
    for (auto& [key, entry] : m_registry)
        if (entry.curve != kNotRegistered && key.Mode() == kLimitMode) {
            MarkForFetch(entry);
            if (!entry.hidden && m_signalStep != kNoStep && entry.resultId == static_cast<unsigned>(m_signalStep))
                current.push_back(key);
        }
    // The report comes once the step is evaluated, often after its last signal: the limits of the
    // step on show are fetched now, or they would wait for a signal that may not come.
    if (!m_active || m_view == nullptr)
        return;
    for (CClavis const& key : current) {
        auto const found = m_registry.find(key);
        if (found == m_registry.end())
            continue;
        KvEintrag_t entry = found->second;
        auto const scale = m_limitScales.find(key);
        m_curveItem.SetScaleFactor(scale == m_limitScales.end() ? 1.0f : scale->second);
        if (GrenzkurveZeigen(WithMode(key, m_signalStep), entry, true))
            continue;
        // Still missing: left marked, so the next signal tries again.
        m_limitsComplete = false;
        // The failed fetch left the entry withdrawn and unmarked, or erased it after an exception,
        // hence the new lookup.
        if (auto const now = m_registry.find(key); now != m_registry.end())
            MarkForFetch(now->second);
    }
    if (!current.empty() && m_view != nullptr)
        m_view->Invalidate();
}

void CLimitScopeModule::AlleKurvenAusblenden() {
    m_curveItem.Reset();
    // Step and factors are dropped before the window test, so none of them outlives the step when
    // no window is open.
    m_signalStep = kNoStep;
    m_limitScales.clear();
    if (!m_frameOpen || m_view == nullptr)
        return;
    for (auto& [key, entry] : m_registry)
        if (!entry.hidden && entry.curve >= 0) {
            entry.changed = true;
            m_view->KurveAusblenden(entry.curve, true);
        }
    m_view->KurvenNeuMalen();
    m_limitsComplete = true;
}

void CLimitScopeModule::KurvenVerzoegertZeigen() {
    if (!m_limitsComplete || m_view == nullptr)
        return;
    m_curveItem.SetScaleFactor(1.0f);
    // The fetches change entries: walk a copy of the keys.
    std::vector<CClavis> keys;
    for (auto const& [key, entry] : m_registry)
        if (!entry.hidden && key.Mode() != 0 && entry.resultId == static_cast<unsigned>(m_testState))
            keys.push_back(key);
    for (CClavis const& key : keys) {
        auto const found = m_registry.find(key);
        if (found == m_registry.end())
            continue;
        KvEintrag_t entry = found->second;
        int const mode = key.Mode();
        // The fetch methods expect the test step in the mode. For registry mode 12 in step 4 the
        // copy gets mode 4 and the store is 12 - 10 = 2.
        CClavis const copy = WithMode(key, m_testState);
        if (mode == kLimitMode) {
            bool const ok = GrenzkurveZeigen(copy, entry, true);
            m_limitsComplete = ok && m_limitsComplete;
        } else if (mode >= kMeanMode) {
            MittelwertkurveZeigen(copy, entry, mode - kMeanMode);
        }
        auto const now = m_registry.find(key);
        // These curves were drawn with factor 1.0; the mark makes the next signal fetch them again
        // with its train's factor.
        if (now != m_registry.end())
            now->second.changed = true;
    }
    if (m_view != nullptr)
        m_view->Invalidate();
}
