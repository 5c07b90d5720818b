// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>

#include "platform/widgets/accessibility.h"

namespace tolvane {
namespace {

// Between two pieces of news, as a sentence ends.
const QString kBetweenNews = QStringLiteral(". ");

class AccessibleAnnouncer final : public QAccessibleWidget {
public:
    explicit AccessibleAnnouncer(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return static_cast<const Announcer*>(widget())->News();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        // It has no area, but it is on screen whenever its window is.
        s.invisible = !widget()->window()->isVisible();
        s.offscreen = s.invisible;
        return s;
    }

    // Nothing to do with it.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return nullptr;
        return QAccessibleWidget::interface_cast(type);
    }
};

}  // namespace

Announcer::Announcer(QWidget* window, const char* name) : QWidget(window) {
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
}

void Announcer::Queue(const QString& topic, const QString& news) {
    const qsizetype at = topics_.indexOf(topic);
    if (at < 0) {
        topics_.append(topic);
        queued_.append(news);
    } else {
        queued_[at] = news;
    }
    if (speakQueued_) return;
    speakQueued_ = true;
    QTimer::singleShot(0, this, &Announcer::Speak);
}

void Announcer::Speak() {
    speakQueued_ = false;
    QStringList parts;
    for (const QString& news : queued_)
        if (!news.isEmpty()) parts.append(news);
    topics_.clear();
    queued_.clear();
    if (parts.isEmpty() || !window()->isVisible()) return;
    news_ = parts.join(kBetweenNews);
    // The new name first, so that a screen reader asking on the showing
    // event reads this news and not the last.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    TellAssistiveTechnology(&named);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    TellAssistiveTechnology(&shown);
}

QAccessibleInterface* AnnouncerInterface(QObject* object) {
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new AccessibleAnnouncer(announcer);
    return nullptr;
}

}  // namespace tolvane
