#pragma once
// The keys of the parameter tables: QIdx1 to QIdx8 (one to eight signed 32-bit parts, -1 = no
// value), QIdxName (a name of at most 199 characters), QIdxIF (an int and a float) and QClavis,
// the six-part key of a measured quantity (mode, instrument, channel, location, instrument
// parameter, sensor). All order with operator<; each exposes its fields through tuple() in the
// order of a table line.

#include "Dunmere/Lake.h"
#include "Dunmere/TableType.h"

#include "Sibrant/Clavis.h"

#include <cstdint>
#include <cwchar>
#include <iosfwd>
#include <tuple>
#include <utility>
#include "Dunmere/DunmereExport.h"

class DUNMERE_EXPORT QValueBase {
public:
    virtual ~QValueBase() = default;
};

template <size_t N>
class QIdxN : public QValueBase {
public:
    static constexpr size_t kParts = N;

    QIdxN() {
        for (int32_t& p : part)
            p = -1;
    }
    template <typename... Ints, typename = std::enable_if_t<sizeof...(Ints) == N>>
    explicit QIdxN(Ints... values) : part{static_cast<int32_t>(values)...} {}

    bool operator<(const QIdxN& other) const {
        for (size_t i = 0; i < N; ++i)
            if (part[i] != other.part[i])
                return part[i] < other.part[i];
        return false;
    }
    bool operator==(const QIdxN& other) const {
        for (size_t i = 0; i < N; ++i)
            if (part[i] != other.part[i])
                return false;
        return true;
    }
    bool operator!=(const QIdxN& other) const { return !(*this == other); }

    auto tuple() { return TieParts(std::make_index_sequence<N>()); }
    auto tuple() const { return TieParts(std::make_index_sequence<N>()); }

    int32_t part[N];

private:
    template <size_t... I>
    auto TieParts(std::index_sequence<I...>) {
        return std::tie(part[I]...);
    }
    template <size_t... I>
    auto TieParts(std::index_sequence<I...>) const {
        return std::tie(part[I]...);
    }
};

using QIdx1 = QIdxN<1>;
using QIdx2 = QIdxN<2>;
using QIdx3 = QIdxN<3>;
using QIdx4 = QIdxN<4>;
using QIdx5 = QIdxN<5>;
using QIdx6 = QIdxN<6>;
using QIdx7 = QIdxN<7>;
using QIdx8 = QIdxN<8>;

class DUNMERE_EXPORT QIdxName : public QValueBase {
public:
    QIdxName() { name[0] = 0; }
    // A longer text is cut to its first 199 characters and the cut reported.
    explicit QIdxName(const wchar_t* text) { TableType::strcopy(name, text, kNameSize); }
    // Copies the text and its terminator; what follows the terminator is never read.
    QIdxName(const QIdxName& other) : QValueBase() { std::wmemcpy(name, other.name, std::wcslen(other.name) + 1); }
    QIdxName& operator=(const QIdxName& other) {
        std::wmemcpy(name, other.name, std::wcslen(other.name) + 1);
        return *this;
    }

    bool operator<(const QIdxName& other) const { return Utf16Less::Compare(name, other.name) < 0; }
    bool operator==(const QIdxName& other) const { return std::wcscmp(name, other.name) == 0; }

    auto tuple() { return std::tie(name); }
    auto tuple() const { return std::tie(name); }

    wchar_t name[kNameSize];
};

class DUNMERE_EXPORT QIdxIF : public QValueBase {
public:
    QIdxIF() = default;
    QIdxIF(int32_t id, float value) : Id(id), x(value) {}

    bool operator<(const QIdxIF& other) const {
        if (Id != other.Id)
            return Id < other.Id;
        return x < other.x;
    }
    bool operator==(const QIdxIF& other) const { return Id == other.Id && x == other.x; }

    auto tuple() { return std::tie(Id, x); }
    auto tuple() const { return std::tie(Id, x); }

    int32_t Id = -1;
    float x = 0.0f;
};

class DUNMERE_EXPORT QClavis : public QIdx6 {
public:
    QClavis() = default;
    QClavis(int32_t mode, int32_t instrument, int32_t channel, int32_t location, int32_t parameter, int32_t sensor)
        : QIdx6(mode, instrument, channel, location, parameter, sensor) {}
    // The six parts of a clavis record, in order.
    explicit QClavis(const SClavis& clavis) {
        for (unsigned i = 0; i < 6; ++i)
            part[i] = clavis.element(i);
    }
    explicit QClavis(const int32_t* six) {
        for (size_t i = 0; i < 6; ++i)
            part[i] = six[i];
    }

    // Wildcard match: every part equal, or -1 on either side.
    bool operator&(const QClavis& other) const {
        for (size_t i = 0; i < 6; ++i)
            if (part[i] != other.part[i] && part[i] != -1 && other.part[i] != -1)
                return false;
        return true;
    }
    bool IsEmpty() const {
        for (int32_t p : part)
            if (p != -1)
                return false;
        return true;
    }
};

// The six parts in decimal, single blanks between them.
DUNMERE_EXPORT std::wostream& operator<<(std::wostream& out, const QClavis& key);
