// SPDX-License-Identifier: GPL-3.0-or-later
// "Export Exam Set...": an exam set for a learning platform (Moodle XML,
// GIFT or a QTI 2.1 package) of cases from the case bank or within the
// Options limits, drawn and read by the engine apart from the main window, whose
// status and diagnosis stay as they were. A progress bar follows the run,
// which Cancel stops with nothing written.
#pragma once

#include <optional>
#include <string>

#include <QDialog>

#include "gui/save_file_as.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace tolvane {

class Announcer;
class CaseSourceChooser;

class ExportExamWindow final : public QDialog {
    Q_OBJECT
public:
    explicit ExportExamWindow(QWidget* parent);

    // The number of cases from the Options window's exam count, the
    // coefficients of the run when the export starts.
    void Load();

protected:
    // While a run goes on, Esc and the close box stop it first.
    void reject() override;

private:
    void BrowseClick();
    void ExportClick();
    void CancelClick();
    // The pCO2 tolerance follows the unit, the same tolerance converted.
    void unitsCombo_Change();
    // Runs the export to target; the summary line tells how it ended.
    void RunExport(const SaveTarget& target);
    // Shows the summary and has a screen reader speak it.
    void Tell(const QString& summary);
    // The file to write, once the teacher has agreed to replace one that
    // exists (unless Browse asked about that name); nothing on No.
    std::optional<SaveTarget> TargetOf(const std::string& file);
    // Moves the bar and lets Cancel be heard; false once it was.
    bool Progress(int value);

    QSpinBox* casesSpin_;
    QComboBox* formatCombo_;
    QComboBox* feedbackCombo_;
    QCheckBox* primaryCheck_;
    QCheckBox* compensationCheck_;
    QCheckBox* secondCheck_;
    QCheckBox* sbeCheck_;
    QCheckBox* anionGapCheck_;
    QCheckBox* deltaCheck_;
    CaseSourceChooser* cases_;
    QComboBox* unitsCombo_;
    QDoubleSpinBox* pCO2ToleranceSpin_;
    QDoubleSpinBox* HCO3ToleranceSpin_;
    QDoubleSpinBox* sbeToleranceSpin_;
    QLineEdit* categoryEdit_;
    QLineEdit* seedEdit_;
    QLineEdit* fileEdit_;
    QPushButton* browseButton_;
    QProgressBar* progressBar_;
    QLabel* summaryLabel_;
    Announcer* announcer_;
    QPushButton* exportButton_;
    QPushButton* cancelButton_;
    bool running_ = false;
    bool cancelled_ = false;
    // The name Browse chose and the answer to its question.
    std::optional<SaveTarget> agreed_;
};

inline constexpr const char* kExportExamTitle = "Export Exam Set";
// The help topic of the window's page.
inline constexpr int kExportExamHelpTopic = 31;

// Creates the window, loads it, shows it modally and destroys it when it
// has closed.
void OpenExportExamWindow(QWidget* owner);

}  // namespace tolvane
