// SPDX-License-Identifier: GPL-3.0-or-later
// Frame1, "User Intrepretation": where the user writes down their own reading
// of the status (primary disorder, mixed disorder, mixed disorder if
// chronic), each with origin and direction. The program only shows and hides
// its parts; it never reads or grades the choices.
#pragma once

#include <array>

#include <QGroupBox>

class QCheckBox;
class QRadioButton;

namespace tolvane {

class UserPanel final : public QGroupBox {
    Q_OBJECT
public:
    explicit UserPanel(QWidget* parent);

    // Controls by their number: Frame2..Frame10, Check1..Check3, Option1..Option12.
    QGroupBox* Frame(int number) const;
    QCheckBox* Check(int number) const;
    QRadioButton* Option(int number) const;

private:
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();

    QGroupBox* AddFrame(int number, QWidget* parent, const char* caption, int left, int top,
                        int width, int height);
    QCheckBox* AddCheck(int number, QGroupBox* frame, int left);
    void AddOptionPair(QGroupBox* frame, int upper, const char* upperCaption, int lower,
                       const char* lowerCaption);

    std::array<QGroupBox*, 11> frames_{};
    std::array<QCheckBox*, 4> checks_{};
    std::array<QRadioButton*, 13> options_{};
};

}  // namespace tolvane
