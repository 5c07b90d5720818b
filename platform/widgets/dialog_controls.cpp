// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/dialog_controls.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include "platform/widgets/button_keys.h"
#include "platform/widgets/focus_mark.h"

namespace tolvane {

Qt::WindowFlags FixedBorderFlags(Qt::WindowType type) {
    return type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

void SetKeyboardOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr) QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

void PlaceNamed(QWidget* control, const char* name, QRect place) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
}

QLabel* MakeCaption(QWidget* parent, const char* name, const char* text, QRect place,
                    LineWrap wrap) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    PlaceNamed(label, name, place);
    label->setWordWrap(wrap == LineWrap::On);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* MakeValueLabel(QWidget* parent, const char* name, const char* text, QRect place) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    PlaceNamed(label, name, place);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QScrollBar* MakeScale(QWidget* parent, const char* name, QRect place, ScaleRange range,
                      int position) {
    auto* scale = new FocusMarkedScale(Qt::Horizontal, parent);
    PlaceNamed(scale, name, place);
    scale->setRange(range.minimum, range.maximum);
    scale->setSingleStep(range.smallStep);
    scale->setPageStep(range.largeStep);
    scale->setValue(position);
    scale->setTracking(false);
    // Qt's scroll bars invert their keys by default; Right must raise the value.
    scale->setInvertedControls(false);
    scale->setFocusPolicy(Qt::StrongFocus);
    return scale;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect place) {
    auto* button = new EnterPushButton(QString::fromLatin1(text), parent);
    PlaceNamed(button, name, place);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace tolvane
