// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/copenhagen_coefficients_window.h"

#include <iterator>

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "engine/state.h"
#include "help/context_help.h"
#include "platform/accessibility.h"

namespace tolvane {

namespace {

// One slope: its field, the control's objectName, its caption and the name
// a screen reader says.
struct SlopeRow {
    double CopenhagenCoefficients::*field;
    const char* objectName;
    const char* caption;
    const char* accessibleName;
};

constexpr SlopeRow kRows[] = {
    {&CopenhagenCoefficients::metabolicAcidosis, "metabolicAcidosisSlope",
     "Metabolic &acidosis: expected pCO2 = 40 + k x SBE", "Metabolic acidosis slope"},
    {&CopenhagenCoefficients::metabolicAlkalosis, "metabolicAlkalosisSlope",
     "Metabolic a&lkalosis: expected pCO2 = 40 + k x SBE", "Metabolic alkalosis slope"},
    {&CopenhagenCoefficients::acuteRespiratory, "acuteRespiratorySlope",
     "A&cute respiratory: expected SBE = k x (pCO2 - 40)", "Acute respiratory slope"},
    {&CopenhagenCoefficients::chronicRespiratory, "chronicRespiratorySlope",
     "C&hronic respiratory: expected SBE = k x (pCO2 - 40)", "Chronic respiratory slope"},
};

// Slopes from none to three times the steepest default cover what is taught.
constexpr double kSlopeMax = 3.0;
constexpr double kSlopeStep = 0.05;

}  // namespace

CopenhagenCoefficientsWindow::CopenhagenCoefficientsWindow(QWidget* parent)
    : QDialog(parent),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)),
      default_(new QPushButton(QStringLiteral("&Default"), this)) {
    setObjectName(QStringLiteral("CopenhagenCoefficients"));
    setWindowTitle(QStringLiteral("Copenhagen Coefficients"));
    NameControl(this, "Copenhagen Coefficients");

    auto* note =
        new QLabel(QStringLiteral("The slopes of the base-excess rules, for this run only."), this);
    note->setObjectName(QStringLiteral("copenhagenNote"));
    note->setWordWrap(true);

    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QString::fromLatin1(kRows[i].objectName));
        box->setRange(0.0, kSlopeMax);
        box->setDecimals(2);
        box->setSingleStep(kSlopeStep);
        NameControl(box, kRows[i].accessibleName);
        auto* caption = new QLabel(QString::fromLatin1(kRows[i].caption), this);
        caption->setObjectName(QString::fromLatin1(kRows[i].objectName) +
                               QStringLiteral("Caption"));
        caption->setBuddy(box);
        form->addRow(caption, box);
        slopes_[i] = box;
    }

    ok_->setObjectName(QStringLiteral("copenhagenOk"));
    cancel_->setObjectName(QStringLiteral("copenhagenCancel"));
    default_->setObjectName(QStringLiteral("copenhagenDefault"));
    ok_->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("copenhagenButtons"));
    buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
    buttons->addButton(default_, QDialogButtonBox::ResetRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(ok_, &QPushButton::clicked, this, [this] {
        ApplyCopenhagen(Shown());
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Default puts the slopes back on show; only OK writes them.
    connect(default_, &QPushButton::clicked, this, [this] { Show(CopenhagenCoefficients{}); });
    InstallContextHelp(this, kCopenhagenCoefficientsHelpTopic);
    Show(AppState.Copenhagen);
}

CopenhagenCoefficients CopenhagenCoefficientsWindow::Shown() const {
    CopenhagenCoefficients shown;
    for (std::size_t i = 0; i < std::size(kRows); ++i) shown.*kRows[i].field = slopes_[i]->value();
    return shown;
}

void CopenhagenCoefficientsWindow::Show(const CopenhagenCoefficients& coefficients) {
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        slopes_[i]->setValue(coefficients.*kRows[i].field);
}

CopenhagenCoefficientsWindow* OpenCopenhagenCoefficientsWindow(QWidget* owner) {
    auto* window = new CopenhagenCoefficientsWindow(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::WindowModal);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace tolvane
