/*
 * Looks through the user counts for a board still held.
 */
#include "io-backends/common/FieldbusCardDriver.h"

bool CFieldbusCardDriver::AnyOpen() const {
    for (int count : m_counts)
        if (count > 0)
            return true;
    return false;
}
