#pragma once
// CParamDispatch keeps several copies of one module's parameter data in step: each copy is a
// parameter of one parameter set; when a copy changes, its holder tells its parameter to
// distribute, and every other copy of the set becomes a copy of it. Listeners of a set hear of
// every distribution but the one from their own parameter. No locking: a caller that distributes
// between a worker's live copy and a dialog's copy keeps the worker off the live copy meanwhile.

#include "Bellcove/DataSourceBase.h"

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CParamDispatch {
public:
    class CParamSetBase {
    public:
        using Listener = std::function<void(std::pair<int, int> const&)>;

        CParamSetBase(int setIndex, CParamDispatch* dispatch) : index(setIndex), owner(dispatch) {}
        virtual ~CParamSetBase() = default;

        // Stores a listener (in an empty slot, else appended); with a parameter number it is not
        // called for distributions from that parameter. Returns its slot.
        int AddListener(Listener listener, int param = -1) {
            size_t slot = 0;
            while (slot < listeners.size() && listeners[slot])
                ++slot;
            if (slot == listeners.size())
                listeners.push_back(std::move(listener));
            else
                listeners[slot] = std::move(listener);
            if (param >= 0)
                listenerOfParam[param] = static_cast<int>(slot);
            return static_cast<int>(slot);
        }
        void RemoveListener(int slot) {
            if (slot >= 0 && static_cast<size_t>(slot) < listeners.size())
                listeners[static_cast<size_t>(slot)] = nullptr;
        }

        int index;
        CParamDispatch* owner;
        std::vector<Listener> listeners;
        std::map<int, int> listenerOfParam;

    protected:
        void NotifyListeners(int from) {
            auto const skipped = listenerOfParam.find(from);
            int const skip = skipped != listenerOfParam.end() ? skipped->second : -1;
            for (size_t i = 0; i < listeners.size(); ++i)
                if (static_cast<int>(i) != skip && listeners[i])
                    listeners[i](std::make_pair(1, index));
        }
    };

    template <class T>
    class CParamSet;

    template <class T>
    class CParam_CParamSetInterface {
    public:
        virtual ~CParam_CParamSetInterface() = default;
        // Distributes this parameter's container to the other parameters of its set; false when
        // the parameter was never added.
        bool Notify() { return set != nullptr && set->Distribute(index); }
        virtual void Assign(T const& other) = 0;
        virtual T const* Container() const = 0;

        CParamSet<T>* set = nullptr;
        int index = -1;
    };

    template <class T>
    class CParam : public CParam_CParamSetInterface<T> {
    public:
        CParam(T* data, DataSource::CDataSourceBase<T>* dataSource) : container(data), source(dataSource) {}
        void Assign(T const& other) override {
            if (container != nullptr && container != &other)
                *container = other;
        }
        T const* Container() const override { return container; }

        T* container;
        DataSource::CDataSourceBase<T>* source;
    };

    template <class T>
    class CParamSet : public CParamSetBase {
    public:
        CParamSet(int setIndex, CParamDispatch* dispatch) : CParamSetBase(setIndex, dispatch) {}

        void Attach(int number, CParam_CParamSetInterface<T>* param) {
            if (static_cast<size_t>(number) >= params.size())
                params.resize(static_cast<size_t>(number) + 1, nullptr);
            param->set = this;
            param->index = number;
            params[static_cast<size_t>(number)] = param;
        }

        bool Distribute(int from) {
            if (from < 0 || static_cast<size_t>(from) >= params.size() || params[static_cast<size_t>(from)] == nullptr)
                return false;
            T const* source = params[static_cast<size_t>(from)]->Container();
            if (source != nullptr)
                for (size_t i = 0; i < params.size(); ++i)
                    if (static_cast<int>(i) != from && params[i] != nullptr)
                        params[i]->Assign(*source);
            NotifyListeners(from);
            return true;
        }

        std::vector<CParam_CParamSetInterface<T>*> params;
    };

    CParamDispatch() = default;
    CParamDispatch(CParamDispatch const&) = delete;
    CParamDispatch& operator=(CParamDispatch const&) = delete;
    virtual ~CParamDispatch() = default;

    // Adds the parameter as number `param` of set `setNumber` (negative: a new set); returns the
    // set's number.
    template <class T>
    int AddParam(int param, int setNumber, CParam_CParamSetInterface<T>& parameter) {
        if (setNumber < 0)
            setNumber = static_cast<int>(sets.size());
        if (static_cast<size_t>(setNumber) >= sets.size())
            sets.resize(static_cast<size_t>(setNumber) + 1);
        std::unique_ptr<CParamSetBase>& slot = sets[static_cast<size_t>(setNumber)];
        if (!slot)
            slot = std::make_unique<CParamSet<T>>(setNumber, this);
        auto* typed = dynamic_cast<CParamSet<T>*>(slot.get());
        assert(typed != nullptr && "a parameter set holds parameters of one type");
        if (typed == nullptr || param < 0)
            return -1;
        typed->Attach(param, &parameter);
        return setNumber;
    }

    CParamSetBase* Set(int number) const {
        return number >= 0 && static_cast<size_t>(number) < sets.size() ? sets[static_cast<size_t>(number)].get()
                                                                        : nullptr;
    }

    std::vector<std::unique_ptr<CParamSetBase>> sets;
};
