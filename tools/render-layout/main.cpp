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
#include "Platform/Sys/Program/OptionCheck.h"
#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Report/Engine/ReportEngine.h"

namespace {

// The files and the options; the options are returned for the check of the arguments.
QList<QCommandLineOption> describeArguments(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Renders a layout file over JSON datasets into a PDF and names what it skipped."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("layout"), QStringLiteral("The layout file (.fr3)."));
    parser.addPositionalArgument(QStringLiteral("datasets"), QStringLiteral("The datasets, a JSON file."));
    parser.addPositionalArgument(QStringLiteral("pdf"), QStringLiteral("The PDF file to write."));
    const QList<QCommandLineOption> options{
        {QStringLiteral("title"), QStringLiteral("The PDF's title."), QStringLiteral("text")},
        {QStringLiteral("show"), QStringLiteral("Show this object (repeatable)."), QStringLiteral("name")},
        {QStringLiteral("hide"), QStringLiteral("Hide this object (repeatable)."), QStringLiteral("name")},
        {QStringLiteral("preview"), QStringLiteral("Show the preview window after writing the file.")},
    };
    parser.addOptions(options);
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    QCommandLineParser parser;
    const QList<QCommandLineOption> options = describeArguments(parser);
    Sys::AnswerInformationOptions(parser, argc, argv);
    if (Sys::ArgumentsRefused(parser, options, argc, argv, {}, Sys::Positional::Taken))
        return 2;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    parser.process(Sys::NormalizedOptionArguments(app.arguments(), options));
    const QStringList args = parser.positionalArguments();
    const bool preview = parser.isSet(QStringLiteral("preview"));
    if (args.size() != 3) {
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
        info.title = parser.value(QStringLiteral("title"));
        for (const char *shown : {"show", "hide"})
            for (const QString &name : parser.values(QString::fromLatin1(shown)))
                if (Report::Component *object = report.findObject(name))
                    object->visible = qstrcmp(shown, "show") == 0;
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
