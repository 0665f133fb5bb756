#include "result-views/ProgressTree.h"

namespace {

// The root of the silent containers: takes every update and shows nothing.
class _SilentProgressContainer : public _ProgressContainer {
public:
    void Notify() override {}
    void Info(const CString&) override {}
};

_SilentProgressContainer g_silentRoot;

}  // namespace

CSilentContainerProgress CContainerProgress::Silent;

// ---- Container ----

_ProgressContainer::~_ProgressContainer() { m_children.clear(); }

float _ProgressContainer::ComputeProgress() const {
    float sum = 0;
    for (const auto& [child, weight] : m_children)
        sum += child->GetProgress() * weight;
    return m_totalWeight != 0 ? sum / m_totalWeight : 0.0f;
}

void _ProgressContainer::AddChild(_ProgressChild& child, float weight) {
    m_children[&child] = weight;
    m_totalWeight += weight;
}

void _ProgressContainer::RemoveChild(_ProgressChild& child) {
    const auto found = m_children.find(&child);
    if (found == m_children.end())
        return;
    m_totalWeight -= found->second;
    m_children.erase(found);
}

// ---- Child ----

_ProgressChild::_ProgressChild(_ProgressContainer& parent, float weight) : m_parent(parent) {
    m_parent.AddChild(*this, weight);
}

_ProgressChild::~_ProgressChild() { m_parent.RemoveChild(*this); }

// ---- Levels ----

CContainerProgress::CContainerProgress(_ProgressContainer& parent, float weight) : _ProgressChild(parent, weight) {
    Notify();
}

void CContainerProgress::Notify() {
    _ProgressChild::SetProgress(ComputeProgress());
    GetParent().Notify();
}

void CContainerProgress::Info(const CString& text) { GetParent().Info(text); }

CSilentContainerProgress::CSilentContainerProgress() : CContainerProgress(g_silentRoot, 1.0f) {}

CNumberProgress::CNumberProgress(_ProgressContainer& parent, float weight) : _ProgressChild(parent, weight) {
    SetProgress(0);
}

void CNumberProgress::SetProgress(float value) {
    _ProgressChild::SetProgress(value);
    GetParent().Notify();
}

void CNumberProgress::Info(const CString& text) { GetParent().Info(text); }
