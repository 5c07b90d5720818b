// SPDX-License-Identifier: GPL-3.0-or-later
// Export Exam Set's window: the building of its form, the file chosen, and the
// tolerance shown in the units chosen; the export runs in export_exam_run.cpp.
#include "dialogs/export_exam_window.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValidator>

#include "dialogs/case_source_chooser.h"
#include "dialogs/export_exam_formats.h"
#include "engine/state.h"
#include "engine/units.h"
#include "gui/save_file_as.h"
#include "help/context_help.h"
#include "output/exam_export.h"
#include "output/exam_set.h"
#include "platform/core_services.h"
#include "platform/message_boxes.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/dialog_owner.h"
#include "platform/text_files.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/announcer.h"
#include "platform/widgets/button_keys.h"
#include "platform/widgets/dialog_controls.h"
#include "platform/widgets/window_placement.h"
#include "platform/window_toolkit.h"

namespace tolvane {

namespace {

// The number of cases. A number typed beyond the limit is not cut to its
// first digits as Qt's spin box does: it is taken as the limit, and said.
class CaseCountSpin final : public QSpinBox {
public:
    CaseCountSpin(QWidget* parent, std::function<void(const QString&)> beyondLimit)
        : QSpinBox(parent), beyondLimit_(std::move(beyondLimit)) {}

    QValidator::State validate(QString& input, int& position) const override {
        const QValidator::State state = QSpinBox::validate(input, position);
        bool number = false;
        const qlonglong typed = input.trimmed().toLongLong(&number);
        if (state == QValidator::Invalid && number && typed > maximum())
            return QValidator::Intermediate;
        return state;
    }
    void fixup(QString& input) const override {
        bool number = false;
        const qlonglong typed = input.trimmed().toLongLong(&number);
        if (number && typed > maximum()) {
            beyondLimit_(input.trimmed());
            input = QString::number(maximum());
            return;
        }
        QSpinBox::fixup(input);
    }

private:
    std::function<void(const QString&)> beyondLimit_;
};

template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox* PartCheck(QWidget* parent, const char* name, const char* caption, bool checked) {
    auto* check = Named(new QCheckBox(QString::fromLatin1(caption), parent), name);
    check->setChecked(checked);
    return check;
}

// A tolerance of a number part as its row gives it, in the part's unit.
QDoubleSpinBox* ToleranceSpin(QWidget* parent, const char* name, const ExamToleranceRow& row) {
    auto* spin = Named(new QDoubleSpinBox(parent), name);
    spin->setRange(row.minimum, row.maximum);
    spin->setDecimals(StepPlaces(row.step));
    spin->setSingleStep(row.step);
    spin->setValue(row.defaultValue);
    spin->setSuffix(QStringLiteral(" ") + Text(std::string(row.unit)));
    return spin;
}

// The caption of a tolerance: its row's name.
QLabel* ToleranceLabel(QWidget* parent, const char* name, const ExamToleranceRow& row) {
    return Named(new QLabel(Text(std::string(row.name)) + QStringLiteral(":"), parent), name);
}

}  // namespace

ExportExamWindow::ExportExamWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExportExamWindow"));
    setWindowTitle(QString::fromLatin1(kExportExamTitle));

    casesSpin_ = Named(new CaseCountSpin(this,
                                         [this](const QString& typed) {
                                             Tell(QStringLiteral("A set holds at most %1 cases: "
                                                                 "%2 was taken as %1.")
                                                      .arg(casesSpin_->maximum())
                                                      .arg(typed));
                                         }),
                       "casesSpin");
    casesSpin_->setRange(static_cast<int>(kExamCasesRow.minimum),
                         static_cast<int>(kExamCasesRow.maximum));
    formatCombo_ = Named(new QComboBox(this), "formatCombo");
    for (const FormatChoice& choice : kFormats)
        formatCombo_->addItem(QString::fromLatin1(choice.caption));
    feedbackCombo_ = Named(new QComboBox(this), "feedbackCombo");
    for (const FeedbackChoice& choice : kFeedbacks)
        feedbackCombo_->addItem(QString::fromLatin1(choice.caption));
    primaryCheck_ = PartCheck(this, "primaryCheck", "Primary disorder", true);
    compensationCheck_ = PartCheck(this, "compensationCheck", "Expected compensation", true);
    secondCheck_ = PartCheck(this, "secondCheck", "Second disorder", true);
    sbeCheck_ = PartCheck(this, "sbeCheck", "Standard base excess (Copenhagen)", false);
    anionGapCheck_ = PartCheck(this, "anionGapCheck", "Anion gap (case bank)", false);
    deltaCheck_ = PartCheck(this, "deltaCheck", "Delta ratio (case bank)", false);
    cases_ = new CaseSourceChooser(this);
    unitsCombo_ = Named(new QComboBox(this), "unitsCombo");
    unitsCombo_->addItems({QStringLiteral("mmHg"), QStringLiteral("kPa")});
    const auto& [pCO2Row, HCO3Row, sbeRow] = kExamToleranceTable;
    pCO2ToleranceSpin_ = ToleranceSpin(this, "pCO2ToleranceSpin", pCO2Row);
    HCO3ToleranceSpin_ = ToleranceSpin(this, "HCO3ToleranceSpin", HCO3Row);
    sbeToleranceSpin_ = ToleranceSpin(this, "sbeToleranceSpin", sbeRow);
    categoryEdit_ =
        Named(new QLineEdit(QString::fromLatin1(kDefaultExamCategory), this), "categoryEdit");
    seedEdit_ = Named(new QLineEdit(this), "seedEdit");
    seedEdit_->setPlaceholderText(QStringLiteral("random"));
    seedEdit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kExamSeedDigits)), seedEdit_));
    fileEdit_ = Named(new QLineEdit(this), "fileEdit");
    browseButton_ = Named(new EnterPushButton(QStringLiteral("Browse..."), this), "browseButton");
    progressBar_ = Named(new QProgressBar(this), "progressBar");
    progressBar_->setValue(0);
    NameControl(progressBar_, "Export progress");
    announcer_ = new Announcer(this, "exportAnnouncer");
    summaryLabel_ = Named(new QLabel(this), "summaryLabel");
    summaryLabel_->setWordWrap(true);
    NameControl(summaryLabel_, "Export summary");
    exportButton_ = Named(new EnterPushButton(QStringLiteral("Export"), this), "exportButton");
    exportButton_->setDefault(true);
    cancelButton_ = Named(new EnterPushButton(QStringLiteral("Close"), this), "cancelButton");

    auto* parts = Named(new QWidget(this), "partsBox");
    auto* partsLayout = new QVBoxLayout(parts);
    partsLayout->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* check : {primaryCheck_, compensationCheck_, secondCheck_, sbeCheck_,
                             anionGapCheck_, deltaCheck_}) {
        check->setParent(parts);
        partsLayout->addWidget(check);
    }
    auto* tolerances = new QFormLayout;
    const auto row = [](QFormLayout* form, QLabel* label, QWidget* field, QWidget* named) {
        // The caption names its field for assistive technology, also a
        // combo box, which Qt would name by its current item, and a field
        // inside a row of its own, beyond the reach of Qt's buddy lookup.
        label->setBuddy(named);
        QString name = label->text();
        if (name.endsWith(u':')) name.chop(1);
        named->setAccessibleName(name);
        form->addRow(label, field);
    };
    row(tolerances, ToleranceLabel(this, "pCO2ToleranceLabel", pCO2Row), pCO2ToleranceSpin_,
        pCO2ToleranceSpin_);
    row(tolerances, ToleranceLabel(this, "HCO3ToleranceLabel", HCO3Row), HCO3ToleranceSpin_,
        HCO3ToleranceSpin_);
    row(tolerances, ToleranceLabel(this, "sbeToleranceLabel", sbeRow), sbeToleranceSpin_,
        sbeToleranceSpin_);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileEdit_);
    fileRow->addWidget(browseButton_);
    auto* form = new QFormLayout;
    const auto caption = [this](const char* text, const char* name) {
        return Named(new QLabel(QString::fromLatin1(text), this), name);
    };
    row(form, caption("Number of cases:", "casesLabel"), casesSpin_, casesSpin_);
    row(form, caption("Format:", "formatLabel"), formatCombo_, formatCombo_);
    form->addRow(cases_);
    form->addRow(caption("Parts:", "partsLabel"), parts);
    NameControl(parts, "Parts");
    // Stems, answers and tolerances in kPa, as --units kpa writes them.
    row(form, caption("pCO2 in:", "unitsLabel"), unitsCombo_, unitsCombo_);
    form->addRow(caption("Tolerances:", "tolerancesLabel"), tolerances);
    row(form, caption("Feedback:", "feedbackLabel"), feedbackCombo_, feedbackCombo_);
    row(form, caption("Category:", "categoryLabel"), categoryEdit_, categoryEdit_);
    row(form, caption("Seed:", "seedLabel"), seedEdit_, seedEdit_);
    auto* fileRowWidget = Named(new QWidget(this), "fileRow");
    fileRowWidget->setLayout(fileRow);
    fileRow->setContentsMargins(0, 0, 0, 0);
    row(form, caption("File:", "fileLabel"), fileRowWidget, fileEdit_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(progressBar_);
    layout->addWidget(summaryLabel_);
    layout->addLayout(buttons);

    connect(unitsCombo_, &QComboBox::currentIndexChanged, this, [this] { unitsCombo_Change(); });
    connect(browseButton_, &QPushButton::clicked, this, [this] { BrowseClick(); });
    connect(formatCombo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        fileEdit_->setText(WithExtension(fileEdit_->text(), kFormats[index]));
    });
    connect(exportButton_, &QPushButton::clicked, this, [this] { ExportClick(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelClick(); });
    InstallContextHelp(this, kExportExamHelpTopic);
}

void ExportExamWindow::Load() { casesSpin_->setValue(AppState.Options.Exams); }

void ExportExamWindow::BrowseClick() {
    // Export writes the set through the replacing writer; the question
    // before an existing file is replaced is asked here, as it is chosen.
    const std::string pattern = kFormats[formatCombo_->currentIndex()].pattern;
    if (const std::optional<SaveTarget> chosen =
            AskSaveFileName(this, kExportExamTitle, pattern, pattern)) {
        fileEdit_->setText(QString::fromStdString(chosen->name));
        agreed_ = *chosen;
    }
}

void ExportExamWindow::Tell(const QString& summary) {
    SetLabelText(*summaryLabel_, summary);
    announcer_->Queue(QStringLiteral("summary"), summary);
}

void ExportExamWindow::unitsCombo_Change() {
    const ExamToleranceRow& row = kExamToleranceTable[0];
    const bool kPa = unitsCombo_->currentIndex() == 1;
    const double shown = pCO2ToleranceSpin_->value();
    const double mmHg = kPa ? shown : MmHgFromKPa(shown);
    const double scale = kPa ? 1.0 / kMmHgPerKPa : 1.0;
    // kPa to the two decimals the set writes.
    pCO2ToleranceSpin_->setDecimals(kPa ? 2 : StepPlaces(row.step));
    pCO2ToleranceSpin_->setSingleStep(kPa ? 0.05 : row.step);
    pCO2ToleranceSpin_->setRange(row.minimum * scale, row.maximum * scale);
    pCO2ToleranceSpin_->setSuffix(kPa ? QStringLiteral(" kPa")
                                      : QStringLiteral(" ") + Text(std::string(row.unit)));
    pCO2ToleranceSpin_->setValue(kPa ? static_cast<double>(KPaRounded(static_cast<float>(mmHg)))
                                     : mmHg);
}

void OpenExportExamWindow(QWidget* owner) {
    ExportExamWindow window(owner);
    window.Load();
    KeepOnScreen(&window);
    Desktop().toolkit->ShowModal(window);
}

}  // namespace tolvane
