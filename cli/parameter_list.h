// SPDX-License-Identifier: GPL-3.0-or-later
// A list of parameters of one table given on the command line as
// "key=value,key=value": each entry sets the field of the row its key names,
// within the row's range; keys left out keep their values.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include <QString>
#include <QStringList>

#include "engine/parameter_table.h"

namespace tolvane {

// Any value in the range, or only the whole steps a scale stops at (the
// compensation table's hundredths).
enum class ValueGrain { Any, WholeSteps };

// The first entry that could not be read: one that names no row's key (row
// null), or one whose value is no number in its row's range.
template <class Owner, class Value>
struct ListFault {
    QString entry;
    const ParameterRow<Owner, Value>* row = nullptr;
};

// A name, key or unit of a row.
inline QString ParameterText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "metac, metal, resaac", with `last` before the last key: "pco2, hco3 or sbe".
template <class Owner, class Value, std::size_t N>
QString ParameterKeys(const std::array<ParameterRow<Owner, Value>, N>& rows,
                      const QString& last = QStringLiteral(", ")) {
    QString keys;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) keys += i + 1 == N ? last : QStringLiteral(", ");
        keys += ParameterText(rows[i].key);
    }
    return keys;
}

// A number of a row as the command line writes it: 2, 0.6, 1.2 (a single's
// default to its own precision).
inline QString ParameterNumber(double value) { return QString::number(value); }

// "from 0 to 3", "from 0.01 to 2 in steps of 0.01".
template <class Owner, class Value>
QString ParameterRange(const ParameterRow<Owner, Value>& row, ValueGrain grain) {
    QString range = QStringLiteral("from %1 to %2")
                        .arg(ParameterNumber(row.minimum), ParameterNumber(row.maximum));
    if (grain == ValueGrain::WholeSteps)
        range += QStringLiteral(" in steps of %1").arg(ParameterNumber(row.step));
    return range;
}

namespace parameter_list_detail {

// Stores the value when it is a number in the row's range (on a whole step
// for ValueGrain::WholeSteps); returns whether it was.
template <class Owner, class Value>
bool Store(const ParameterRow<Owner, Value>& row, ValueGrain grain, double value, Owner& owner) {
    if (!std::isfinite(value) || !(value >= row.minimum && value <= row.maximum)) return false;
    if (grain == ValueGrain::Any) {
        owner.*row.field = static_cast<Value>(value);
        return true;
    }
    // As a scale holds it: its position divided by the steps in a unit, in
    // the field's precision.
    const double perUnit = std::round(1.0 / row.step);
    const double position = std::round(value * perUnit);
    if (std::fabs(value * perUnit - position) > 1e-6) return false;
    owner.*row.field = static_cast<Value>(position) / static_cast<Value>(perUnit);
    return true;
}

}  // namespace parameter_list_detail

// Reads the list into owner, entry by entry; returns the first entry that
// could not be read, after which owner holds the entries before it.
template <class Owner, class Value, std::size_t N>
std::optional<ListFault<Owner, Value>> ReadParameterList(
    const QString& list, const std::array<ParameterRow<Owner, Value>, N>& rows, ValueGrain grain,
    Owner& owner) {
    for (const QString& entry : list.split(u',')) {
        const QString key = entry.section(u'=', 0, 0).trimmed();
        const ParameterRow<Owner, Value>* row = nullptr;
        for (const ParameterRow<Owner, Value>& candidate : rows) {
            if (ParameterText(candidate.key) == key) row = &candidate;
        }
        if (row == nullptr || !entry.contains(u'=')) return ListFault<Owner, Value>{entry, nullptr};
        bool number = false;
        const double value = entry.section(u'=', 1).trimmed().toDouble(&number);
        if (!number || !parameter_list_detail::Store(*row, grain, value, owner))
            return ListFault<Owner, Value>{entry, row};
    }
    return std::nullopt;
}

}  // namespace tolvane
