// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/copenhagen_coefficients_window.h"

#include <iterator>
#include <string>

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "engine/copenhagen.h"
#include "engine/state.h"
#include "help/context_help.h"
#include "platform/widgets/accessibility.h"

namespace tolvane {

namespace {

// The controls of each slope, in the order of kSlopeTable, which gives its
// field, range, step and name: the control's objectName and its caption.
struct SlopeControl {
    const char* objectName;
    const char* caption;
};

constexpr SlopeControl kControls[] = {
    {"metabolicAcidosisSlope", "Metabolic &acidosis: expected pCO2 = 40 + k x SBE"},
    {"metabolicAlkalosisSlope", "Metabolic a&lkalosis: expected pCO2 = 40 + k x SBE"},
    {"acuteRespiratorySlope", "A&cute respiratory: expected SBE = k x (pCO2 - 40)"},
    {"chronicRespiratorySlope", "C&hronic respiratory: expected SBE = k x (pCO2 - 40)"},
};
static_assert(std::size(kControls) == kSlopeTable.size());

}  // namespace

CopenhagenCoefficientsWindow::CopenhagenCoefficientsWindow(QWidget* parent)
    : QDialog(parent),
      copenhagenOk_(new QPushButton(QStringLiteral("OK"), this)),
      copenhagenCancel_(new QPushButton(QStringLiteral("Cancel"), this)),
      copenhagenDefault_(new QPushButton(QStringLiteral("&Default"), this)) {
    setObjectName(QStringLiteral("CopenhagenCoefficients"));
    setWindowTitle(QStringLiteral("Copenhagen Coefficients"));
    NameControl(this, "Copenhagen Coefficients");

    auto* note =
        new QLabel(QStringLiteral("The slopes of the base-excess rules, for this run only."), this);
    note->setObjectName(QStringLiteral("copenhagenNote"));
    note->setWordWrap(true);

    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < kSlopeTable.size(); ++i) {
        const SlopeRow& row = kSlopeTable[i];
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QString::fromLatin1(kControls[i].objectName));
        box->setRange(row.minimum, row.maximum);
        box->setDecimals(StepPlaces(row.step));
        box->setSingleStep(row.step);
        NameControl(box, (std::string(row.name) + " slope").c_str());
        auto* caption = new QLabel(QString::fromLatin1(kControls[i].caption), this);
        caption->setObjectName(QString::fromLatin1(kControls[i].objectName) +
                               QStringLiteral("Caption"));
        caption->setBuddy(box);
        form->addRow(caption, box);
        slopes_[i] = box;
    }

    copenhagenOk_->setObjectName(QStringLiteral("copenhagenOk"));
    copenhagenCancel_->setObjectName(QStringLiteral("copenhagenCancel"));
    copenhagenDefault_->setObjectName(QStringLiteral("copenhagenDefault"));
    copenhagenOk_->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("copenhagenButtons"));
    buttons->addButton(copenhagenOk_, QDialogButtonBox::AcceptRole);
    buttons->addButton(copenhagenCancel_, QDialogButtonBox::RejectRole);
    buttons->addButton(copenhagenDefault_, QDialogButtonBox::ResetRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(copenhagenOk_, &QPushButton::clicked, this, [this] {
        ApplyCopenhagen(Shown());
        accept();
    });
    connect(copenhagenCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Default puts the slopes back on show; only OK writes them.
    connect(copenhagenDefault_, &QPushButton::clicked, this, [this] { Show(kDefaultCopenhagen); });
    InstallContextHelp(this, kCopenhagenCoefficientsHelpTopic);
    Show(AppState.Copenhagen);
}

CopenhagenCoefficients CopenhagenCoefficientsWindow::Shown() const {
    CopenhagenCoefficients shown;
    for (std::size_t i = 0; i < kSlopeTable.size(); ++i)
        shown.*kSlopeTable[i].field = slopes_[i]->value();
    return shown;
}

void CopenhagenCoefficientsWindow::Show(const CopenhagenCoefficients& coefficients) {
    for (std::size_t i = 0; i < kSlopeTable.size(); ++i)
        slopes_[i]->setValue(coefficients.*kSlopeTable[i].field);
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
