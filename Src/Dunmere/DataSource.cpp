#include "Dunmere/DataSource.h"

#include "Dunmere/QtParamInstance.h"

void DataSource::ForEachCalcParameter(int calcParameter, const std::function<void(int, int, const wchar_t*)>& visit) {
    const CQtParamInstance instance;
    for (const auto& row : instance.IpCalcParameter())
        if (row.first.part[1] == calcParameter)
            visit(row.first.part[0], instance.InstrumentParameterToInstrument(row.first.part[0]), row.second.Val);
}
