// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/coefficient_arguments.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <QStringList>

namespace tolvane {

namespace {

struct Item {
    QString name;
    // Stores the value; returns false when the value is out of its range.
    std::function<bool(double)> store;
};

std::optional<QString> ReadList(const QString& list, const std::vector<Item>& items,
                                const QString& range) {
    QStringList names;
    for (const Item& item : items) names << item.name;
    for (const QString& entry : list.split(u',')) {
        const QString name = entry.section(u'=', 0, 0).trimmed();
        const QString text = entry.section(u'=', 1).trimmed();
        const Item* item = nullptr;
        for (const Item& candidate : items) {
            if (candidate.name == name) item = &candidate;
        }
        if (item == nullptr || !entry.contains(u'=')) {
            return QStringLiteral("'%1' is not name=value with one of %2")
                .arg(entry, names.join(QStringLiteral(", ")));
        }
        bool number = false;
        const double value = text.toDouble(&number);
        if (!number || !std::isfinite(value) || !item->store(value)) {
            return QStringLiteral("'%1': the value must be a number %2").arg(entry, range);
        }
    }
    return std::nullopt;
}

// A table window position: a whole number of hundredths from 1 to 200.
bool StoreHundredths(double value, float& field) {
    const double position = std::round(value * 100.0);
    if (position < 1.0 || position > 200.0 || std::fabs(value * 100.0 - position) > 1e-6)
        return false;
    // As the window stores it: the position divided by 100 in single precision.
    field = static_cast<float>(position) / 100.0f;
    return true;
}

bool StoreSlope(double value, double& field) {
    if (value < 0.0 || value > 2.0) return false;
    field = value;
    return true;
}

}  // namespace

std::optional<QString> ReadCompensationFactors(const QString& list, CompensationFactors& f) {
    const std::vector<Item> items = {
        {QStringLiteral("metac"), [&](double v) { return StoreHundredths(v, f.metac); }},
        {QStringLiteral("metal"), [&](double v) { return StoreHundredths(v, f.metal); }},
        {QStringLiteral("resaac"), [&](double v) { return StoreHundredths(v, f.resaac); }},
        {QStringLiteral("rescac"), [&](double v) { return StoreHundredths(v, f.rescac); }},
        {QStringLiteral("resaal"), [&](double v) { return StoreHundredths(v, f.resaal); }},
        {QStringLiteral("rescal"), [&](double v) { return StoreHundredths(v, f.rescal); }},
    };
    return ReadList(list, items, QStringLiteral("from 0.01 to 2 in steps of 0.01"));
}

std::optional<QString> ReadCopenhagenCoefficients(const QString& list, CopenhagenCoefficients& k) {
    const std::vector<Item> items = {
        {QStringLiteral("acidosis"), [&](double v) { return StoreSlope(v, k.metabolicAcidosis); }},
        {QStringLiteral("alkalosis"),
         [&](double v) { return StoreSlope(v, k.metabolicAlkalosis); }},
        {QStringLiteral("acute"), [&](double v) { return StoreSlope(v, k.acuteRespiratory); }},
        {QStringLiteral("chronic"), [&](double v) { return StoreSlope(v, k.chronicRespiratory); }},
    };
    return ReadList(list, items, QStringLiteral("from 0 to 2"));
}

}  // namespace tolvane
