#include "platform/context_help.h"

#include <QVariant>
#include <QWidget>

namespace tolvane {

void SetHelpTopic(QWidget* control, int topic) {
    control->setProperty(kHelpTopicProperty, topic);
}

int HelpTopicOf(const QWidget* control) {
    return control ? control->property(kHelpTopicProperty).toInt() : 0;
}

// F1 and the context menu come with the help viewer.
void InstallContextHelp(QWidget* window, int windowTopic) {
    SetHelpTopic(window, windowTopic);
}

void InstallWhatsThisMenu(QWidget*) {}

}  // namespace tolvane
