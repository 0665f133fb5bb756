// The data box's fields at construction, its kinds' run-time classes, references and summary.

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxExtra.h"

#include <gtest/gtest.h>

TEST(DatenBox, FieldsAtConstruction) {
    CDatenBox box;
    EXPECT_EQ(box.typ, 0);
    EXPECT_EQ(box.datenquellenArten, 1u);
}
