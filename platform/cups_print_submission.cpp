// SPDX-License-Identifier: GPL-3.0-or-later
// The job through libcups. Qt draws the page into a PDF in memory; the PDF
// then goes to the default destination step by step, and every answer of
// the scheduler is checked, so that a queue that refuses the job, or a
// paused printer that holds it, reaches the user instead of passing for a
// printed report.
#include <cups/cups.h>
#include <cups/pwg.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QString>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/message_boxes.h"
#include "platform/print_submission.h"
#include "platform/printer.h"
#include "platform/report_pages.h"

namespace tolvane {
namespace {

constexpr const char* kCrlf = "\r\n";
constexpr const char* kNotDrawnText =
    "The report could not be made ready for printing. Nothing was printed.";

struct FreeDest {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct FreeDestInfo {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
struct FreeIpp {
    void operator()(ipp_t* message) const { ippDelete(message); }
};
using DestPtr = std::unique_ptr<cups_dest_t, FreeDest>;
using DestInfoPtr = std::unique_ptr<cups_dinfo_t, FreeDestInfo>;
using IppPtr = std::unique_ptr<ipp_t, FreeIpp>;

// Whether the libcups call just made failed, as libcups records it.
bool CupsFailed() { return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE; }

// CUPS's own words for the last failure, ended as a sentence.
std::string CupsReason() {
    const char* text = cupsLastErrorString();
    std::string reason = text != nullptr && *text != '\0' ? text : ippErrorString(cupsLastError());
    if (!reason.empty() && reason.back() != '.') reason += '.';
    return reason;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string DestinationName(const cups_dest_t& dest) {
    std::string name = dest.name;
    if (dest.instance != nullptr) name += std::string("/") + dest.instance;
    return name;
}

const char* DestOption(const cups_dest_t& dest, const char* option) {
    return cupsGetOption(option, dest.num_options, dest.options);
}

// The message left with the printer, such as the reason given to
// cupsreject or cupsdisable; empty when there is none or it cannot be read.
std::string PrinterStateMessage(const cups_dest_t& dest) {
    const char* uri = DestOption(dest, "printer-uri-supported");
    if (uri == nullptr) return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    // cupsDoRequest frees the request.
    const IppPtr response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (response == nullptr || CupsFailed()) return {};
    ipp_attribute_t* message =
        ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT);
    const char* text = message != nullptr ? ippGetString(message, 0, nullptr) : nullptr;
    return text != nullptr ? text : "";
}

std::string StateMessageSentence(const cups_dest_t& dest) {
    const std::string message = PrinterStateMessage(dest);
    return message.empty() ? std::string() : " The printer's message is " + Quoted(message) + ".";
}

std::string JobNotTakenText(const std::string& printer) {
    return "The printer " + Quoted(printer) + " could not take the report: " + CupsReason() +
           kCrlf + kCrlf + "Nothing was printed. Check the printer, then print again.";
}

// No default destination: either no printer at all, or printers of which
// none is the default, and then the user learns which and how to choose.
[[noreturn]] void ThrowNoDefaultPrinter() {
    cups_dest_t* list = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list);
    // A scheduler that cannot be reached knows no printer either.
    if (count <= 0 || list == nullptr) {
        cupsFreeDests(count, list);
        throw PrinterError(kNoPrinterText);
    }
    std::string names;
    for (int i = 0; i < count; ++i) names += (i > 0 ? ", " : "") + DestinationName(list[i]);
    const std::string example = DestinationName(list[0]);
    cupsFreeDests(count, list);
    throw PrinterError("No printer is set as the default. Installed printers: " + names + "." +
                       kCrlf + kCrlf +
                       "Choose one as the default in your system's printer settings, or with "
                       "the command lpoptions -d NAME (for example lpoptions -d " +
                       example + "), then print again.");
}

// The destination's default paper, in millimetres, with its margins when
// the printer reports them.
struct DefaultPaper {
    std::optional<QPageSize> size;
    std::optional<QMarginsF> margins;
};

QPageSize PageSizeInHundredthsOfMm(int width, int length) {
    return QPageSize(QSizeF(width / 100.0, length / 100.0), QPageSize::Millimeter);
}

DefaultPaper DestinationPaper(cups_dest_t* dest, cups_dinfo_t* info) {
    DefaultPaper paper;
    cups_size_t size{};
    if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) &&
        size.width > 0 && size.length > 0) {
        paper.size = PageSizeInHundredthsOfMm(size.width, size.length);
        paper.margins =
            QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0);
        return paper;
    }
    // A queue without media details (a raw queue) may still name its default media.
    const char* media = DestOption(*dest, "media");
    if (media == nullptr) return paper;
    pwg_media_t* known = pwgMediaForPWG(media);
    if (known == nullptr) known = pwgMediaForLegacy(media);
    if (known == nullptr) known = pwgMediaForPPD(media);
    if (known != nullptr && known->width > 0 && known->length > 0)
        paper.size = PageSizeInHundredthsOfMm(known->width, known->length);
    return paper;
}

QByteArray DrawPdf(const QStringList& lines, const DefaultPaper& paper) {
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly)) throw PrinterError(kNotDrawnText);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromLatin1(kPrintDocumentName));
        writer.setCreator(QString::fromLatin1(kProgramName));
        if (paper.size) writer.setPageSize(*paper.size);
        if (paper.margins) writer.setPageMargins(*paper.margins, QPageLayout::Millimeter);
        QPainter painter;
        if (!painter.begin(&writer)) throw PrinterError(kNotDrawnText);
        const bool drawn = DrawLinesOnPages(painter, writer, lines);
        if (!painter.end() || !drawn) throw PrinterError(kNotDrawnText);
    }
    return buffer.data();
}

}  // namespace

std::string SubmitToDefaultPrinter(const QStringList& lines) {
    // Drawing needs the GUI side of Qt for fonts; without it, fail cleanly.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw PrinterError(kNotDrawnText);

    const DestPtr dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    if (dest == nullptr) ThrowNoDefaultPrinter();
    const std::string name = DestinationName(*dest);

    const DestInfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (info == nullptr || CupsFailed()) throw PrinterError(JobNotTakenText(name));

    const QByteArray pdf = DrawPdf(lines, DestinationPaper(dest.get(), info.get()));

    int job = 0;
    const ipp_status_t created = cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &job,
                                                   kPrintDocumentName, 0, nullptr);
    if (created == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        const std::string reason = CupsReason();
        throw PrinterError("The printer " + Quoted(name) + " did not accept the report: " + reason +
                           StateMessageSentence(*dest) + kCrlf + kCrlf +
                           "Nothing was printed. Print again once the printer accepts jobs.");
    }
    if (created > IPP_STATUS_OK_EVENTS_COMPLETE || job <= 0 || CupsFailed())
        throw PrinterError(JobNotTakenText(name));

    // From here the job exists: a failure cancels it, so that no half-sent
    // job is left waiting in the queue.
    const auto cancelled = [&] {
        const std::string why = JobNotTakenText(name);
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), job);
        return PrinterError(why);
    };
    if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), job, kPrintDocumentName,
                              CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE ||
        CupsFailed())
        throw cancelled();
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(),
                             static_cast<std::size_t>(pdf.size())) != HTTP_STATUS_CONTINUE ||
        CupsFailed()) {
        // Finishing reads the scheduler's answer, which names the failure.
        (void)cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get());
        throw cancelled();
    }
    if (cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get()) >
            IPP_STATUS_OK_EVENTS_COMPLETE ||
        CupsFailed())
        throw cancelled();

    // Accepted. A paused printer keeps the job until it is resumed.
    const char* state = DestOption(*dest, "printer-state");
    if (state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED)
        return "The printer " + Quoted(name) +
               " is paused. The report waits in its queue and prints when the printer is "
               "resumed." +
               StateMessageSentence(*dest);
    return {};
}

}  // namespace tolvane
