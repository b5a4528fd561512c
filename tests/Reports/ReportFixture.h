/*
 * Gives report tests an engine, datasets read from JSON and a temporary folder for output. A test
 * loads a layout, binds data or adds its own dataset, and then reads the prepared pages or the PDF
 * from renderPdf().
 */
#pragma once

#include <QFile>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "JsonDatasets.h"
#include "Platform/Report/Engine/ReportEngine.h"

inline QString FixturePath(const QString &name)
{
    return QStringLiteral(VENDREL_TEST_SOURCE_DIR "/Reports/fixtures/") + name;
}

inline QString ShippedLayout(const QString &name)
{
    return QStringLiteral(VENDREL_SOURCE_DATA_DIR "/Report/") + name;
}

// A report over the datasets of a JSON fixture, with a scratch folder for its output.
class ReportFixture : public ::testing::Test {
protected:
    // A failed assertion here ends bind() but not the test that called it.
    void bind(const QString &jsonFixture)
    {
        QFile file(FixturePath(jsonFixture));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        ASSERT_TRUE(datasets.load(file.readAll(), &error)) << error.toStdString();
        for (Report::ReportDataset *dataset : datasets.datasets())
            report.addDataset(dataset);
    }

    void loadLayoutText(const QByteArray &xml)
    {
        report.loadFromData(xml);
    }

    // Prepares, writes the PDF and reads it back.
    std::unique_ptr<QPdfDocument> renderPdf(const Report::PdfInfo &info = {})
    {
        report.prepareReport();
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        QString error;
        EXPECT_TRUE(report.exportToPdf(path, info, &error)) << error.toStdString();
        auto doc = std::make_unique<QPdfDocument>();
        // Only records a failure, since a function returning a value cannot use ASSERT_EQ; the
        // document is returned either way.
        EXPECT_EQ(doc->load(path), QPdfDocument::Error::None);
        return doc;
    }

    static QString pageText(QPdfDocument &doc, int page) { return doc.getAllText(page).text(); }

    QTemporaryDir dir;
    // Declared before the report and so destroyed after it.
    JsonDatasets datasets;
    Report::ReportEngine report;
};
