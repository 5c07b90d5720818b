// SPDX-License-Identifier: GPL-3.0-or-later
// News that a screen reader speaks without the focus moving. Orca, like
// other screen readers on AT-SPI, reads a label that changes only while it
// has the focus, and Qt 6.4 has no announcement event; what Orca does speak
// at once, from any window of the application, is a notification (AT-SPI
// role "notification") that becomes showing: it says its name. The
// announcer is such a notification inside a window, with no size and
// nothing to draw, whose name is the latest news.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QAccessibleInterface;

namespace tolvane {

class Announcer final : public QWidget {
    Q_OBJECT
public:
    // A child of `window` named `name`.
    Announcer(QWidget* window, const char* name);

    // Queues `news` (empty: nothing to say) under `topic`, replacing what
    // was queued under it. The queued news go out once, together and in the
    // order their topics were first queued, when the command that queued
    // them has returned to the event loop: a command that shows a case
    // twenty times is heard once, with its last case. A window that is not
    // on screen announces nothing.
    void Queue(const QString& topic, const QString& news);

    // What was said last, the accessible name of the notification.
    const QString& News() const { return news_; }

private:
    void Speak();

    QStringList topics_;
    QStringList queued_;
    bool speakQueued_ = false;
    QString news_;
};

// The accessible interface of an announcer, or nullptr for any other object;
// for the accessibility factory.
QAccessibleInterface* AnnouncerInterface(QObject* object);

}  // namespace tolvane
