#include "platform/qt_services.h"

namespace tolvane {

// Placeholder until printing through Qt's print support lands.
void QtPrinter::Print(const std::string& piece) {
    document_ += piece;
}

void QtPrinter::NewLine() {
    document_ += "\r\n";
}

void QtPrinter::EndDoc() {
    document_.clear();
    throw PrinterError("Printing is not available yet.");
}

}  // namespace tolvane
