#include "platform/core/CLocale.h"

namespace platform {

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

ThreadLocaleScope::ThreadLocaleScope(locale_t locale) : m_previous(uselocale(locale)) {}

ThreadLocaleScope::~ThreadLocaleScope() { uselocale(m_previous); }

}  // namespace platform
