#pragma once
// The dialog toolkit's frame user interface and colour tables as the result views use them.
// The toolkit's own frame and palette classes take their place once they exist; until then
// these carry the same names and contracts.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <cstdint>

// An object that a standalone frame notifies; the frame never owns it.
class CStandaloneFrameUser {
public:
    CStandaloneFrameUser() = default;
    CStandaloneFrameUser(const CStandaloneFrameUser&) = default;
    CStandaloneFrameUser& operator=(const CStandaloneFrameUser&) = default;
    virtual ~CStandaloneFrameUser() = default;

    bool FrameLebt() const { return m_frameLebt; }
    void FrameLebtSetzen() { m_frameLebt = true; }

    virtual void BeiFrameAbleben() { m_frameLebt = false; }
    virtual void MenueKommando(int command) { (void)command; }
    virtual void FrameEreignis(int event, unsigned long number, void* data, const wchar_t* text) {
        (void)event, (void)number, (void)data, (void)text;
    }
    virtual void MausLDoppelKlick(unsigned flags, CPoint point) { (void)flags, (void)point; }
    virtual void MausRDoppelKlick(unsigned flags, CPoint point) { (void)flags, (void)point; }

private:
    bool m_frameLebt = false;
};

namespace Farbtabellen {

// Entry `index` of the 29-colour scope palette (COLORREF).
COLORREF ScopeFarbe(int index);
// The palette entry as 0xAARRGGBB with the given alpha.
uint32_t ArgbFarbe(int index, int alpha);
// The summer colour table: green over yellow to red, 33 entries (COLORREF).
extern const COLORREF FarbenSommerRGB[33];

}  // namespace Farbtabellen
