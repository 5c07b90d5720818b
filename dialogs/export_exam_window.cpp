// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/export_exam_window.h"

#include <exception>
#include <optional>
#include <string>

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

#include "dialogs/case_source_chooser.h"
#include "engine/state.h"
#include "engine/units.h"
#include "gui/save_file_as.h"
#include "help/context_help.h"
#include "output/exam_export.h"
#include "output/exam_set.h"
#include "platform/core_services.h"
#include "platform/message_boxes.h"
#include "platform/qt/desktop_services.h"
#include "platform/text_files.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/button_keys.h"
#include "platform/widgets/dialog_controls.h"
#include "platform/window_toolkit.h"

namespace tolvane {

namespace {

// The bar is moved, and Cancel heard, every this many cases.
constexpr int kProgressStep = 25;

struct FormatChoice {
    const char* caption;
    ExamFormat format;
    const char* pattern;  // the file-name dialog's initial name and filter
};

constexpr FormatChoice kFormats[] = {
    {"Moodle XML (cloze questions)", ExamFormat::MoodleXml, "*.xml"},
    {"GIFT (Moodle text format)", ExamFormat::Gift, "*.gift"},
    {"QTI 2.1 package (Canvas, Blackboard and others)", ExamFormat::Qti, "*.zip"},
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

    casesSpin_ = Named(new QSpinBox(this), "casesSpin");
    casesSpin_->setRange(static_cast<int>(kExamCasesRow.minimum),
                         static_cast<int>(kExamCasesRow.maximum));
    formatCombo_ = Named(new QComboBox(this), "formatCombo");
    for (const FormatChoice& choice : kFormats)
        formatCombo_->addItem(QString::fromLatin1(choice.caption));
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
    summaryLabel_ = Named(new QLabel(this), "summaryLabel");
    summaryLabel_->setWordWrap(true);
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
    tolerances->addRow(ToleranceLabel(this, "pCO2ToleranceLabel", pCO2Row), pCO2ToleranceSpin_);
    tolerances->addRow(ToleranceLabel(this, "HCO3ToleranceLabel", HCO3Row), HCO3ToleranceSpin_);
    tolerances->addRow(ToleranceLabel(this, "sbeToleranceLabel", sbeRow), sbeToleranceSpin_);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileEdit_);
    fileRow->addWidget(browseButton_);
    auto* form = new QFormLayout;
    form->addRow(Named(new QLabel(QStringLiteral("Number of cases:"), this), "casesLabel"),
                 casesSpin_);
    form->addRow(Named(new QLabel(QStringLiteral("Format:"), this), "formatLabel"), formatCombo_);
    form->addRow(cases_);
    form->addRow(Named(new QLabel(QStringLiteral("Parts:"), this), "partsLabel"), parts);
    // Stems, answers and tolerances in kPa, as --units kpa writes them.
    auto* unitsLabel = Named(new QLabel(QStringLiteral("pCO2 in:"), this), "unitsLabel");
    unitsLabel->setBuddy(unitsCombo_);
    form->addRow(unitsLabel, unitsCombo_);
    form->addRow(Named(new QLabel(QStringLiteral("Tolerances:"), this), "tolerancesLabel"),
                 tolerances);
    form->addRow(Named(new QLabel(QStringLiteral("Category:"), this), "categoryLabel"),
                 categoryEdit_);
    form->addRow(Named(new QLabel(QStringLiteral("Seed:"), this), "seedLabel"), seedEdit_);
    form->addRow(Named(new QLabel(QStringLiteral("File:"), this), "fileLabel"), fileRow);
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
            AskSaveFileName(this, kExportExamTitle, pattern, pattern))
        fileEdit_->setText(QString::fromStdString(chosen->name));
}

void ExportExamWindow::ExportClick() {
    if (running_) return;
    if (fileEdit_->text().trimmed().isEmpty()) {
        Desktop().messages->Information("Choose the file to write the exam set to.",
                                        kExportExamTitle);
        return;
    }
    running_ = true;
    cancelled_ = false;
    exportButton_->setEnabled(false);
    cancelButton_->setText(QStringLiteral("Cancel"));
    RunExport();
    running_ = false;
    exportButton_->setEnabled(true);
    cancelButton_->setText(QStringLiteral("Close"));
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

void ExportExamWindow::CancelClick() {
    if (running_) {
        cancelled_ = true;
        return;
    }
    QDialog::reject();
}

void ExportExamWindow::reject() { CancelClick(); }

bool ExportExamWindow::Progress(int value) {
    progressBar_->setValue(value);
    QCoreApplication::processEvents();
    return !cancelled_;
}

void ExportExamWindow::RunExport() {
    ExamSetRequest request;
    request.cases = casesSpin_->value();
    request.options = AppState.Options;
    request.factors = AppState.Factors;
    const QDoubleSpinBox* const spins[] = {pCO2ToleranceSpin_, HCO3ToleranceSpin_,
                                           sbeToleranceSpin_};
    for (std::size_t i = 0; i < kExamToleranceTable.size(); ++i)
        request.*kExamToleranceTable[i].field = static_cast<float>(spins[i]->value());
    if (unitsCombo_->currentIndex() == 1) {
        // Held in the mmHg of the rules, as --units kpa holds a tolerance in kPa.
        request.pCO2Units = PressureUnits::KPa;
        request.pCO2Tolerance = static_cast<float>(MmHgFromKPa(pCO2ToleranceSpin_->value()));
    }
    request.parts = ExamParts{primaryCheck_->isChecked(),  compensationCheck_->isChecked(),
                              secondCheck_->isChecked(),   sbeCheck_->isChecked(),
                              anionGapCheck_->isChecked(), deltaCheck_->isChecked()};
    request.source = cases_->Choice();
    request.normals = WithoutMeasurements(AppState.Electrolytes);
    if (!cases_->HasKinds()) {
        SetLabelText(*summaryLabel_, QStringLiteral("Nothing was written."));
        Desktop().messages->Information("Tick at least one kind of case.", kExportExamTitle);
        return;
    }
    if (seedEdit_->text().isEmpty()) {
        request.seed = NewExamSeed();
    } else {
        request.seed = seedEdit_->text().toULongLong();
    }
    const FormatChoice& format = kFormats[formatCombo_->currentIndex()];
    const std::string file = fileEdit_->text().trimmed().toStdString();
    // Drawing the cases is the first half of the bar, writing them the second.
    const int n = request.cases;
    progressBar_->setRange(0, 2 * n);
    progressBar_->setValue(0);
    summaryLabel_->clear();
    const auto step = [this](int offset) {
        return [this, offset](int done, int total) {
            if (done % kProgressStep != 0 && done != total) return !cancelled_;
            return Progress(offset + done);
        };
    };
    try {
        const ExamSet set = DrawExamSet(request, step(0));
        WriteExamExport(*Core().files, file, format.format, set,
                        categoryEdit_->text().toStdString(), step(n));
        QString summary = QStringLiteral("Wrote %1 cases to %2 (seed %3).")
                              .arg(set.cases.size())
                              .arg(QString::fromStdString(file))
                              .arg(request.seed);
        if (request.source.origin == CaseOrigin::Bank) {
            summary += QStringLiteral(" From ") + QString::fromStdString(set.sourceText) +
                       QStringLiteral(".");
            if (!set.notice.empty()) summary += QStringLiteral(" ") + Text(set.notice);
        }
        summary +=
            set.skippedUnknown == 0
                ? QStringLiteral(" No drawn case was of unknown acid-base status.")
                : QStringLiteral(" %1 drawn cases of unknown acid-base status were left out.")
                      .arg(set.skippedUnknown);
        SetLabelText(*summaryLabel_, summary);
    } catch (const ExamSetCancelled&) {
        progressBar_->setValue(0);
        SetLabelText(*summaryLabel_, QStringLiteral("Cancelled: nothing was written."));
    } catch (const std::exception& failure) {
        progressBar_->setValue(0);
        SetLabelText(*summaryLabel_, QStringLiteral("Nothing was written."));
        Desktop().messages->Information(failure.what(), kExportExamTitle);
    }
}

void OpenExportExamWindow(QWidget* owner) {
    ExportExamWindow window(owner);
    window.Load();
    Desktop().toolkit->ShowModal(window);
}

}  // namespace tolvane
