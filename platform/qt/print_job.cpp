// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/print_job.h"

#include <string>

#include "platform/message_boxes.h"
#include "platform/printer.h"
#include "platform/qt/desktop_services.h"

namespace tolvane {

void RunPrintJob(const std::function<void(Printer&)>& job) {
    Printer& printer = *Desktop().printer;
    try {
        job(printer);
        const std::string notice = printer.TakeJobNotice();
        if (!notice.empty()) Desktop().messages->Information(notice, kPrintTitle);
    } catch (const PrinterError& error) {
        Desktop().messages->Information(error.what(), kPrintTitle);
    }
}

}  // namespace tolvane
