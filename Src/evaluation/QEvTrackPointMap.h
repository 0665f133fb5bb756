#pragma once
// The points of one scalar track: position -> point in one contiguous array kept sorted by
// position, with the calls of an ordered map that the stores use. Points arrive in rising
// position almost always, so an insert is an append; one into the middle moves the points
// behind it. Any insert or erase invalidates iterators and references, unlike a tree map.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

template <class P>
class TrackPointMap {
public:
    using key_type = int64_t;
    using mapped_type = P;
    using value_type = std::pair<int64_t, P>;
    using storage_type = std::vector<value_type>;
    using iterator = typename storage_type::iterator;
    using const_iterator = typename storage_type::const_iterator;
    using reverse_iterator = typename storage_type::reverse_iterator;
    using const_reverse_iterator = typename storage_type::const_reverse_iterator;
    using size_type = std::size_t;

    iterator begin() { return m_points.begin(); }
    iterator end() { return m_points.end(); }
    const_iterator begin() const { return m_points.begin(); }
    const_iterator end() const { return m_points.end(); }
    const_iterator cbegin() const { return m_points.cbegin(); }
    const_iterator cend() const { return m_points.cend(); }
    reverse_iterator rbegin() { return m_points.rbegin(); }
    reverse_iterator rend() { return m_points.rend(); }
    const_reverse_iterator rbegin() const { return m_points.rbegin(); }
    const_reverse_iterator rend() const { return m_points.rend(); }

    bool empty() const { return m_points.empty(); }
    size_type size() const { return m_points.size(); }
    void clear() { m_points.clear(); }
    void reserve(size_type n) { m_points.reserve(n); }

    iterator lower_bound(int64_t position) {
        return std::lower_bound(m_points.begin(), m_points.end(), position, KeyBelow);
    }
    const_iterator lower_bound(int64_t position) const {
        return std::lower_bound(m_points.begin(), m_points.end(), position, KeyBelow);
    }
    iterator upper_bound(int64_t position) {
        return std::upper_bound(m_points.begin(), m_points.end(), position, BelowKey);
    }
    const_iterator upper_bound(int64_t position) const {
        return std::upper_bound(m_points.begin(), m_points.end(), position, BelowKey);
    }
    iterator find(int64_t position) {
        const auto at = lower_bound(position);
        return at != m_points.end() && at->first == position ? at : m_points.end();
    }
    const_iterator find(int64_t position) const {
        const auto at = lower_bound(position);
        return at != m_points.end() && at->first == position ? at : m_points.end();
    }
    size_type count(int64_t position) const { return find(position) != end() ? 1 : 0; }
    bool contains(int64_t position) const { return find(position) != end(); }

    P& at(int64_t position) {
        const auto found = find(position);
        if (found == m_points.end())
            throw std::out_of_range("TrackPointMap::at");
        return found->second;
    }
    P const& at(int64_t position) const { return const_cast<TrackPointMap&>(*this).at(position); }
    P& operator[](int64_t position) { return try_emplace(position).first->second; }

    template <class... A>
    std::pair<iterator, bool> try_emplace(int64_t position, A&&... args) {
        if (m_points.empty() || m_points.back().first < position) {
            m_points.emplace_back(std::piecewise_construct, std::forward_as_tuple(position),
                                  std::forward_as_tuple(std::forward<A>(args)...));
            return {std::prev(m_points.end()), true};
        }
        const auto at = lower_bound(position);
        if (at->first == position)
            return {at, false};
        return {m_points.emplace(at, std::piecewise_construct, std::forward_as_tuple(position),
                                 std::forward_as_tuple(std::forward<A>(args)...)),
                true};
    }
    std::pair<iterator, bool> emplace(int64_t position, P const& point) { return try_emplace(position, point); }
    std::pair<iterator, bool> insert(value_type const& value) { return try_emplace(value.first, value.second); }
    // The hint is not needed: the end is looked at first.
    iterator emplace_hint(const_iterator, int64_t position, P const& point) {
        return try_emplace(position, point).first;
    }
    template <class I>
    void insert(I first, I last) {
        for (; first != last; ++first)
            try_emplace(first->first, first->second);
    }
    std::pair<iterator, bool> insert_or_assign(int64_t position, P const& point) {
        auto result = try_emplace(position, point);
        if (!result.second)
            result.first->second = point;
        return result;
    }
    iterator insert_or_assign(const_iterator, int64_t position, P const& point) {
        return insert_or_assign(position, point).first;
    }

    iterator erase(const_iterator at) { return m_points.erase(at); }
    iterator erase(const_iterator first, const_iterator last) { return m_points.erase(first, last); }
    size_type erase(int64_t position) {
        const auto found = find(position);
        if (found == m_points.end())
            return 0;
        m_points.erase(found);
        return 1;
    }

    // The sorted array itself, for whole-track passes that rebuild it.
    storage_type& storage() { return m_points; }
    storage_type const& storage() const { return m_points; }

private:
    static bool KeyBelow(value_type const& point, int64_t position) { return point.first < position; }
    static bool BelowKey(int64_t position, value_type const& point) { return position < point.first; }

    storage_type m_points;
};
