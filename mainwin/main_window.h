// SPDX-License-Identifier: GPL-3.0-or-later
// Form1, the main window: the acid-base status on show, the diagnosis, the
// toolbar that starts every command, the status bar with its hints and the
// user interpretation panel. Loading it is the program's start-up; closing
// it ends the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QWidget>

#include "mainwin/exam_host.h"

class QLabel;

namespace tolvane {

class Announcer;
class CommandToolbar;
class DiagnosisLabel;
class StatusBar;
class UserPanel;

inline constexpr int kForm1WidthTwips = 8625;
inline constexpr int kForm1HeightTwips = 5850;

class Form1 final : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

    // Start-up, run once before the window is first shown.
    void Load();

    // Writes the four value labels from AppState.Status, the pH with the
    // given pattern and the others with "###".
    void RefreshStatusDisplay(std::string_view pHPattern);
    // While held (the cases of an exam run hold the event loop, so nobody
    // sees them), the window neither repaints nor writes its labels: the
    // last status and diagnosis are shown, told to assistive technology and
    // announced once, when the hold ends. The state's listeners hear of
    // every case as it comes.
    void HoldDisplay(bool held);
    // The Henderson check of AppState.Status. On a failure the user has been
    // told, and may have re-entered the values; the caller's command ends.
    bool ValidateStatus();

    // Toolbar1's button click: runs the command of the key, exactly and with
    // case; an unknown key does nothing.
    void Toolbar1_ButtonClick(const std::string& key);

    // The commands. TrialCommand returns false when the options admit no case.
    bool TrialCommand();
    // The Trial command's box for options that admit no case.
    void TellNoTrialCase();
    void InputCommand();
    void InterpretCommand();
    void ValidateCommand();
    void PrintCommand();
    void CopyCommand();
    void Help_Click();
    void OptionsCommand();
    void ExamCommand();
    void TableCommand();
    void ExitCommand();
    // Opens the acid-base map beside the window, or brings it forward (Ctrl+M).
    void AcidBaseMapCommand();

    // The text of diaglbl, exactly as the last Interpret wrote it.
    std::string DiagnosisText() const;

    // Toolbar hint: the pointer at x twips from the toolbar's left edge.
    void OnToolbarMouseMove(double xTwips);
    // A pointer move over the window's bare background.
    void OnBackgroundMouseMove();
    std::int16_t LastHintButton() const { return lastHintButton_; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* AddLabel(const char* name, const char* text, int left, int top, int width, int height);

    // The controls, each by its objectName, which tests find it by.
    CommandToolbar* Toolbar1;
    StatusBar* StatusBar1;
    QLabel* Label8 = nullptr;
    QLabel* lblpH = nullptr;
    QLabel* lblpCO2 = nullptr;
    QLabel* lblHCO3 = nullptr;
    QLabel* lblH = nullptr;
    DiagnosisLabel* diaglbl = nullptr;
    // Speaks a new status and diagnosis to a screen reader after a command.
    Announcer* announcer_ = nullptr;
    UserPanel* Frame1 = nullptr;
    Form1ExamHost examHost_{*this};
    bool displayHeld_ = false;
    bool statusPending_ = false;  // held with a status not yet shown
    std::string heldpHPattern_;
    std::int16_t lastHintButton_ = 0;
};

}  // namespace tolvane
