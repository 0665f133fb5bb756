#include "evaluation/QEvValueStoreDefs.h"

void CValueStoreBase::PurgeStore() {
    DismissValues();
    DismissHistory();
}

namespace QEvValueStore {

wchar_t const* HistoryAverageModeText(history_average_mode_t mode) {
    switch (mode) {
    case hamNone: return L"None";
    case hamMean: return L"Mean";
    case hamMovingAverage: return L"Moving average";
    case hamDropPartials: return L"Drop partials";
    case hamMax: return L"Max";
    default: return L"";
    }
}

}  // namespace QEvValueStore
