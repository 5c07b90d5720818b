// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/accessibility.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <QTextDocumentFragment>
#include <QWidget>

#include "platform/widgets/accessible_values.h"
#include "platform/widgets/announcer.h"

namespace tolvane {

QString WithoutMnemonic(const QString& text);

namespace {

// The text as the label shows it: a caption with a buddy shows its
// mnemonic's "&" as an underline, which no screen reader should say.
QString PlainTextOf(const QLabel& label) {
    const QString text = label.text();
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) return QTextDocumentFragment::fromHtml(text).toPlainText();
    return label.buddy() != nullptr ? WithoutMnemonic(text) : text;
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

// Asked with the class names of the object's classes, the most derived
// first, and before Qt's own factory.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (auto* label = qobject_cast<QLabel*>(object)) return new AccessibleLabel(label);
    if (QAccessibleInterface* value = ValueControlInterface(object)) return value;
    if (QAccessibleInterface* announcer = AnnouncerInterface(object)) return announcer;
    // A window that is only a QWidget (the main, help and map windows):
    // dialogs, menus and the like have met Qt's interface of their own class
    // before the name comes down to QWidget.
    if (className == QLatin1String("QWidget") && object->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(object);
        if (widget->isWindow()) return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

void ToBridge(QAccessibleEvent* event) { QAccessible::updateAccessibility(event); }

AccessibleEventReceiver receiver = &ToBridge;

}  // namespace

void InstallAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

void SetLabelText(QLabel& label, const QString& text) {
    const QString before = PlainTextOf(label);
    label.setText(text);
    const QString after = PlainTextOf(label);
    // QLabel tells assistive technology of a new text only while it has no
    // accessible name, and the value labels all have one. A window that has
    // not been shown yet is loading: its first texts are no change.
    if (after == before || !label.window()->isVisible()) return;
    QAccessibleTextUpdateEvent update(&label, 0, before, after);
    TellAssistiveTechnology(&update);
}

void TellAssistiveTechnology(QAccessibleEvent* event) { receiver(event); }

AccessibleEventReceiver SetAccessibleEventReceiver(AccessibleEventReceiver replacement) {
    AccessibleEventReceiver previous = receiver;
    receiver = replacement != nullptr ? replacement : &ToBridge;
    return previous;
}

QString WithoutMnemonic(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;  // "&&" shows one "&"
        shown += text[i];
    }
    return shown;
}

void NameControl(QWidget* control, const char* name, const char* description) {
    control->setAccessibleName(QString::fromLatin1(name));
    if (description != nullptr) control->setAccessibleDescription(QString::fromLatin1(description));
}

}  // namespace tolvane
