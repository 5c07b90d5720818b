// SPDX-License-Identifier: GPL-3.0-or-later
// The job through libcups. Qt draws the page into a PDF in memory; the PDF
// then goes to the default destination step by step, and every answer of
// the scheduler is checked, so that a queue that refuses the job, or a
// paused printer that holds it, reaches the user instead of passing for a
// printed report. The conversation runs on a connection of its own whose
// every wait is bounded and keeps the windows repainting, so that a
// scheduler that does not answer never freezes the program.
#include "platform/qt/cups_print_submission.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QString>

#include <sys/socket.h>
#include <memory>
#include <optional>
#include <string>

#include "platform/printer.h"
#include "platform/qt/cups_library.h"
#include "platform/qt/default_printer_setting.h"
#include "platform/qt/pdf_document.h"
#include "platform/qt/report_pages.h"
#include "platform/qt/wrapped_text.h"

namespace tolvane {
namespace {

constexpr const char* kCrlf = "\r\n";
constexpr const char* kServiceRemedy =
    "Start the print service (CUPS) in your system settings, or with the command "
    "sudo systemctl start cups, then print again.";
// Each wait of libcups comes back this often, for the windows to repaint.
constexpr double kRepaintSeconds = 0.05;
constexpr int kConnectMilliseconds = kPrintServiceWaitSeconds * 1000;
// A printer's message is laid out in lines of at most this many characters,
// so that a long one wraps in the message box instead of widening it.
constexpr std::size_t kMessageColumns = 60;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string DestinationName(const cups_dest_t& dest) {
    std::string name = dest.name;
    if (dest.instance != nullptr) name += std::string("/") + dest.instance;
    return name;
}

// One report's conversation with the scheduler, through the loaded library.
class CupsJob {
public:
    CupsJob(const CupsLibrary& cups, const PrintStepWatcher& watcher)
        : cups_(cups), watcher_(watcher) {}
    ~CupsJob() {
        if (http_ != nullptr) cups_.httpClose(http_);
    }
    CupsJob(const CupsJob&) = delete;
    CupsJob& operator=(const CupsJob&) = delete;

    std::string Submit(const PageDrawer& draw);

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

    // What the printer says of itself after the job.
    struct PrinterState {
        std::optional<int> state;
        std::string message;
    };

    static int KeepWaiting(http_t* http, void* job);
    void Connect();
    void StartWait();
    void Step(const char* step) const;
    bool Failed() const;
    bool ServiceGone() const;
    std::string Reason() const;
    [[noreturn]] void ThrowServiceFailure(bool jobExists) const;
    const char* DestOption(const cups_dest_t& dest, const char* option) const;
    PrinterState ReadPrinterState(const cups_dest_t& dest);
    std::string MessageSentence(const std::string& message) const;
    std::string JobNotTakenText(const std::string& printer) const;
    [[noreturn]] void ThrowNoDefaultPrinter();
    DefaultPaper DestinationPaper(cups_dest_t* dest, cups_dinfo_t* info);

    const CupsLibrary& cups_;
    const PrintStepWatcher& watcher_;
    http_t* http_ = nullptr;
    QElapsedTimer silence_;  // since the current request was sent
    bool timedOut_ = false;
};

// libcups asks this each time a wait of kRepaintSeconds passes without an
// answer: the windows repaint (no user input is taken, so no second command
// starts meanwhile), and the wait goes on until the service has been silent
// for kPrintServiceWaitSeconds.
int CupsJob::KeepWaiting(http_t* /*http*/, void* job) {
    auto& self = *static_cast<CupsJob*>(job);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (self.silence_.hasExpired(kPrintServiceWaitSeconds * 1000)) self.timedOut_ = true;
    return self.timedOut_ ? 0 : 1;
}

void CupsJob::Connect() {
    http_ = cups_.httpConnect2(cups_.cupsServer(), cups_.ippPort(), nullptr, AF_UNSPEC,
                               cups_.cupsEncryption(), 1, kConnectMilliseconds, nullptr);
    if (http_ == nullptr) ThrowServiceFailure(false);
    cups_.httpSetTimeout(http_, kRepaintSeconds, &CupsJob::KeepWaiting, this);
}

// Every request starts its own bounded wait; once the service has failed
// to answer one, the rest of the job is not waited for.
void CupsJob::StartWait() { silence_.start(); }

void CupsJob::Step(const char* step) const {
    if (watcher_) watcher_(step);
}

// Whether the libcups call just made failed, as libcups records it.
bool CupsJob::Failed() const { return cups_.cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE; }

// The scheduler cannot be reached, or went away during the conversation.
bool CupsJob::ServiceGone() const {
    // A broken connection may leave the last IPP status as it was (even
    // successful-ok); the connection's own error tells.
    return timedOut_ || cups_.cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
           (http_ != nullptr && cups_.httpError(http_) != 0);
}

// CUPS's own words for the last failure, ended as a sentence.
std::string CupsJob::Reason() const {
    const char* text = cups_.cupsLastErrorString();
    std::string reason =
        text != nullptr && *text != '\0' ? text : cups_.ippErrorString(cups_.cupsLastError());
    if (!reason.empty() && reason.back() != '.') reason += '.';
    return reason;
}

void CupsJob::ThrowServiceFailure(bool jobExists) const {
    const std::string fate =
        jobExists ? "The report may not print: once the service works again, look for it in the "
                    "printer's queue, and print again if it is not there."
                  : "Nothing was printed.";
    if (timedOut_)
        throw PrinterError("The print service does not answer: it has been silent for " +
                           std::to_string(kPrintServiceWaitSeconds) + " seconds. " + fate + kCrlf +
                           kCrlf +
                           "Restart the print service (CUPS) in your system settings, or with "
                           "the command sudo systemctl restart cups, then print again.");
    if (jobExists)
        throw PrinterError("The print service stopped while the report was being sent. " + fate +
                           kCrlf + kCrlf + kServiceRemedy);
    // libcups's own words here are the socket's ("Host is down."), which
    // would mislead: what the user can act on is the service.
    throw PrinterError(std::string(kPrintServiceNotRunningText) + kCrlf + kCrlf + kServiceRemedy);
}

const char* CupsJob::DestOption(const cups_dest_t& dest, const char* option) const {
    return cups_.cupsGetOption(option, dest.num_options, dest.options);
}

// The printer's state and the message left with it, such as the reason
// given to cupsreject or cupsdisable, as the scheduler has them now; what
// cannot be read is left out.
CupsJob::PrinterState CupsJob::ReadPrinterState(const cups_dest_t& dest) {
    const char* uri = DestOption(dest, "printer-uri-supported");
    if (uri == nullptr) return {};
    ipp_t* request = cups_.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups_.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const kWanted[] = {"printer-state", "printer-state-message"};
    cups_.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                        nullptr, kWanted);
    StartWait();
    // cupsDoRequest frees the request.
    const IppPtr response(cups_.cupsDoRequest(http_, request, "/"), FreeIpp{&cups_});
    if (response == nullptr || Failed()) return {};
    PrinterState got;
    if (ipp_attribute_t* state =
            cups_.ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        got.state = cups_.ippGetInteger(state, 0);
    if (ipp_attribute_t* message =
            cups_.ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT)) {
        const char* text = cups_.ippGetString(message, 0, nullptr);
        if (text != nullptr) got.message = text;
    }
    return got;
}

std::string CupsJob::MessageSentence(const std::string& message) const {
    if (message.empty()) return {};
    return " The printer's message is " + WrappedText(Quoted(message), kMessageColumns, kCrlf) +
           ".";
}

std::string CupsJob::JobNotTakenText(const std::string& printer) const {
    return "The printer " + Quoted(printer) + " could not take the report: " + Reason() + kCrlf +
           kCrlf + "Nothing was printed. Check the printer, then print again.";
}

// No default destination: no printer at all, printers of which none is the
// default, or a default that names a queue that is gone; the user learns
// which, and how to choose.
void CupsJob::ThrowNoDefaultPrinter() {
    if (ServiceGone()) ThrowServiceFailure(false);
    cups_dest_t* list = nullptr;
    StartWait();
    const int count = cups_.cupsGetDests2(http_, &list);
    if (count <= 0 && ServiceGone()) ThrowServiceFailure(false);
    std::string names;
    for (int i = 0; i < count && list != nullptr; ++i)
        names += (i > 0 ? ", " : "") + DestinationName(list[i]);
    const std::string example = count > 0 && list != nullptr ? DestinationName(list[0]) : "";
    cups_.cupsFreeDests(count, list);
    // With no printer at all, adding one comes first, whatever default is set.
    if (names.empty()) throw PrinterError(kNoPrinterText);

    const std::optional<DefaultPrinterSetting> setting = UserDefaultPrinterSetting();
    if (!setting)
        throw PrinterError("No printer is set as the default. Installed printers: " + names + "." +
                           kCrlf + kCrlf +
                           "Choose one as the default in your system's printer settings, or with "
                           "the command lpoptions -d NAME (for example lpoptions -d " +
                           example + "), then print again.");
    const bool byVariable = !setting->variable.empty();
    const std::string where = byVariable
                                  ? "by the environment variable " + setting->variable +
                                        ", which wins over the default chosen with lpoptions -d"
                                  : "in " + setting->optionsFile + ", where lpoptions -d keeps it";
    const std::string remedy =
        byVariable ? "Unset " + setting->variable + ", or set it to one of the installed printers"
                   : "Choose an installed printer with the command lpoptions -d NAME (for example "
                     "lpoptions -d " +
                         example + ")";
    throw PrinterError("The default printer is set to " + Quoted(setting->name) + " " + where +
                       ", but that printer is gone: no queue of that name is installed. "
                       "Installed printers: " +
                       names + "." + kCrlf + kCrlf + remedy + ", then print again.");
}

DefaultPaper CupsJob::DestinationPaper(cups_dest_t* dest, cups_dinfo_t* info) {
    DefaultPaper paper;
    cups_size_t size{};
    StartWait();
    if (cups_.cupsGetDestMediaDefault(http_, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) &&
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

std::string CupsJob::Submit(const PageDrawer& draw) {
    Connect();
    StartWait();
    const DestPtr dest(cups_.cupsGetNamedDest(http_, nullptr, nullptr), FreeDest{&cups_});
    if (dest == nullptr) ThrowNoDefaultPrinter();
    const std::string name = DestinationName(*dest);

    StartWait();
    const DestInfoPtr info(cups_.cupsCopyDestInfo(http_, dest.get()), FreeDestInfo{&cups_});
    if (info == nullptr || Failed()) {
        if (ServiceGone()) ThrowServiceFailure(false);
        throw PrinterError(JobNotTakenText(name));
    }

    const QByteArray pdf = DrawPdf(draw, DestinationPaper(dest.get(), info.get()));
    if (timedOut_) ThrowServiceFailure(false);
    Step("destination");

    int job = 0;
    StartWait();
    const ipp_status_t created = cups_.cupsCreateDestJob(http_, dest.get(), info.get(), &job,
                                                         kPrintDocumentName, 0, nullptr);
    if (created == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        const std::string reason = Reason();
        throw PrinterError("The printer " + Quoted(name) + " did not accept the report: " + reason +
                           MessageSentence(ReadPrinterState(*dest).message) + kCrlf + kCrlf +
                           "Nothing was printed. Print again once the printer accepts jobs.");
    }
    if (created > IPP_STATUS_OK_EVENTS_COMPLETE || job <= 0 || Failed()) {
        if (ServiceGone()) ThrowServiceFailure(job > 0);
        throw PrinterError(JobNotTakenText(name));
    }
    Step("created");

    // From here the job exists: a failure cancels it, so that no half-sent
    // job is left waiting in the queue.
    const auto fail = [&] {
        if (ServiceGone()) ThrowServiceFailure(true);
        const std::string why = JobNotTakenText(name);
        StartWait();
        cups_.cupsCancelDestJob(http_, dest.get(), job);
        throw PrinterError(why);
    };
    StartWait();
    if (cups_.cupsStartDestDocument(http_, dest.get(), info.get(), job, kPrintDocumentName,
                                    CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE ||
        Failed())
        fail();
    StartWait();
    if (cups_.cupsWriteRequestData(http_, pdf.constData(), static_cast<std::size_t>(pdf.size())) !=
            HTTP_STATUS_CONTINUE ||
        Failed()) {
        // Finishing reads the scheduler's answer, which names the failure.
        if (!timedOut_) (void)cups_.cupsFinishDestDocument(http_, dest.get(), info.get());
        fail();
    }
    StartWait();
    if (cups_.cupsFinishDestDocument(http_, dest.get(), info.get()) >
            IPP_STATUS_OK_EVENTS_COMPLETE ||
        Failed())
        fail();
    Step("sent");

    // Accepted. A printer paused before or during the job keeps it until it
    // is resumed; its state is read now, after the job, not before.
    const PrinterState after = ReadPrinterState(*dest);
    if (after.state == IPP_PSTATE_STOPPED)
        return "The printer " + Quoted(name) +
               " is paused. The report waits in its queue and prints when the printer is "
               "resumed." +
               MessageSentence(after.message);
    return {};
}

}  // namespace

std::string SubmitThroughCups(const CupsLibrary* cups, const QStringList& lines,
                              const PrintStepWatcher& watcher) {
    return SubmitPagesThroughCups(
        cups,
        [&lines](QPainter& painter, QPagedPaintDevice& device) {
            return DrawLinesOnPages(painter, device, lines);
        },
        watcher);
}

std::string SubmitPagesThroughCups(const CupsLibrary* cups, const PageDrawer& draw,
                                   const PrintStepWatcher& watcher) {
    // Drawing needs the GUI side of Qt for fonts; without it, fail cleanly.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw PrinterError(kReportNotDrawnText);
    // Without the library there is no print system to reach.
    if (cups == nullptr) throw PrinterError(kNoPrinterText);
    return CupsJob(*cups, watcher).Submit(draw);
}

std::string SubmitPagesToDefaultPrinter(const PageDrawer& draw, const PrintStepWatcher& watcher) {
    return SubmitPagesThroughCups(SystemCupsLibrary(), draw, watcher);
}

}  // namespace tolvane
