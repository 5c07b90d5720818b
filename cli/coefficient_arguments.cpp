// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/coefficient_arguments.h"

#include "cli/parameter_list.h"
#include "engine/compensation.h"

namespace tolvane {

namespace {

template <class Owner, class Value, std::size_t N>
std::optional<QString> ReadCoefficientList(const QString& list,
                                           const std::array<ParameterRow<Owner, Value>, N>& rows,
                                           ValueGrain grain, Owner& owner) {
    const auto fault = ReadParameterList(list, rows, grain, owner);
    if (!fault) return std::nullopt;
    if (fault->row == nullptr) {
        return QStringLiteral("'%1' is not name=value with one of %2")
            .arg(fault->entry, ParameterKeys(rows));
    }
    return QStringLiteral("'%1': the value must be a number %2")
        .arg(fault->entry, ParameterRange(*fault->row, grain));
}

}  // namespace

std::optional<QString> ReadCompensationFactors(const QString& list, CompensationFactors& factors) {
    // The table window holds only its scale's hundredths; so does this.
    return ReadCoefficientList(list, kCoefficientTable, ValueGrain::WholeSteps, factors);
}

std::optional<QString> ReadCopenhagenCoefficients(const QString& list,
                                                  CopenhagenCoefficients& coefficients) {
    return ReadCoefficientList(list, kSlopeTable, ValueGrain::Any, coefficients);
}

}  // namespace tolvane
