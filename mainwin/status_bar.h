// SPDX-License-Identifier: GPL-3.0-or-later
// StatusBar1: two sunken panels along the bottom of the main window. Each
// panel shows a picture followed by a text, set or cleared on their own.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QString>

class QLabel;

namespace tolvane {

inline constexpr int kStatusBarHeightTwips = 330;
inline constexpr int kStatusPanel1WidthTwips = 1440;

class StatusPanel final : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent);

    QString Text() const;
    void SetText(const QString& text);
    // A null pixmap clears the picture.
    QPixmap Picture() const;
    void SetPicture(const QPixmap& picture);

private:
    QLabel* picture_;
    QLabel* text_;
};

class StatusBar final : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent);

    // Panels 1 and 2.
    StatusPanel* Panel(int index) const;
    // The size of a picture that fits a panel.
    QSize PictureSize() const;

private:
    StatusPanel* panel1_;
    StatusPanel* panel2_;
};

}  // namespace tolvane
