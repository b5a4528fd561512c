#pragma once

// What the daily totals panel gives out, read back as the site reads it: the chart's legend,
// the printed level (through the preview, into a PDF) and the mailed page.
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QFile>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Mail/ComposeAnswer.h"
#include "Mail/SmtpSinkMail.h"
#include "Platform/Ui/Grid/GridChartView.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "support/Operator/PreviewToPdf.h"
#include "support/WaitFor.h"

inline QStringList ChartLegend(Ui::GridChartView *chart)
{
    chart->refresh();
    QStringList legend;
    auto *chartView = chart->findChild<QChartView *>();
    for (QAbstractSeries *series : chartView ? chartView->chart()->series() : QList<QAbstractSeries *>())
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(series))
            for (QBarSet *set : bars->barSets())
                legend << set->label();
    return legend;
}

// The first page's text of the shown level's print.
inline QString PrintedTotals(TFrameTicket &screen)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("totals.pdf"));
    PrintThePreviewTo(path, [&] { screen.ActionPrintTodaysTotals->trigger(); });
    QPdfDocument pdf;
    EXPECT_EQ(pdf.load(path), QPdfDocument::Error::None);
    return pdf.getAllText(0).text();
}

// The HTML part of the mail the shown level sends, through a local SMTP sink.
inline QString MailedTotals(TFrameTicket &screen)
{
    const SmtpSink sink;
    SendMailToSink(sink);
    ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText(QStringLiteral("office@acme.example")); });
    screen.PopupMenuItemEmailGridClick();
    const bool sent = WaitFor([&] { return sink.messages().size() == 1; }, 5000);
    QFile::remove(TDMEmailSettings::SettingsFileName());
    EXPECT_TRUE(sent) << "no mail came";
    return sent ? SmtpSink::partBody(sink.messages().front(), "text/html") : QString();
}
