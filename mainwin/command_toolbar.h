// SPDX-License-Identifier: GPL-3.0-or-later
// Toolbar1: the eleven command buttons in one row, each with a caption under
// its picture, a key that selects its command and a tooltip that is also
// its hint in the status bar.
#pragma once

#include <array>

#include <QString>
#include <QWidget>

class QToolButton;

namespace tolvane {

struct ToolbarButtonInfo {
    const char* caption;
    const char* key;
    const char* tooltip;
};

inline constexpr int kToolbarButtonCount = 11;
inline constexpr int kToolbarButtonWidthTwips = 780;
inline constexpr int kToolbarButtonHeightTwips = 690;
inline constexpr int kToolbarHeightTwips = 840;

// In order from left to right; position N is index N - 1.
inline constexpr std::array<ToolbarButtonInfo, kToolbarButtonCount> kToolbarButtons{{
    {"Trial", "Trial", "Brings up a new Acid-Base Status for trial"},
    {"Input", "Input", "Opens the Acid-Base input window"},
    {"Interpret", "Interpret", "Interprets the displayed Acid-Base Status"},
    {"Validate", "Validate", "Checks the validity of th displayed Acid-Base Status"},
    {"Print", "Print", "Prints the displayed Acid-Base Status and its interpretation"},
    {"Copy", "Copy", "Copies the displayed Acid-Base Status and its interpretation"},
    {"About", "Help", "About the Author"},
    {"Options", "Options", "Brings up the Options window"},
    {"Q & A", "QA100", "Files a multitude of Acid-Base Status and its interpretation"},
    {"Table", "Table", "Displays table of compensation"},
    {"Exit", "Exit", "Exit the program"},
}};

// The property that carries a button's key.
inline constexpr const char* kButtonKeyProperty = "key";
// The caption as shown; the button's text escapes its ampersands.
inline constexpr const char* kButtonCaptionProperty = "caption";

class CommandToolbar final : public QWidget {
    Q_OBJECT
public:
    explicit CommandToolbar(QWidget* parent);

    // The button at a 1-based position, nullptr outside 1 to 11.
    QToolButton* Button(int position) const;

signals:
    // A click on a button, with the button's key.
    void ButtonClick(const QString& key);
    // Every pointer move over the toolbar or one of its buttons, with x in
    // twips from the toolbar's left edge. Negative while a held button is
    // dragged off to the left.
    void PointerMove(double xTwips);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QToolButton*, kToolbarButtonCount> buttons_{};
};

}  // namespace tolvane
