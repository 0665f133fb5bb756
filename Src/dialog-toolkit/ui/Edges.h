/*
 * Holds a set of anchor rules as a bit mask in which each basic factory owns one bit. The named
 * combinations are built from those basic factories through operator|, so they follow any change
 * to a basic bit. Code that applies the rules tests them with operator& or reads the raw bits
 * through Mask().
 */
#pragma once
// Anchor rules of a dialog's child control: which edges follow the dialog's growth. Masks are
// built only from the factories and combined with |.

#include <cstdint>
#include "dialog-toolkit/FacettaExport.h"

class FACETTA_EXPORT CEdges {
public:
    CEdges(const CEdges&) = default;
    CEdges& operator=(const CEdges&) = default;

    // Each basic rule needs its own power of two, because a shared bit would make operator& report
    // a rule that was not set.
    static CEdges LEFT() { return CEdges(1); }
    static CEdges RIGHT() { return CEdges(2); }
    static CEdges TOP() { return CEdges(4); }
    static CEdges BOTTOM() { return CEdges(8); }
    static CEdges LEFT_HALF() { return CEdges(16); }
    static CEdges RIGHT_HALF() { return CEdges(32); }
    static CEdges TOP_HALF() { return CEdges(64); }
    static CEdges BOTTOM_HALF() { return CEdges(128); }
    static CEdges HORI_CENTER() { return CEdges(256); }
    static CEdges VERT_CENTER() { return CEdges(512); }
    static CEdges TOP_THIRD() { return CEdges(1024); }
    static CEdges TOP_TWOTHIRD() { return CEdges(2048); }
    static CEdges BOTTOM_THIRD() { return CEdges(4096); }
    static CEdges BOTTOM_TWOTHIRD() { return CEdges(8192); }
    // Here 4 | 1 gives the mask 5. Testing it against LEFT_RIGHT(), mask 3, is true through the
    // shared bit 1, although RIGHT() is not set.
    static CEdges TOP_LEFT() { return TOP() | LEFT(); }
    static CEdges TOP_RIGHT() { return TOP() | RIGHT(); }
    static CEdges BOTTOM_LEFT() { return BOTTOM() | LEFT(); }
    static CEdges BOTTOM_RIGHT() { return BOTTOM() | RIGHT(); }
    static CEdges LEFT_RIGHT() { return LEFT() | RIGHT(); }
    static CEdges TOP_BOTTOM() { return TOP() | BOTTOM(); }
    static CEdges TOP_CENTER() { return TOP() | HORI_CENTER(); }
    static CEdges BOTTOM_CENTER() { return BOTTOM() | HORI_CENTER(); }
    static CEdges TOP_LEFT_RIGHT() { return TOP() | LEFT() | RIGHT(); }
    static CEdges BOTTOM_LEFT_RIGHT() { return BOTTOM() | LEFT() | RIGHT(); }
    static CEdges TOP_LEFT_BOTTOM() { return TOP() | LEFT() | BOTTOM(); }
    static CEdges TOP_RIGHT_BOTTOM() { return TOP() | RIGHT() | BOTTOM(); }
    static CEdges TOP_LEFT_BOTTOM_RIGHT() { return TOP() | LEFT() | BOTTOM() | RIGHT(); }

    CEdges operator|(const CEdges& other) const { return CEdges(m_mask | other.m_mask); }
    // True when the two masks share any bit.
    bool operator&(const CEdges& other) const { return (m_mask & other.m_mask) != 0; }
    uint32_t Mask() const { return m_mask; }

private:
    // Private and explicit, so a plain number cannot turn into a mask outside the class.
    explicit CEdges(uint32_t mask) : m_mask(mask) {}
    uint32_t m_mask;
};
