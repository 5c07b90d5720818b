// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QTextDocumentFragment>
#include <QVariant>

namespace tolvane {
namespace {

QString PlainTextOf(const QLabel& label) {
    const QString text = label.text();
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

class AccessibleLabel final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        return Label().pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? PlainTextOf(Label()) : name;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto result = QAccessibleWidget::relations(match);
        // A caption labels the control it is the buddy of, as in Qt's own.
        if ((match & QAccessible::Labelled) && Label().buddy() != nullptr) {
            if (QAccessibleInterface* buddy =
                    QAccessible::queryAccessibleInterface(Label().buddy()))
                result.emplace_back(buddy, QAccessible::Labelled);
        }
        return result;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Read-only text: no selection, no caret.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    QString text(int startOffset, int endOffset) const override {
        const QString all = PlainTextOf(Label());
        const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        const int end = endOffset < 0 ? static_cast<int>(all.size())
                                      : std::clamp(endOffset, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(PlainTextOf(Label()).size()); }

    // Character places are approximated on one line from the label's corner;
    // nothing here depends on them beyond giving a screen reader a box.
    QRect characterRect(int offset) const override {
        const QString all = PlainTextOf(Label());
        if (offset < 0 || offset >= all.size()) return {};
        const QFontMetrics metrics(Label().font());
        const QRect contents = Label().contentsRect();
        const int left = metrics.horizontalAdvance(all.left(offset));
        const QRect local(contents.left() + left, contents.top(),
                          metrics.horizontalAdvance(all.at(offset)), metrics.height());
        return QRect(Label().mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    const QLabel& Label() const { return *static_cast<const QLabel*>(widget()); }
};

QAccessibleInterface* LabelFactory(const QString&, QObject* object) {
    if (auto* label = qobject_cast<QLabel*>(object)) return new AccessibleLabel(label);
    return nullptr;
}

void ToBridge(QAccessibleEvent* event) { QAccessible::updateAccessibility(event); }

AccessibleEventReceiver receiver = &ToBridge;

// QLabel tells assistive technology of a new text only while it has no
// accessible name, and the value labels all have one. A new text is always
// drawn, though: the label is painted after it, and one that sizes itself to
// its text is resized as well. So the watcher compares a label's text, when
// it is painted or resized, with the text it last told of.
class LabelTextWatcher final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Paint || type == QEvent::Resize) && watched->isWidgetType()) {
            if (auto* label = qobject_cast<QLabel*>(watched)) TellIfChanged(*label);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void TellIfChanged(QLabel& label) {
        // Kept on the label itself, so that it goes with the label.
        static constexpr char kToldText[] = "tolvaneToldText";
        const QString text = PlainTextOf(label);
        const QVariant told = label.property(kToldText);
        if (told.isValid() && told.toString() == text) return;
        label.setProperty(kToldText, text);
        // The first showing is the window's own news, not a change.
        if (!told.isValid()) return;
        QAccessibleTextUpdateEvent update(&label, 0, told.toString(), text);
        receiver(&update);
    }
};

}  // namespace

void InstallLabelAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&LabelFactory);
        QCoreApplication* app = QCoreApplication::instance();
        app->installEventFilter(new LabelTextWatcher(app));
        return true;
    }();
    (void)installed;
}

AccessibleEventReceiver SetAccessibleEventReceiver(AccessibleEventReceiver replacement) {
    AccessibleEventReceiver previous = receiver;
    receiver = replacement != nullptr ? replacement : &ToBridge;
    return previous;
}

void NameControl(QWidget* control, const char* name, const char* description) {
    control->setAccessibleName(QString::fromLatin1(name));
    if (description != nullptr) control->setAccessibleDescription(QString::fromLatin1(description));
}

}  // namespace tolvane
