// Rectangles, frames and lines: defaults, stored geometry, hit tests, moves and their undo,
// usable areas and bounding rectangles, the curve colour table and line widths.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GFrame.h"
#include "graphic-modules/GLine.h"

#include "Bellcove/ResourceList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using orbelletest::PageTest;

// Builds graphic elements on an empty in-memory page and checks where they lie, what they hit and
// what they store. Positions and sizes go in as float centimetres, while rectangles and points are
// whole units, 100 to the centimetre, so a 1.5 wide element spans 150. GoogleTest makes a new
// fixture for each test, so SetUp gives each one its own page. Many expected numbers rest on the
// defaults checked in the first test: position 0.5, 0.5 and size 1.5 by 1.5.
class Elements : public PageTest {
protected:
    void SetUp() override { page = PageFromLines({}); }
    // The class name and T must agree: the cast gives null if the created object is not a T, and
    // the tests use the result directly. The one name serves for both name arguments of
    // CreateSubModule.
    template <class T>
    T* Make(CGraphMod* parent, wchar_t const* className, wchar_t const* name) {
        return dynamic_cast<T*>(parent->CreateSubModule(className, name, name, 12));
    }
    CLayoutViewContainer* page = nullptr;
};

TEST_F(Elements, NewElementsHaveTheirDefaults) {
    auto* rectangle = Make<CGRectangle>(page, L"CGRectangle", L"R");
    EXPECT_FLOAT_EQ(rectangle->XPos(), 0.5F);
    EXPECT_FLOAT_EQ(rectangle->YPos(), 0.5F);
    EXPECT_FLOAT_EQ(rectangle->Width(), 1.5F);
    EXPECT_FLOAT_EQ(rectangle->Height(), 1.5F);
    EXPECT_EQ(rectangle->Color(), 0x808080U);
    EXPECT_EQ(rectangle->Transparent(), 0);
    EXPECT_EQ(rectangle->Mitverschieben(), 1);
    EXPECT_EQ(rectangle->TransparentEnabled(), 0);
    auto* frame = Make<CGFrame>(page, L"CGFrame", L"F");
    EXPECT_FLOAT_EQ(frame->FrameWidth(), 0.0F);
    // The usable area is measured from the element's own corner: it starts at 0, not at 50,
    // although the frame lies at 0.5. With a frame width of 0 nothing is taken off.
    EXPECT_EQ(frame->GetUsableRect(), CRect(0, 0, 150, 150));
    EXPECT_EQ(frame->TransparentEnabled(), 1);
    auto* line = Make<CGLine>(page, L"CGLine", L"L");
    EXPECT_EQ(line->Positions(), CGLine::kFalling);
    EXPECT_EQ(line->P(line->LineWidth()), 3);
    EXPECT_EQ(line->LineColor(), 0U);
    EXPECT_EQ(line->Color(), 0xC0C8C8U);
    // A new container: page "Page", A4 portrait in centimetres, white, print scale 100.
    CGOutputWndContainer container;
    EXPECT_EQ(CString(container.LayoutName()), CString(L"Page"));
    EXPECT_EQ(container.TheUnitMode(), 2);
    EXPECT_FLOAT_EQ(container.PaperWidth(), 21.0F);
    EXPECT_FLOAT_EQ(container.PaperHeight(), 29.7F);
    EXPECT_EQ(container.GetPaperColor(), 0xFFFFFFU);
    EXPECT_EQ(container.PrintScale(), 100);
}

TEST_F(Elements, GeometryIsStoredWithHeightBeforeWidth) {
    auto* rectangle = Make<CGRectangle>(page, L"CGRectangle", L"R");
    rectangle->SetPos(2.0F, 3.0F);
    rectangle->SetSize(4.0F, 1.0F);
    rectangle->Save();
    // The key is the element's name, an underscore and its class name.
    CResourceEntry* entry = page->TheSea()->FindEntry(L"R_CGRectangle");
    ASSERT_NE(entry, nullptr);
    // Width 4 and height 1 differ on purpose of the check: x, y, then height 1 before width 4.
    // Equal sides would hide a swapped order.
    const float expected[] = {2.0F, 3.0F, 1.0F, 4.0F, 0.0F};
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(entry->GetFloat(i), expected[i]) << i;
}

TEST_F(Elements, HitTestsFollowHitAllowedAndIgnorance) {
    auto* outer = Make<CGRectangle>(page, L"CGRectangle", L"Outer");
    outer->SetPos(0.0F, 0.0F);
    outer->SetSize(4.0F, 4.0F);
    auto* first = Make<CGRectangle>(outer, L"CGRectangle", L"First");
    auto* second = Make<CGRectangle>(outer, L"CGRectangle", L"Second");
    first->SetPos(1.0F, 1.0F);
    second->SetPos(1.0F, 1.0F);
    struct Case {
        float x, y;
        CGRectangle* expected;
    };
    // Both children cover 1.0 to 2.5, and the one created later wins where they overlap. The edges
    // count as inside: 2.5 still hits the child and 4.0 the outer rectangle, while 4.1 misses.
    const Case cases[] = {{1.2F, 1.2F, second}, {0.0F, 0.0F, outer}, {4.0F, 4.0F, outer},
                          {2.5F, 1.0F, second}, {3.5F, 3.5F, outer}, {4.1F, 1.0F, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(outer->HitTest(c.x, c.y), c.expected) << c.x << " " << c.y;
    EXPECT_EQ(page->HitTest(CPoint(120, 120)), second);
    // Ignorance leaves the plain hit test as it was, but shortens the list of finds: three
    // rectangles cover the point and two are found.
    second->SetIgnorant(1);
    EXPECT_EQ(outer->HitTest(1.2F, 1.2F), second);
    CObList all;
    EXPECT_EQ(page->HitTestFindAll(CPoint(120, 120), &all), 2);
    EXPECT_EQ(all.GetCount(), 2);
    // Forbidding hits on the outer rectangle also hides its children, though their own switches
    // were not touched.
    outer->SetHitAllowed(0);
    EXPECT_EQ(outer->HitTest(1.2F, 1.2F), nullptr);
    EXPECT_EQ(page->HitTest(CPoint(120, 120)), nullptr);
    // A null list is accepted when just the count is wanted.
    EXPECT_EQ(outer->HitTestFindAll(1.2F, 1.2F, nullptr), 0);
}

TEST_F(Elements, MovingAParentMovesItsGrandchildrenAndRevertTwiceRestores) {
    auto* parent = Make<CGRectangle>(page, L"CGRectangle", L"P");
    auto* child = Make<CGRectangle>(parent, L"CGRectangle", L"C");
    auto* grandchild = Make<CGRectangle>(child, L"CGRectangle", L"G");
    grandchild->SetPos(3.0F, 4.0F);
    // The shift is relative and reaches the whole subtree: the grandchild goes from 3 to 4 and the
    // child from 0.5 to 1.5.
    parent->ShiftPos(1.0F, 0.0F);
    EXPECT_FLOAT_EQ(grandchild->XPos(), 4.0F);
    EXPECT_FLOAT_EQ(grandchild->YPos(), 4.0F);
    EXPECT_FLOAT_EQ(child->XPos(), 1.5F);
    EXPECT_TRUE(parent->RevertAvailable());
    parent->Revert();
    EXPECT_FLOAT_EQ(parent->XPos(), 0.5F);
    EXPECT_FLOAT_EQ(grandchild->XPos(), 3.0F);
    // Revert swaps the current and the previous geometry, so a second call redoes the move,
    // descendants included.
    parent->Revert();
    EXPECT_FLOAT_EQ(parent->XPos(), 1.5F);
    EXPECT_FLOAT_EQ(grandchild->XPos(), 4.0F);
    // The child's switch decides whether it passes a shift on to its own children, not whether it
    // moves itself. The child still goes from 0.5 to 2.5, while the grandchild stays at 4.
    child->SetMitverschieben(0);
    parent->ShiftPos(0.0F, 2.0F);
    EXPECT_FLOAT_EQ(child->YPos(), 2.5F);
    EXPECT_FLOAT_EQ(grandchild->YPos(), 4.0F);
    // A resize keeps the previous position and records the previous size.
    auto* alone = Make<CGRectangle>(page, L"CGRectangle", L"A");
    alone->SetPos(2.0F, 2.0F);
    alone->SetSize(5.0F, 6.0F);
    // One call takes back both the move and the resize, since position and size each keep their
    // own previous value.
    alone->Revert();
    EXPECT_FLOAT_EQ(alone->XPos(), 0.5F);
    EXPECT_FLOAT_EQ(alone->Width(), 1.5F);
    EXPECT_FLOAT_EQ(alone->Height(), 1.5F);
}

TEST_F(Elements, FramesShrinkTheirUsableAreaAndGrowTheirBounds) {
    auto* frame = Make<CGFrame>(page, L"CGFrame", L"F");
    struct Case {
        float size, width, distance;
        CRect usable;
    };
    // The inset on each side is width plus distance: 0.25 + 0.25 turns 200 units into 50..150. In
    // the second case 0.75 a side exceeds the size of 1.0 and leaves an empty rectangle. A zero
    // width or a negative distance switches the inset off altogether.
    const Case cases[] = {{2.0F, 0.25F, 0.25F, CRect(50, 50, 150, 150)},
                          {1.0F, 0.25F, 0.5F, CRect(0, 0, 0, 0)},
                          {2.0F, 0.0F, 0.25F, CRect(0, 0, 200, 200)},
                          {2.0F, 0.25F, -0.1F, CRect(0, 0, 200, 200)}};
    for (const Case& c : cases) {
        frame->SetSize(c.size, c.size);
        frame->SetFrameWidth(c.width);
        frame->SetBorder(c.distance);
        EXPECT_EQ(frame->GetUsableRect(), c.usable) << c.size << " " << c.width << " " << c.distance;
    }
    frame->SetPos(1.0F, 1.0F);
    frame->SetSize(2.0F, 2.0F);
    frame->SetFrameWidth(0.1F);
    frame->SetBorder(0.0F);
    EXPECT_EQ(frame->BoundingRect(false), CRect(100, 100, 300, 300));
    frame->SetBorder(0.25F);
    // The bounds grow by the distance alone: 100 - 25 = 75 and 300 + 25 = 325. The frame width of
    // 0.1 adds nothing.
    EXPECT_EQ(frame->BoundingRect(false), CRect(75, 75, 325, 325));
    auto* inside = Make<CGRectangle>(frame, L"CGRectangle", L"I");
    inside->SetPos(3.0F, 3.0F);
    // With true the children count too: the inner rectangle reaches from 300 to 300 + 150 = 450.
    EXPECT_EQ(frame->BoundingRect(true), CRect(75, 75, 450, 450));
    EXPECT_EQ(page->BoundingRect(), CRect(75, 75, 450, 450));
    CGraphModCommand wipe(L"TafelWischen", 0);
    // This frame is created after the page's bounds were checked, because at its default position
    // of 0.5 it would pull them out to 50. It has no children and still answers 1.
    EXPECT_EQ(Make<CGFrame>(page, L"CGFrame", L"Empty")->ProcessGMCommand(&wipe), 1);
}

TEST_F(Elements, LinesDrawTheirSetEdgesAndDiagonalsInOrder) {
    auto* line = Make<CGLine>(page, L"CGLine", L"L");
    line->SetSize(2.0F, 1.0F);
    struct Case {
        int positions;
        std::vector<orbelle::LineSegment> expected;
    };
    // The positions are bit flags: 15 sets the four edges, 48 the two diagonals. The order matters
    // to the comparison: top, bottom, left, right, then the falling before the rising diagonal.
    // Coordinates start at the line's own corner.
    const Case cases[] = {
        {15,
         {{CPoint(0, 0), CPoint(200, 0)},
          {CPoint(0, 100), CPoint(200, 100)},
          {CPoint(0, 0), CPoint(0, 100)},
          {CPoint(200, 0), CPoint(200, 100)}}},
        {48, {{CPoint(0, 0), CPoint(200, 100)}, {CPoint(0, 100), CPoint(200, 0)}}},
        {0, {}},
    };
    for (const Case& c : cases) {
        line->SetPositions(c.positions);
        EXPECT_EQ(line->Segments(), c.expected) << c.positions;
    }
}

TEST_F(Elements, AlignmentRefusesContradictionsAndEmptyResults) {
    auto* rectangle = Make<CGRectangle>(page, L"CGRectangle", L"R");
    // The values start from the present geometry: right is 0.5 + 1.5 = 2.0 and the vertical centre
    // 0.5 + 0.75 = 1.25.
    CGRectangle::Alignment values = rectangle->AlignmentFromElement();
    EXPECT_FLOAT_EQ(values.right, 2.0F);
    EXPECT_FLOAT_EQ(values.centerY, 1.25F);
    // Right alignment and horizontal centring would both fix x, so the pair is refused.
    values.alignRight = 1;
    values.centerHorizontally = 1;
    EXPECT_FALSE(rectangle->ApplyAlignment(values));
    // Read afresh, so that the switches set for the previous attempt do not carry over.
    values = rectangle->AlignmentFromElement();
    values.adjustWidth = 1;
    // Equal edges would give a width of zero. The refusal leaves the element's width at 1.5.
    values.right = values.left;
    EXPECT_FALSE(rectangle->ApplyAlignment(values));
    EXPECT_FLOAT_EQ(rectangle->Width(), 1.5F);
    values = rectangle->AlignmentFromElement();
    values.alignRight = 1;
    values.right = 5.0F;
    values.centerVertically = 1;
    values.centerY = 3.0F;
    // Without adjustWidth the element moves and keeps its size: x is 5.0 - 1.5 = 3.5 and y is 3.0
    // - 0.75 = 2.25.
    ASSERT_TRUE(rectangle->ApplyAlignment(values));
    EXPECT_FLOAT_EQ(rectangle->XPos(), 3.5F);
    EXPECT_FLOAT_EQ(rectangle->YPos(), 2.25F);
    EXPECT_FLOAT_EQ(rectangle->Width(), 1.5F);
    values = rectangle->AlignmentFromElement();
    // A centre that is not a number is refused as well.
    values.centerX = std::nanf("");
    values.centerHorizontally = 1;
    EXPECT_FALSE(rectangle->ApplyAlignment(values));
}

TEST_F(Elements, TheColourTableReadsWhatTheListHoldsUpToTheTable) {
    CResourceSea* sea = page->TheProjectSea();
    page->CreateSubModule(L"CGRectangle", L"R", L"R", 12);
    auto* rectangle = dynamic_cast<CGRectangle*>(page->GraphSubModules()[0]);
    ASSERT_NE(rectangle, nullptr);
    // Lines in the list, the table's size, the count read: the palette's 29 replaced by the lines.
    struct Case {
        int lines, max, count;
    };
    // The count is the larger of 29 and the number of lines, cut to the table's size: 10 lines
    // still give 29, 40 give 40, and 70 in a table of 64 give 64.
    for (Case const c : {Case{0, 64, 29}, Case{0, 10, 10}, Case{40, 64, 40}, Case{10, 64, 29}, Case{70, 64, 64},
                         Case{100, 100, 100}}) {
        {
            CResourceList list(sea, L"CurveColors");
            // The cases share one sea, so the lines of the case before must go first; otherwise
            // the 40 lines would still be there when 10 are expected.
            list.RemoveAll();
            for (int i = 0; i < c.lines; ++i) {
                CResourceEntry* line = list.AddLineTail();
                // Fields 0 to 2 hold red, green and blue, field 3 the flag.
                line->SetInt(200, 0);
                line->SetInt(100, 1);
                line->SetInt(i, 2);
                line->SetInt(i % 2, 3);
            }
        }
        COLORREF colours[100] = {};
        int flags[100] = {};
        int count = 0;
        // The member form takes no size and is held to 64 entries; other sizes go through the
        // static form.
        if (c.max == 64)
            rectangle->LookupColorTable(colours, flags, count);
        else
            CGRectangle::LookupColorTable(sea, colours, flags, count, c.max, lookup::readonly);
        EXPECT_EQ(count, c.count) << c.lines << " " << c.max;
        for (int i = 0; i < count; ++i) {
            // The first colours too are what was written.
            COLORREF const expected = i < c.lines ? RGB(200, 100, i) : windows.PaletteColour(i);
            ASSERT_EQ(colours[i], expected) << c.lines << " " << i;
            // Colours filled in from the palette carry flag 1, those from the list their own.
            ASSERT_EQ(flags[i], i < c.lines ? i % 2 : 1) << c.lines << " " << i;
        }
    }
    // What the colours page writes comes back.
    COLORREF written[100];
    int writtenFlags[100];
    for (int i = 0; i < 100; ++i) {
        written[i] = RGB(i, 255 - i, 7);
        writtenFlags[i] = 1 + i % 3;
    }
    int count = 100;
    CGRectangle::LookupColorTable(sea, written, writtenFlags, count, 100, lookup::write);
    COLORREF colours[100] = {};
    int flags[100] = {};
    CGRectangle::LookupColorTable(sea, colours, flags, count, 100, lookup::readonly);
    ASSERT_EQ(count, 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(colours[i], written[i]) << i;
        EXPECT_EQ(flags[i], writtenFlags[i]) << i;
    }

    float widths[3] = {};
    int limit = 0;
    // This must run before the line is set, as it checks the built-in widths. The limit may be
    // null.
    CGRectangle::LookupLinewidthValues(sea, widths, nullptr, lookup::readonly);
    EXPECT_FLOAT_EQ(widths[1], 0.07F);
    // Three widths come first, the limit is the fourth number.
    sea->SetLine(L"LineWidthValues", L"0.01 0.02 0.04 900");
    CGRectangle::LookupLinewidthValues(sea, widths, &limit, lookup::readonly);
    EXPECT_FLOAT_EQ(widths[2], 0.04F);
    EXPECT_EQ(limit, 900);
}

}  // namespace
