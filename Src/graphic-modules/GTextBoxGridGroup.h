#pragma once
// CGTextBoxGridGroup, a text box that gathers the text boxes of one row or one column by their
// position within a tolerance and arranges them: lines them up, gives them one size, distributes
// them, stretches them into the gaps, halves them, and passes its text, colour, font and
// alignment on to them. The text-box grid keeps one per row and per column; a group can also
// stand alone and gather the text boxes below itself. Members are referred to, not owned: a
// member that goes away leaves the group at once.

#include "graphic-modules/GTextBox.h"

#include <functional>
#include <vector>

class ORBELLE_EXPORT CGTextBoxGridGroup : public CGTextBox, public CGraphModUser {
    DECLARE_DYNCREATE(CGTextBoxGridGroup)
public:
    using Boxes = std::vector<CGRectangle*>;

    CGTextBoxGridGroup();
    CGTextBoxGridGroup(bool row, int number);
    ~CGTextBoxGridGroup() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    CString ModuleName() const override { return L"CGTextBoxGridGroup"; }
    unsigned int SupportedDataSource() const override { return 1; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void PreDestroy() override;
    void ParentWillBeDrawn(CDC* dc) override;
    void DrawMe(CDC* dc) override;
    void SetTextStr(CString text) override;
    void SetTextColor(unsigned long colour) override;
    void SetTextFont(LOGFONTW font) override;
    void SetAlignment(unsigned int alignment) override;
    void OnGraphModDestruction(CGraphMod* mod) override;

    int Nummer() const { return m_number; }
    void SetNummer(int number) { m_number = number; }
    // True for a row: members by top edge, ordered by left edge.
    bool Orientierung() const { return m_row; }
    void SetOrientierung(bool row) { m_row = row; }
    float Toleranz() const { return m_tolerance; }
    // False (nothing changed) for a negative tolerance or one that is not a number.
    bool SetToleranz(float tolerance);
    int AnzahlElemente() { return m_count = static_cast<int>(m_members.size()); }
    bool Independent() const { return m_independent; }
    void SetIndependent(bool on);
    // The arrangement range of the group's own operations: places von..bis (bis -1: the end).
    int Von() const { return m_from; }
    int Bis() const { return m_to; }
    void SetBereich(int from, int to) {
        m_from = from;
        m_to = to;
    }
    Boxes const& Elemente() const { return m_members; }
    void AddElement(CGRectangle* box);

    // Candidates within the tolerance of the reference edge join (and leave the candidates with
    // `remove`); the reference is the first candidate's edge for an empty group, else the mean
    // edge of the members. Whether any joined.
    bool Einsammeln(Boxes& candidates, bool remove);
    void NeuAufbauen();
    // Empties the member list; with `scope`, members in it or below one of its modules are
    // deleted through their parents.
    void Leeren(std::vector<CGraphMod*> const* scope = nullptr);

    void Ausrichten(Boxes const& boxes) const;
    void GleicheGroesse(Boxes const& boxes) const;
    void Verteilen(Boxes const& boxes) const;
    void MaxGroesse(Boxes const& boxes) const;
    // Each member of the range keeps its first (upper or left) or second half.
    void Halbieren(bool second);
    void AdaptSizeAndPosition();
    // The members sorted by position, the range von..bis taken.
    Boxes Bereich();

    // Stable ascending sort by left (byLeft) or top edge; with a filter only its entries.
    static void NachPositionSortieren(bool byLeft, Boxes& boxes, Boxes const* filter = nullptr);
    // Appends the entries of places from..to (to -1: to the end) not yet in the target.
    static void TeilListeHolen(Boxes& target, Boxes const& source, int from, int to);
    // The text boxes in the module's sub-tree at any depth.
    static Boxes TextBoxesBelow(CModule& module);
    // Moves and sizes the element without taking its children along.
    static void Place(CGRectangle& box, float x, float y, float width, float height);
    // The members' bounding box in page units: left, top, right, bottom; false without members.
    static bool Bounds(Boxes const& boxes, float& left, float& top, float& right, float& bottom);

private:
    void Informieren(int mode);
    void Forget(CGRectangle* box);
    // The change on every member that is a text box, its pages refreshed.
    void ToMembers(std::function<void(CGTextBox&)> const& change);

    Boxes m_members;
    int m_to = -1;
    int m_from = 0;
    float m_tolerance = 0.0F;
    int m_count = 0;
    int m_number = 0;
    bool m_row = true;
    bool m_independent = false;
};
