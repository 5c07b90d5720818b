#include <QApplication>
#include <QMessageBox>

#include "platform/qt_services.h"

namespace tolvane {
namespace {

// Until the help pages are installed the viewer only says so.
class MissingHelpViewer final : public HelpViewer {
public:
    void ShowContents(QWidget* owner, const std::string& helpFile) override { Tell(owner, helpFile); }
    void ShowTopic(QWidget* owner, const std::string& helpFile, int) override { Tell(owner, helpFile); }

private:
    static void Tell(QWidget* owner, const std::string& helpFile) {
        QMessageBox::information(owner, QStringLiteral("Tolvane Help"),
                                 QStringLiteral("The help file %1 is not installed.")
                                     .arg(QString::fromStdString(helpFile)));
    }
};

}  // namespace

std::unique_ptr<HelpViewer> MakeQtHelpViewer() {
    return std::make_unique<MissingHelpViewer>();
}

}  // namespace tolvane
