// Renders a layout file over datasets from a JSON file into a PDF and names what it skipped:
//   vendrel-render-layout LAYOUT.fr3 DATASETS.json OUT.pdf [--title TEXT] [--show NAME]... [--hide NAME]... [--preview]
// Each skipped object or property is one line "skipped: ..." on standard output, each object the
// pages do not show as the layout asks (a barcode value its code refuses) one line "not drawn: ...",
// then "pages: N". --preview shows the preview window after writing the file. Exit status 0 when the PDF was written, 1 otherwise (the reason on standard error).
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

#include "JsonDatasets.h"
#include "Platform/Sys/Program/InformationOptions.h"
#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Report/Engine/ReportEngine.h"

namespace {

// For --help only: the arguments are read below, in their order.
void describeArguments(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Renders a layout file over JSON datasets into a PDF and names what it skipped."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("layout"), QStringLiteral("The layout file (.fr3)."));
    parser.addPositionalArgument(QStringLiteral("datasets"), QStringLiteral("The datasets, a JSON file."));
    parser.addPositionalArgument(QStringLiteral("pdf"), QStringLiteral("The PDF file to write."));
    parser.addOptions({
        {QStringLiteral("title"), QStringLiteral("The PDF's title."), QStringLiteral("text")},
        {QStringLiteral("show"), QStringLiteral("Show this object (repeatable)."), QStringLiteral("name")},
        {QStringLiteral("hide"), QStringLiteral("Hide this object (repeatable)."), QStringLiteral("name")},
        {QStringLiteral("preview"), QStringLiteral("Show the preview window after writing the file.")},
    });
}

} // namespace

int main(int argc, char *argv[])
{
    {
        QCommandLineParser parser;
        describeArguments(parser);
        Sys::AnswerInformationOptions(parser, argc, argv);
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    QStringList args = app.arguments().mid(1);
    const bool preview = args.removeAll(QStringLiteral("--preview")) > 0;
    if (args.size() < 3) {
        err << "usage: vendrel-render-layout LAYOUT.fr3 DATASETS.json OUT.pdf [--title TEXT] [--show NAME] [--hide NAME]\n";
        return 2;
    }
    try {
        QFile json(args[1]);
        if (!json.open(QIODevice::ReadOnly)) {
            err << "cannot read " << args[1] << ": " << json.errorString() << "\n";
            return 1;
        }
        JsonDatasets datasets;
        QString error;
        if (!datasets.load(json.readAll(), &error)) {
            err << args[1] << ": " << error << "\n";
            return 1;
        }
        Report::ReportEngine report;
        if (!report.loadFromFile(args[0])) {
            err << "no layout file " << args[0] << "\n";
            return 1;
        }
        for (Report::ReportDataset *dataset : datasets.datasets())
            report.addDataset(dataset);
        Report::PdfInfo info;
        for (int i = 3; i + 1 < args.size(); i += 2) {
            if (args[i] == QLatin1String("--title"))
                info.title = args[i + 1];
            else if (Report::Component *object = report.findObject(args[i + 1]))
                object->visible = args[i] == QLatin1String("--show");
        }
        report.prepareReport();
        for (const QString &warning : report.warnings())
            out << (report.drawingProblems().contains(warning) ? "not drawn: " : "skipped: ") << warning << "\n";
        out << "pages: " << report.preparedPages().size() << "\n";
        out.flush();
        if (!report.exportToPdf(args[2], info, &error)) {
            err << args[2] << ": " << error << "\n";
            return 1;
        }
        if (preview)
            report.showPreparedReport();
    } catch (const VdError &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
