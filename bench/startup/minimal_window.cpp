// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Qt Widgets program: one window with a label. The start-up
// benchmark measures Tolvane against it, so it is built with the same
// compiler flags and linked with the same Qt libraries.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("MinimalWindow"));
    window.setWindowTitle(QStringLiteral("Minimal"));
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("A minimal Qt Widgets window"), &window);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    window.show();
    return QApplication::exec();
}
