// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/user_panel.h"

#include <QCheckBox>
#include <QColor>
#include <QRadioButton>

#include "platform/widgets/control_geometry.h"
#include "platform/widgets/readable_colours.h"
#include "platform/widgets/twips.h"

namespace tolvane {
namespace {

constexpr int kSectionWidth = 3615;
constexpr int kSectionHeight = 1215;
constexpr int kInnerWidth = 1695;
constexpr int kInnerHeight = 855;

}  // namespace

UserPanel::UserPanel(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("Frame1"));
    setTitle(QStringLiteral("User Intrepretation"));
    // Only the panel's own caption is red: the sections get the window's
    // text colour back, and their children inherit it from them.
    KeepGivenTextColour(*this, QColor(255, 0, 0));

    QGroupBox* frame2 = AddFrame(2, this, "Primary", 120, 240, kSectionWidth, kSectionHeight);
    QGroupBox* frame3 = AddFrame(3, this, "Mixed with", 120, 1680, kSectionWidth, kSectionHeight);
    QGroupBox* frame4 =
        AddFrame(4, this, "(If chronic) mixed with", 120, 3120, kSectionWidth, kSectionHeight);
    for (QGroupBox* section : {frame2, frame3, frame4}) KeepWindowTextColour(*section);

    // Each box sits on its section's top edge right after the caption, which labels it.
    // The boxes have no caption of their own: they are named after their section.
    AddCheck(3, frame2, 800)->setAccessibleName(QStringLiteral("Primary"));
    AddCheck(1, frame3, 1080)->setAccessibleName(QStringLiteral("Mixed with"));
    AddCheck(2, frame4, 2040)->setAccessibleName(QStringLiteral("(If chronic) mixed with"));

    // The six inner frames share two captions; a screen reader hears each
    // by its section too.
    const struct {
        int number;
        QGroupBox* section;
        const char* caption;
        int left;
        const char* name;
    } inner[] = {
        {5, frame2, "Origin", 120, "Primary origin"},
        {6, frame2, "Direction", 1800, "Primary direction"},
        {7, frame3, "Origin", 120, "Mixed origin"},
        {8, frame3, "Direction", 1800, "Mixed direction"},
        {9, frame4, "Origin", 120, "(If chronic) mixed origin"},
        {10, frame4, "Direction", 1800, "(If chronic) mixed direction"},
    };
    for (const auto& frame : inner) {
        AddFrame(frame.number, frame.section, frame.caption, frame.left, 240, kInnerWidth,
                 kInnerHeight)
            ->setAccessibleName(QString::fromLatin1(frame.name));
    }

    AddOptionPair(frames_[5], 1, "Respiratory", 2, "Metabolic");
    AddOptionPair(frames_[6], 3, "Acidosis", 4, "Alkalosis");
    AddOptionPair(frames_[7], 6, "Respiratory", 5, "Metabolic");
    AddOptionPair(frames_[8], 8, "Acidosis", 7, "Alkalosis");
    AddOptionPair(frames_[9], 10, "Respiratory", 9, "Metabolic");
    AddOptionPair(frames_[10], 12, "Acidosis", 11, "Alkalosis");

    // At start only the primary section with its box shows.
    for (int number : {3, 4, 5, 6, 7, 8, 9, 10}) frames_[static_cast<std::size_t>(number)]->hide();

    // toggled also fires when the program changes a box, as the reset relies on.
    connect(checks_[1], &QCheckBox::toggled, this, &UserPanel::Check1_Click);
    connect(checks_[2], &QCheckBox::toggled, this, &UserPanel::Check2_Click);
    connect(checks_[3], &QCheckBox::toggled, this, &UserPanel::Check3_Click);
}

QGroupBox* UserPanel::Frame(int number) const {
    if (number < 2 || number > 10) return nullptr;
    return frames_[static_cast<std::size_t>(number)];
}

QCheckBox* UserPanel::Check(int number) const {
    if (number < 1 || number > 3) return nullptr;
    return checks_[static_cast<std::size_t>(number)];
}

QRadioButton* UserPanel::Option(int number) const {
    if (number < 1 || number > 12) return nullptr;
    return options_[static_cast<std::size_t>(number)];
}

void UserPanel::Check1_Click() {
    const bool ticked = checks_[1]->isChecked();
    frames_[7]->setVisible(ticked);
    frames_[8]->setVisible(ticked);
}

void UserPanel::Check2_Click() {
    const bool ticked = checks_[2]->isChecked();
    frames_[9]->setVisible(ticked);
    frames_[10]->setVisible(ticked);
}

void UserPanel::Check3_Click() {
    if (!checks_[3]->isChecked()) {
        // The mixed boxes' own handlers hide their inner frames first.
        checks_[1]->setChecked(false);
        checks_[2]->setChecked(false);
        for (int number : {3, 4, 5, 6}) frames_[static_cast<std::size_t>(number)]->hide();
    } else {
        for (int number : {3, 4, 5, 6}) frames_[static_cast<std::size_t>(number)]->show();
    }
}

QGroupBox* UserPanel::AddFrame(int number, QWidget* parent, const char* caption, int left, int top,
                               int width, int height) {
    auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
    frame->setObjectName(QStringLiteral("Frame%1").arg(number));
    // Qt would name a frame inside a frame after the outer one's caption.
    frame->setAccessibleName(frame->title());
    frame->setGeometry(TwipsRect(left, top, width, height));
    frames_[static_cast<std::size_t>(number)] = frame;
    return frame;
}

QCheckBox* UserPanel::AddCheck(int number, QGroupBox* frame, int left) {
    auto* check = new QCheckBox(frame);
    check->setObjectName(QStringLiteral("Check%1").arg(number));
    PlaceControl(check, left, 0, 220, 195);
    checks_[static_cast<std::size_t>(number)] = check;
    return check;
}

void UserPanel::AddOptionPair(QGroupBox* frame, int upper, const char* upperCaption, int lower,
                              const char* lowerCaption) {
    // The two buttons are the frame's only radio children, so they exclude
    // each other and start with neither selected.
    const auto add = [this, frame](int number, const char* caption, int top) {
        auto* option = new QRadioButton(QString::fromLatin1(caption), frame);
        option->setObjectName(QStringLiteral("Option%1").arg(number));
        PlaceControl(option, 120, top, 1455, 195);
        options_[static_cast<std::size_t>(number)] = option;
    };
    add(upper, upperCaption, 240);
    add(lower, lowerCaption, 540);
}

}  // namespace tolvane
