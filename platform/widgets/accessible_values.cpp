// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/accessible_values.h"

#include <cmath>

#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QVariant>

#include "platform/widgets/accessibility.h"

namespace tolvane {
namespace {

// The reading rides on the control itself, so that it lives and dies with it.
constexpr const char* kPositionsPerUnit = "tolvanePositionsPerUnit";
constexpr const char* kDecimals = "tolvaneDecimals";
constexpr const char* kUnit = "tolvaneUnit";
constexpr const char* kIndicatorReading = "tolvaneIndicatorReading";

bool HasReading(const QObject& scale) { return scale.property(kPositionsPerUnit).isValid(); }

int PositionsPerUnit(const QObject& scale) {
    const int perUnit = scale.property(kPositionsPerUnit).toInt();
    return perUnit > 0 ? perUnit : 1;
}

double ValueAt(const QObject& scale, int position) {
    return static_cast<double>(position) / PositionsPerUnit(scale);
}

class AccessibleScale final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleScale(QScrollBar* scale)
        : QAccessibleWidget(scale, QAccessible::ScrollBar) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return ScaleValueText(Scale());
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return ValueAt(Scale(), Scale().value()); }
    void setCurrentValue(const QVariant& value) override {
        Scale().setValue(
            static_cast<int>(std::lround(value.toDouble() * PositionsPerUnit(Scale()))));
    }
    QVariant maximumValue() const override { return ValueAt(Scale(), Scale().maximum()); }
    QVariant minimumValue() const override { return ValueAt(Scale(), Scale().minimum()); }
    // A screen reader takes its decimals from the smallest step.
    QVariant minimumStepSize() const override { return ValueAt(Scale(), Scale().singleStep()); }

private:
    QScrollBar& Scale() const { return *static_cast<QScrollBar*>(widget()); }
};

// A gauge that only shows: no value to set and no action to take, its
// reading after its name so that a screen reader says what it shows. Its
// role is Qt's one of a read-only value display, the progress bar (AT-SPI
// has no level bar in Qt 6.4, and Qt's indicator role reaches it as
// unknown); with no value interface, a screen reader says no percentage.
class AccessibleIndicator final : public QAccessibleWidget {
public:
    explicit AccessibleIndicator(QAbstractSlider* gauge)
        : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text kind) const override {
        const QString reading = widget()->property(kIndicatorReading).toString();
        if (kind == QAccessible::Value) return reading;
        if (kind == QAccessible::Name) {
            const QString name = QAccessibleWidget::text(kind);
            return reading.isEmpty() ? name : name + QStringLiteral(": ") + reading;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface || type == QAccessible::ValueInterface)
            return nullptr;
        return QAccessibleWidget::interface_cast(type);
    }
};

}  // namespace

void SetScaleReading(QScrollBar& scale, ScaleReading reading) {
    scale.setProperty(kPositionsPerUnit, reading.positionsPerUnit);
    scale.setProperty(kDecimals, reading.decimals);
    scale.setProperty(kUnit,
                      reading.unit != nullptr ? QString::fromLatin1(reading.unit) : QString());
}

QString ScaleValueText(const QScrollBar& scale) {
    if (!HasReading(scale)) return QString::number(scale.value());
    QString text =
        QString::number(ValueAt(scale, scale.value()), 'f', scale.property(kDecimals).toInt());
    const QString unit = scale.property(kUnit).toString();
    if (!unit.isEmpty()) text += QLatin1Char(' ') + unit;
    return text;
}

void SetIndicatorReading(QAbstractSlider& gauge, const QString& reading) {
    const QString before = gauge.property(kIndicatorReading).toString();
    gauge.setProperty(kIndicatorReading, reading);
    if (reading == before || !gauge.window()->isVisible()) return;
    QAccessibleEvent changed(&gauge, QAccessible::NameChanged);
    TellAssistiveTechnology(&changed);
}

QAccessibleInterface* ValueControlInterface(QObject* object) {
    // Every scroll bar: one without a reading reads its position, as Qt's
    // own does, and one can be given its reading at any time after creation.
    if (auto* scale = qobject_cast<QScrollBar*>(object)) return new AccessibleScale(scale);
    if (auto* gauge = qobject_cast<QAbstractSlider*>(object);
        gauge != nullptr && gauge->property(kIndicatorReading).isValid())
        return new AccessibleIndicator(gauge);
    return nullptr;
}

}  // namespace tolvane
