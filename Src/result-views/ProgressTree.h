#pragma once
// Weighted progress trees for nested work: every level reports its own fraction 0..1 as a child
// of a container; a container's progress is the weighted mean of its children's and every change
// travels up to a root that shows it. Without windows: the roots that show progress in a dialog
// are Ravelin's (Progress.h). A tree belongs to one working thread; parents outlive their
// children.

#include "platform/core/CString.h"

#include <map>
#include "result-views/RavelinEngineExport.h"

class _ProgressChild;
class CSilentContainerProgress;

class RAVELINENGINE_EXPORT _ProgressContainer {
public:
    _ProgressContainer() = default;
    virtual ~_ProgressContainer();
    _ProgressContainer(const _ProgressContainer&) = delete;
    _ProgressContainer& operator=(const _ProgressContainer&) = delete;

    virtual void Notify() = 0;
    virtual void Info(const CString& text) = 0;
    // Sum of progress x weight over the children, divided by the total weight; 0 without weight.
    float ComputeProgress() const;

private:
    friend class _ProgressChild;
    void AddChild(_ProgressChild& child, float weight);
    void RemoveChild(_ProgressChild& child);

    std::map<_ProgressChild*, float> m_children;
    float m_totalWeight = 0;
};

class RAVELINENGINE_EXPORT _ProgressChild {
public:
    _ProgressChild(_ProgressContainer& parent, float weight);
    // Leaves the parent without notifying it.
    ~_ProgressChild();
    _ProgressChild(const _ProgressChild&) = delete;
    _ProgressChild& operator=(const _ProgressChild&) = delete;

    float GetProgress() const { return m_progress; }

protected:
    _ProgressContainer& GetParent() const { return m_parent; }
    void SetProgress(float progress) { m_progress = progress; }

private:
    float m_progress = 0;
    _ProgressContainer& m_parent;
};

// A level that has levels of its own.
class RAVELINENGINE_EXPORT CContainerProgress : public _ProgressContainer, public _ProgressChild {
public:
    // Joins the parent and notifies it at once.
    CContainerProgress(_ProgressContainer& parent, float weight);
    ~CContainerProgress() override = default;

    void Notify() override;
    void Info(const CString& text) override;

    // For callers that must pass a progress but show none.
    static CSilentContainerProgress Silent;
};

class RAVELINENGINE_EXPORT CSilentContainerProgress : public CContainerProgress {
public:
    CSilentContainerProgress();
};

// A leaf that reports a number (not clamped).
class RAVELINENGINE_EXPORT CNumberProgress : public _ProgressChild {
public:
    CNumberProgress(_ProgressContainer& parent, float weight);
    void SetProgress(float value);
    void Info(const CString& text);
};

// A root that hands the progress and the texts to an owner object.
template <class T>
class CBaseProgress : public _ProgressContainer {
public:
    using ProgressCallback = void (T::*)(float);
    using InfoCallback = void (T::*)(const CString&);

    CBaseProgress(T* owner, ProgressCallback progress, InfoCallback info)
        : m_owner(owner), m_progress(progress), m_info(info) {
        (m_owner->*m_progress)(ComputeProgress());
    }
    void Notify() override { (m_owner->*m_progress)(ComputeProgress()); }
    void Info(const CString& text) override {
        if (m_info)
            (m_owner->*m_info)(text);
    }

private:
    T* m_owner;
    ProgressCallback m_progress;
    InfoCallback m_info;
};
