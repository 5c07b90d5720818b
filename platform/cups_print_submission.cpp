// SPDX-License-Identifier: GPL-3.0-or-later
// The job through libcups. Qt draws the page into a PDF in memory; the PDF
// then goes to the default destination step by step, and every answer of
// the scheduler is checked, so that a queue that refuses the job, or a
// paused printer that holds it, reaches the user instead of passing for a
// printed report.
#include "platform/cups_print_submission.h"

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

#include "platform/cups_library.h"
#include "platform/message_boxes.h"
#include "platform/print_submission.h"
#include "platform/printer.h"
#include "platform/report_pages.h"

namespace tolvane {
namespace {

constexpr const char* kCrlf = "\r\n";
constexpr const char* kNotDrawnText =
    "The report could not be made ready for printing. Nothing was printed.";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string DestinationName(const cups_dest_t& dest) {
    std::string name = dest.name;
    if (dest.instance != nullptr) name += std::string("/") + dest.instance;
    return name;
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

// One report's conversation with the scheduler, through the loaded library.
class CupsJob {
public:
    explicit CupsJob(const CupsLibrary& cups) : cups_(cups) {}

    std::string Submit(const QStringList& lines);

private:
    struct FreeDest {
        const CupsLibrary* cups;
        void operator()(cups_dest_t* dest) const { cups->cupsFreeDests(1, dest); }
    };
    struct FreeDestInfo {
        const CupsLibrary* cups;
        void operator()(cups_dinfo_t* info) const { cups->cupsFreeDestInfo(info); }
    };
    struct FreeIpp {
        const CupsLibrary* cups;
        void operator()(ipp_t* message) const { cups->ippDelete(message); }
    };
    using DestPtr = std::unique_ptr<cups_dest_t, FreeDest>;
    using DestInfoPtr = std::unique_ptr<cups_dinfo_t, FreeDestInfo>;
    using IppPtr = std::unique_ptr<ipp_t, FreeIpp>;

    bool Failed() const;
    std::string Reason() const;
    const char* DestOption(const cups_dest_t& dest, const char* option) const;
    std::string PrinterStateMessage(const cups_dest_t& dest) const;
    std::string StateMessageSentence(const cups_dest_t& dest) const;
    std::string JobNotTakenText(const std::string& printer) const;
    [[noreturn]] void ThrowNoDefaultPrinter() const;
    DefaultPaper DestinationPaper(cups_dest_t* dest, cups_dinfo_t* info) const;

    const CupsLibrary& cups_;
};

// Whether the libcups call just made failed, as libcups records it.
bool CupsJob::Failed() const { return cups_.cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE; }

// CUPS's own words for the last failure, ended as a sentence.
std::string CupsJob::Reason() const {
    const char* text = cups_.cupsLastErrorString();
    std::string reason =
        text != nullptr && *text != '\0' ? text : cups_.ippErrorString(cups_.cupsLastError());
    if (!reason.empty() && reason.back() != '.') reason += '.';
    return reason;
}

const char* CupsJob::DestOption(const cups_dest_t& dest, const char* option) const {
    return cups_.cupsGetOption(option, dest.num_options, dest.options);
}

// The message left with the printer, such as the reason given to
// cupsreject or cupsdisable; empty when there is none or it cannot be read.
std::string CupsJob::PrinterStateMessage(const cups_dest_t& dest) const {
    const char* uri = DestOption(dest, "printer-uri-supported");
    if (uri == nullptr) return {};
    ipp_t* request = cups_.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups_.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    cups_.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                       "printer-state-message");
    // cupsDoRequest frees the request.
    const IppPtr response(cups_.cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"), FreeIpp{&cups_});
    if (response == nullptr || Failed()) return {};
    ipp_attribute_t* message =
        cups_.ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT);
    const char* text = message != nullptr ? cups_.ippGetString(message, 0, nullptr) : nullptr;
    return text != nullptr ? text : "";
}

std::string CupsJob::StateMessageSentence(const cups_dest_t& dest) const {
    const std::string message = PrinterStateMessage(dest);
    return message.empty() ? std::string() : " The printer's message is " + Quoted(message) + ".";
}

std::string CupsJob::JobNotTakenText(const std::string& printer) const {
    return "The printer " + Quoted(printer) + " could not take the report: " + Reason() + kCrlf +
           kCrlf + "Nothing was printed. Check the printer, then print again.";
}

// No default destination: either no printer at all, or printers of which
// none is the default, and then the user learns which and how to choose.
void CupsJob::ThrowNoDefaultPrinter() const {
    cups_dest_t* list = nullptr;
    const int count = cups_.cupsGetDests2(CUPS_HTTP_DEFAULT, &list);
    // A scheduler that cannot be reached knows no printer either.
    if (count <= 0 || list == nullptr) {
        cups_.cupsFreeDests(count, list);
        throw PrinterError(kNoPrinterText);
    }
    std::string names;
    for (int i = 0; i < count; ++i) names += (i > 0 ? ", " : "") + DestinationName(list[i]);
    const std::string example = DestinationName(list[0]);
    cups_.cupsFreeDests(count, list);
    throw PrinterError("No printer is set as the default. Installed printers: " + names + "." +
                       kCrlf + kCrlf +
                       "Choose one as the default in your system's printer settings, or with "
                       "the command lpoptions -d NAME (for example lpoptions -d " +
                       example + "), then print again.");
}

DefaultPaper CupsJob::DestinationPaper(cups_dest_t* dest, cups_dinfo_t* info) const {
    DefaultPaper paper;
    cups_size_t size{};
    if (cups_.cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT,
                                      &size) &&
        size.width > 0 && size.length > 0) {
        paper.size = PageSizeInHundredthsOfMm(size.width, size.length);
        paper.margins =
            QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0);
        return paper;
    }
    // A queue without media details (a raw queue) may still name its default media.
    const char* media = DestOption(*dest, "media");
    if (media == nullptr) return paper;
    pwg_media_t* known = cups_.pwgMediaForPWG(media);
    if (known == nullptr) known = cups_.pwgMediaForLegacy(media);
    if (known == nullptr) known = cups_.pwgMediaForPPD(media);
    if (known != nullptr && known->width > 0 && known->length > 0)
        paper.size = PageSizeInHundredthsOfMm(known->width, known->length);
    return paper;
}

std::string CupsJob::Submit(const QStringList& lines) {
    const DestPtr dest(cups_.cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr),
                       FreeDest{&cups_});
    if (dest == nullptr) ThrowNoDefaultPrinter();
    const std::string name = DestinationName(*dest);

    const DestInfoPtr info(cups_.cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()),
                           FreeDestInfo{&cups_});
    if (info == nullptr || Failed()) throw PrinterError(JobNotTakenText(name));

    const QByteArray pdf = DrawPdf(lines, DestinationPaper(dest.get(), info.get()));

    int job = 0;
    const ipp_status_t created = cups_.cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(),
                                                         &job, kPrintDocumentName, 0, nullptr);
    if (created == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        const std::string reason = Reason();
        throw PrinterError("The printer " + Quoted(name) + " did not accept the report: " + reason +
                           StateMessageSentence(*dest) + kCrlf + kCrlf +
                           "Nothing was printed. Print again once the printer accepts jobs.");
    }
    if (created > IPP_STATUS_OK_EVENTS_COMPLETE || job <= 0 || Failed())
        throw PrinterError(JobNotTakenText(name));

    // From here the job exists: a failure cancels it, so that no half-sent
    // job is left waiting in the queue.
    const auto cancelled = [&] {
        const std::string why = JobNotTakenText(name);
        cups_.cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), job);
        return PrinterError(why);
    };
    if (cups_.cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), job,
                                    kPrintDocumentName, CUPS_FORMAT_PDF, 0, nullptr,
                                    1) != HTTP_STATUS_CONTINUE ||
        Failed())
        throw cancelled();
    if (cups_.cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(),
                                   static_cast<std::size_t>(pdf.size())) != HTTP_STATUS_CONTINUE ||
        Failed()) {
        // Finishing reads the scheduler's answer, which names the failure.
        (void)cups_.cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get());
        throw cancelled();
    }
    if (cups_.cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get()) >
            IPP_STATUS_OK_EVENTS_COMPLETE ||
        Failed())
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

}  // namespace

std::string SubmitThroughCups(const CupsLibrary* cups, const QStringList& lines) {
    // Drawing needs the GUI side of Qt for fonts; without it, fail cleanly.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw PrinterError(kNotDrawnText);
    // Without the library there is no print system to reach.
    if (cups == nullptr) throw PrinterError(kNoPrinterText);
    return CupsJob(*cups).Submit(lines);
}

std::string SubmitToDefaultPrinter(const QStringList& lines) {
    return SubmitThroughCups(SystemCupsLibrary(), lines);
}

}  // namespace tolvane
