// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/diagnosis_label.h"

#include <QEvent>

#include "engine/state.h"
#include "platform/accessibility.h"

namespace tolvane {

DiagnosisLabel::DiagnosisLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
}

void DiagnosisLabel::SetDiagnosis(const std::string& text) {
    diagnosis_ = text;
    // The painter would draw a lone CR as a space, widening the lines.
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    SetLabelText(*this, shown);
    // Auto-size: as wide as the longest line and as high as all lines,
    // growing right and down from the label's corner.
    auto known = sizeForText_.constFind(shown);
    if (known == sizeForText_.constEnd()) known = sizeForText_.insert(shown, sizeHint());
    resize(*known);
    ShowDiagnosis(text);
}

void DiagnosisLabel::changeEvent(QEvent* event) {
    // A new font or style changes every text's size.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        sizeForText_.clear();
    QLabel::changeEvent(event);
}

}  // namespace tolvane
