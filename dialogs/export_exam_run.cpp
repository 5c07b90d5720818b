// SPDX-License-Identifier: GPL-3.0-or-later
// Export Exam Set's running of the export: the file agreed, the request made
// of the form, the set written case by case with its progress, and the summary.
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
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "dialogs/case_source_chooser.h"
#include "dialogs/export_exam_formats.h"
#include "engine/state.h"
#include "engine/units.h"
#include "gui/save_file_as.h"
#include "output/exam_export.h"
#include "output/exam_set.h"
#include "platform/core_services.h"
#include "platform/message_boxes.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/dialog_owner.h"
#include "platform/text_files.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/dialog_controls.h"

namespace tolvane {

namespace {

// The bar is moved, and Cancel heard, every this many cases.
constexpr int kProgressStep = 25;

}  // namespace

std::optional<SaveTarget> ExportExamWindow::TargetOf(const std::string& file) {
    if (agreed_ && agreed_->name == file) return agreed_;
    std::error_code unreadable;
    if (!std::filesystem::is_regular_file(file, unreadable)) return SaveTarget{file};
    const bool writeProtected = IsWriteProtected(file);
    const DialogOwnerScope scope(this);
    if (!Desktop().messages->AskYesNo(ReplaceQuestion(file, writeProtected), kExportExamTitle))
        return std::nullopt;
    return SaveTarget{file,
                      writeProtected ? WriteProtectedFile::Replace : WriteProtectedFile::Refuse};
}

void ExportExamWindow::ExportClick() {
    if (running_) return;
    if (!primaryCheck_->isChecked() && !compensationCheck_->isChecked() &&
        !secondCheck_->isChecked() && !sbeCheck_->isChecked()) {
        Desktop().messages->Information("Choose at least one part for each case to ask.",
                                        kExportExamTitle);
        return;
    }
    if (fileEdit_->text().trimmed().isEmpty()) {
        Desktop().messages->Information("Choose the file to write the exam set to.",
                                        kExportExamTitle);
        return;
    }
    fileEdit_->setText(
        WithExtension(fileEdit_->text().trimmed(), kFormats[formatCombo_->currentIndex()]));
    const std::optional<SaveTarget> target = TargetOf(fileEdit_->text().toStdString());
    if (!target) return;
    running_ = true;
    cancelled_ = false;
    exportButton_->setEnabled(false);
    cancelButton_->setText(QStringLiteral("Cancel"));
    RunExport(*target);
    running_ = false;
    exportButton_->setEnabled(true);
    cancelButton_->setText(QStringLiteral("Close"));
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

void ExportExamWindow::RunExport(const SaveTarget& target) {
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
    request.feedback = kFeedbacks[feedbackCombo_->currentIndex()].feedback;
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
    const std::string& file = target.name;
    // Each case is drawn and written in turn, one step of the bar.
    progressBar_->setRange(0, request.cases);
    progressBar_->setValue(0);
    summaryLabel_->clear();
    const auto step = [this](int done, int total) {
        if (done % kProgressStep != 0 && done != total) return !cancelled_;
        return Progress(done);
    };
    try {
        const ExamSetOutline outline =
            ExportExamSet(*Core().files, file, format.format, request,
                          categoryEdit_->text().toStdString(), step, target.protectedFile);
        QString summary = QStringLiteral("Wrote %1 cases to %2 (seed %3).")
                              .arg(request.cases)
                              .arg(QString::fromStdString(file))
                              .arg(request.seed);
        if (request.source.origin == CaseOrigin::Bank) {
            summary += QStringLiteral(" From ") + QString::fromStdString(outline.sourceText) +
                       QStringLiteral(".");
            if (!outline.notice.empty()) summary += QStringLiteral(" ") + Text(outline.notice);
        }
        summary +=
            outline.skippedUnknown == 0
                ? QStringLiteral(" No drawn case was of unknown acid-base status.")
                : QStringLiteral(" %1 drawn cases of unknown acid-base status were left out.")
                      .arg(outline.skippedUnknown);
        Tell(summary);
    } catch (const ExamSetCancelled&) {
        progressBar_->setValue(0);
        Tell(QStringLiteral("Cancelled: nothing was written."));
    } catch (const std::exception& failure) {
        progressBar_->setValue(0);
        Tell(QStringLiteral("Nothing was written."));
        Desktop().messages->Information(failure.what(), kExportExamTitle);
    }
}

}  // namespace tolvane
