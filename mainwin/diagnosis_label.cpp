// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/diagnosis_label.h"

#include <QEvent>
#include <QStringList>

#include "engine/state.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/announcer.h"

namespace tolvane {
namespace {

// The lines of a diagnosis as a screen reader speaks them: a line after a
// comma, the acute and chronic readings (apart by an empty line) as two
// sentences.
QString SpokenDiagnosis(const QString& shown) {
    QStringList sentences;
    for (const QString& paragraph : shown.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        sentences.append(
            paragraph.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral(", ")));
    return sentences.join(QStringLiteral(". "));
}

}  // namespace

DiagnosisLabel::DiagnosisLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
}

void DiagnosisLabel::SetDiagnosis(const std::string& text) {
    diagnosis_ = text;
    if (held_)
        showPending_ = true;
    else
        Show();
    ShowDiagnosis(text);
}

void DiagnosisLabel::Hold(bool held) {
    held_ = held;
    if (held || !showPending_) return;
    showPending_ = false;
    Show();
}

void DiagnosisLabel::Show() {
    // The painter would draw a lone CR as a space, widening the lines.
    QString shown = QString::fromStdString(diagnosis_);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    SetLabelText(*this, shown);
    // Auto-size: as wide as the longest line and as high as all lines,
    // growing right and down from the label's corner.
    auto known = sizeForText_.constFind(shown);
    if (known == sizeForText_.constEnd()) known = sizeForText_.insert(shown, sizeHint());
    resize(*known);
    if (announcer_ != nullptr) {
        announcer_->Queue(QStringLiteral("diagnosis"), SpokenDiagnosis(shown));
    }
}

void DiagnosisLabel::changeEvent(QEvent* event) {
    // A new font or style changes every text's size.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        sizeForText_.clear();
    QLabel::changeEvent(event);
}

}  // namespace tolvane
