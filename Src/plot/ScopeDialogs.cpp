#include "plot/ScopeDialogs.h"

void CnKurvenInfoDialog::Zeigen(int number, CVisDataItem const* item, CString const& additionalName, float x,
                                float value) {
    m_number = number;
    m_item = item;
    m_name = additionalName;
    m_x = x;
    m_value = value;
    m_shown = true;
}
