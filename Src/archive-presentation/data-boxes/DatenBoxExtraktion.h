#pragma once
// CDatenBoxExtraktion, an extraction box: it draws its data from other boxes of the tree, its
// source boxes, which it does not own. It shares CDatenBox's run-time class.

#include "archive-presentation/data-boxes/DatenBox.h"

class PELLION_EXPORT CDatenBoxExtraktion : public CDatenBox {
public:
    CDatenBoxExtraktion();
    ~CDatenBoxExtraktion() override;

    // True with source boxes; else, with `rekursiv`, when a sub-box has data.
    bool HatDaten(bool rekursiv) override;
    // Forgets the source boxes, then empties the sub-boxes.
    void Leeren() override;

    CObList quellBoxen{10};
};
