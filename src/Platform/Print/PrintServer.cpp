#include "Platform/Print/PrintServer.h"

#include "Platform/Print/CupsPrinterBackend.h"
#include "Platform/Print/QueuePrinter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cups/cups.h>

#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"

namespace Print {

namespace {

constexpr int ConnectWaitMs = 5000;
// The scheduler on this computer answers at once: the progress window shows only for one that
// makes the asker wait.
constexpr int ProgressAfterMs = 500;
// A scheduler address that is refused at once: no local socket can live below a device file.
constexpr const char *NoServer = "/dev/null/no-print-server";

// Asked by CUPS each quarter of a second without an answer: go on waiting (1) until the asker
// cancels or the time is up.
struct Patience {
    const std::atomic_bool &cancelled;
    QDeadlineTimer deadline;
};

int keepWaiting(http_t *http, void *data)
{
    const auto *patience = static_cast<const Patience *>(data);
    if (!patience->cancelled && !patience->deadline.hasExpired())
        return 1;
    // Given up: the connection is closed too, so that no further question of the same call
    // (CUPS asks more than one) waits again.
    httpShutdown(http);
    return 0;
}

// A connection to the scheduler that gives up as the patience says; null when none could be
// made (the scheduler refused it or is not there).
http_t *connectTo(Patience &patience)
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ConnectWaitMs, nullptr);
    if (http)
        httpSetTimeout(http, 0.25, keepWaiting, &patience);
    return http;
}

// A slot keyword the scheduler has no text for, made readable: "large-capacity" gives
// "Large capacity", "tray-2" gives "Tray 2".
QString readableKeyword(const QString &keyword)
{
    QString text = keyword;
    text.replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// The queue's address on the scheduler the process talks to.
QByteArray queueUri(const QString &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s", queue.toUtf8().constData());
    return QByteArray(uri);
}

// Why a question that brought nothing usable (CUPS said `status` of it) had no answer, in the
// site's words to be put after a colon: the wait given up (in the asker's words), or the
// connection broken off before the answer came (the scheduler closed it, or went away); empty
// when the asker cancelled, or when the scheduler did answer, whatever it said. A connection
// broken off is no scheduler saying it knows no such queue: taken for one, a printer's bins
// would be dropped on an answer never had.
QString unansweredWhy(const Patience &patience, ipp_status_t status, const QString &gaveUp)
{
    if (patience.cancelled)
        return QString();
    if (patience.deadline.hasExpired())
        return gaveUp;
    if (status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        return QStringLiteral("the print server %1 closed the connection before it answered").arg(PrintServer::Name());
    return QString();
}

// Where no scheduler could be reached: one named for the process (CUPS_SERVER, client.conf, the
// socket of this computer's own) is set up and not running; the plain default of a computer
// where none ever held a printer is no print server at all, and its printers are none.
bool serverSetUp()
{
    const QString server = QString::fromUtf8(cupsServer());
    if (server != QLatin1String("localhost") || ippPort() != IPP_PORT)
        return true;
    // This computer's scheduler keeps its printers there once it has had one.
    const QString root = qEnvironmentVariable("CUPS_SERVERROOT", QStringLiteral("/etc/cups"));
    return QFileInfo::exists(QDir(root).filePath(QStringLiteral("printers.conf")));
}

// Why no connection could be made to a scheduler that is set up, in the site's words.
QString unreachableWords()
{
    const QString server = QString::fromUtf8(cupsServer());
    if (server.startsWith(QLatin1Char('/')) || server == QLatin1String("localhost"))
        return QStringLiteral("the print server of this computer is not running");
    return QStringLiteral("the print server %1 cannot be reached").arg(PrintServer::Name());
}

QString notAnsweredWords()
{
    return QStringLiteral("the print server %1 did not answer").arg(PrintServer::Name());
}

std::optional<DeviceCapability> inputSlotsOf(http_t *http, const QString &queue, ipp_status_t *status)
{
    // The destination is made here: cupsGetNamedDest asks again on the thread's default
    // connection when the scheduler does not answer, and waits there for minutes.
    const QByteArray name = queue.toUtf8();
    cups_dest_t dest{const_cast<char *>(name.constData()), nullptr, 0, 0, nullptr};
    dest.num_options = cupsAddOption("printer-uri-supported", queueUri(queue).constData(), 0, &dest.options);
    cups_dinfo_t *info = cupsCopyDestInfo(http, &dest);
    *status = cupsLastError();
    if (!info) {
        cupsFreeOptions(dest.num_options, dest.options);
        return std::nullopt;
    }
    DeviceCapability result;
    if (ipp_attribute_t *supported = cupsFindDestSupported(http, &dest, info, "media-source")) {
        const int count = ippGetCount(supported);
        for (int i = 0; i < count; ++i) {
            const char *keyword = ippGetString(supported, i, nullptr);
            if (!keyword)
                continue;
            const char *shown = cupsLocalizeDestValue(http, &dest, info, "media-source", keyword);
            const QString key = QString::fromUtf8(keyword);
            result.keys << key;
            const QString text = shown ? QString::fromUtf8(shown) : QString();
            result.names << (text.isEmpty() || text == key ? readableKeyword(key) : text);
            result.numbers << CupsPrinterBackend::BinNumberOfSlot(key, int(result.numbers.size()));
        }
    }
    cupsFreeDestInfo(info);
    cupsFreeOptions(dest.num_options, dest.options);
    return result;
}

} // namespace

QString PrintServer::Name()
{
    const QString server = QString::fromUtf8(cupsServer());
    if (server.startsWith(QLatin1Char('/')))
        return QStringLiteral("of this computer");
    return server.contains(QLatin1Char(':')) ? server : QStringLiteral("%1:%2").arg(server).arg(ippPort());
}

PrintServer::Queues PrintServer::ReadQueues(const std::atomic_bool &cancelled)
{
    Queues answer;
    Patience patience{cancelled, QDeadlineTimer(AnswerWaitMs)};
    http_t *http = connectTo(patience);
    if (!http) {
        // The site's printers are on a server that is down: not a computer without printers.
        if (serverSetUp())
            answer.failure = unreachableWords();
        return answer;
    }
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    const ipp_status_t status = cupsLastError();
    const QString error = QString::fromUtf8(cupsLastErrorString());
    for (int i = 0; i < count; ++i) {
        const cups_dest_t &dest = dests[i];
        if (dest.instance)
            continue;
        const auto option = [&dest](const char *name) {
            const char *value = cupsGetOption(name, dest.num_options, dest.options);
            return value ? QString::fromUtf8(value) : QString();
        };
        answer.printers.append({option("printer-make-and-model"), QString::fromUtf8(dest.name), option("device-uri")});
        if (dest.is_default)
            answer.defaultName = QString::fromUtf8(dest.name);
    }
    cupsFreeDests(count, dests);
    httpClose(http);
    if (cancelled) {
        answer = Queues();
        answer.cancelled = true;
    } else if (count == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND) {
        answer.failure = unansweredWhy(patience, status, notAnsweredWords());
        if (answer.failure.isEmpty())
            answer.failure = QStringLiteral("the print server %1 refused to list its printers (%2)").arg(Name(), error);
    }
    return answer;
}

std::optional<DeviceCapability> PrintServer::ReadInputSlots(const QString &queue, const std::atomic_bool &cancelled, QString *failure)
{
    Patience patience{cancelled, QDeadlineTimer(AnswerWaitMs)};
    http_t *http = connectTo(patience);
    if (!http) {
        *failure = unreachableWords();
        return std::nullopt;
    }
    ipp_status_t status = IPP_STATUS_OK;
    std::optional<DeviceCapability> inputSlots = inputSlotsOf(http, queue, &status);
    const QString error = QString::fromUtf8(cupsLastErrorString());
    httpClose(http);
    if (cancelled)
        return std::nullopt;
    // Slots read whole, unless the wait was given up while their names were asked for.
    if (inputSlots && !patience.deadline.hasExpired())
        return inputSlots;
    *failure = unansweredWhy(patience, status, notAnsweredWords());
    // Only "no such queue" tells that the queue has no slots to read.
    if (failure->isEmpty() && !cancelled && status > IPP_STATUS_OK_CONFLICTING && status != IPP_STATUS_ERROR_NOT_FOUND)
        *failure = QStringLiteral("the print server %1 refused to say (%2)").arg(Name(), error);
    return std::nullopt;
}

int PrintServer::SendJob(const QString &queue, const QString &file, const QString &title, const Options &options,
                         const std::atomic_bool &cancelled, QString *failure, bool *unanswered)
{
    Patience patience{cancelled, QDeadlineTimer(JobWaitMs)};
    http_t *http = connectTo(patience);
    if (!http) {
        *failure = unreachableWords();
        return 0;
    }
    // The Print-Job request is made here: cupsPrintFile2 would first look the queue up on the
    // thread's default connection, which waits on a silent scheduler without end.
    ipp_t *request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queueUri(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    for (const auto &[name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_JOB);
    cupsFreeOptions(count, cupsOptions);
    const QByteArray resource = "/printers/" + queue.toUtf8();
    ipp_t *response = cupsDoFileRequest(http, request, resource.constData(), file.toLocal8Bit().constData());
    const ipp_status_t status = cupsLastError();
    int job = 0;
    if (response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING)
        if (ipp_attribute_t *id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            job = ippGetInteger(id, 0);
    const bool answered = response != nullptr;
    ippDelete(response);
    const QString error = QString::fromUtf8(cupsLastErrorString());
    httpClose(http);
    if (job > 0 || cancelled)
        return job;
    // A wait given up, or a connection broken off after the request, or some of it, had gone.
    *failure = answered && !patience.deadline.hasExpired()
                   ? QString()
                   : unansweredWhy(patience, status, QStringLiteral("the print server %1 did not answer in time").arg(Name()));
    // Either way it may have had the whole job, and print it yet.
    *unanswered = !failure->isEmpty();
    if (failure->isEmpty())
        *failure = QStringLiteral("the print server %1 refused the print (%2)").arg(Name(), error);
    return 0;
}


PrintServer::Queues PrintServer::AskQueues()
{
    Queues queues;
    const auto ask = [&queues](const std::atomic_bool &cancelled) { queues = ReadQueues(cancelled); };
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        const std::atomic_bool never{false};
        ask(never);
        return queues;
    }
    if (!Ui::RunBeside(QStringLiteral("Printers"), QStringLiteral("Asking the print server %1 for its printers...").arg(Name()), ask,
                       ProgressAfterMs)) {
        queues = Queues();
        queues.cancelled = true;
    }
    return queues;
}

void PrintServer::TellFailure(const Queues &queues, bool everyTime)
{
    // The failure told last, until the scheduler answers again (or another one fails).
    static QString told;
    if (queues.cancelled)
        return;
    const bool again = told == queues.failure;
    told = queues.failure;
    if (queues.failure.isEmpty() || (again && !everyTime) || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    Ui::MessageDlg(QStringLiteral("The printers could not be listed: %1.\n\nNo printer can be chosen or printed on until it answers.").arg(queues.failure),
                   Ui::MsgDlgType::Warning, Ui::mbOK);
}

QString PrintServer::ListedQueue(const Queues &queues, const QString &queue)
{
    if (!queues.failure.isEmpty() || queues.cancelled || queues.printers.isEmpty())
        return QString();
    QString name = queue.isEmpty() ? queues.defaultName : queue;
    if (queue.isEmpty() && name.isEmpty())
        name = queues.printers.first().device;
    const bool listed = std::ranges::any_of(queues.printers, [&name](const PrinterEntry &entry) { return entry.device == name; });
    return listed ? name : QString();
}

std::unique_ptr<QPrinter> PrintServer::JobPrinter(const Queues &queues, const QString &queue, QPrinter::PrinterMode mode)
{
    const QString name = ListedQueue(queues, queue);
    if (name.isEmpty())
        return nullptr;
    return QueuePrinter::Make(name, mode);
}

void PrintServer::WithoutScheduler(const std::function<void()> &work)
{
    const QByteArray server = cupsServer();
    cupsSetServer(NoServer);
    const auto restore = qScopeGuard([&server] { cupsSetServer(server.constData()); });
    work();
}

std::unique_ptr<QPrinter> PrintServer::FilePrinter(QPrinter::PrinterMode mode)
{
    // The thread's questions go to no scheduler while the printer is made: its search for a
    // default queue is refused at once and finds none.
    std::unique_ptr<QPrinter> printer;
    WithoutScheduler([&] { printer = std::make_unique<QPrinter>(mode); });
    printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
}

QString PrintServer::HandOverBeside(const QString &queue, const QString &file, const QString &title, const QPageLayout &layout,
                                   const Options &further)
{
    Options options{{"media", layout.pageSize().key().toUtf8()}, {"sides", "one-sided"}};
    if (layout.orientation() == QPageLayout::Landscape)
        options.append({"landscape", QByteArray()});
    options.append(further);
    int job = 0;
    QString failure;
    bool unanswered = false;
    Ui::RunBeside(QStringLiteral("Printing"), QStringLiteral("Sending the print to the printer \"%1\"...").arg(queue),
                  [&](const std::atomic_bool &cancelled) { job = SendJob(queue, file, title, options, cancelled, &failure, &unanswered); },
                  ProgressAfterMs);
    if (job > 0)
        return QString();
    // A scheduler that stopped may have had the whole print before the wait for its answer was
    // cancelled or given up, and print it when it goes on: printed again, it would come out twice.
    if (failure.isEmpty())
        return QStringLiteral("Printing on \"%1\" was cancelled. The print server may have had it already: look at the printer "
                              "before printing again.")
            .arg(queue);
    if (unanswered)
        return QStringLiteral("Printing on \"%1\" was given up: %2. It may have had it already: look at the printer before "
                              "printing again.")
            .arg(queue, failure);
    return QStringLiteral("The printer \"%1\" could not be reached: %2.").arg(queue, failure);
}

} // namespace Print
