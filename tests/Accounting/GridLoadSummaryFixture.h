#pragma once

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "Accounting/Screens/FrameGridLoadSummary.h"
#include "ImportExportAnswerer.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Controls/DateNavigator.h"
#include "Shell/TileScreens.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "Tickets/Filter/TicketFilterFixture.h"
#include "support/WaitFor.h"

// A database (SQLite or the loopback PostgreSQL) whose shipment_ticket holds six tickets on two
// days, and a reports folder of its own that the screen reads.
class GridLoadSummaryFixture : public TicketFilterFixture {
protected:
    static constexpr const char *countSql = "SELECT COUNT(*) AS loads FROM &table_name t1 &where_clause";

    void SetUp() override
    {
        TicketFilterFixture::SetUp();
        if (IsSkipped())
            return;
        connectWithTables({"shipment_ticket"});
        const QList<QPair<QDate, QString>> tickets = {{day1, "SAND"}, {day1, "SAND"}, {day1, "GRAVEL"},
                                                      {day2, "SAND"}, {day2, "GRAVEL"}, {day2, "GRAVEL"}};
        int net = 1000;
        for (const auto &[day, material] : tickets) {
            db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, material_code, net) "
                          "VALUES (:u, :d, :dd, -2, :m, :n)",
                          {QUuid::createUuid().toString(), QDateTime(day, QTime(9, 0)), day, material, net});
            net += 1000;
        }
        reportsFolder = reports.path();
        module->SetReportsFolderName(reportsFolder);
    }

    void TearDown() override
    {
        screen.reset();
        TileScreens::Unregister(QStringLiteral("TFrameGridLoadSummary"));
        TicketFilterFixture::TearDown();
    }

    QString write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = QDir(reportsFolder).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // As the Reports tile opens it: the registered screen, made with the main window as owner.
    TFrameGridLoadSummary *open()
    {
        RegisterGridLoadSummaryScreen();
        const TTileScreen *tile = TileScreens::Find(QStringLiteral("TFrameGridLoadSummary"));
        EXPECT_TRUE(tile && !tile->createDataModule);
        TTileScreenContext context;
        context.mainWindow = &mainWindow;
        screen.reset(qobject_cast<TFrameGridLoadSummary *>(tile->create(context)));
        EXPECT_EQ(screen->parentWidget(), &mainWindow);
        screen->resize(1200, 700);
        return screen.get();
    }

    // The captions of the tree in tree order, each indented by its depth.
    QStringList tree() const
    {
        QStringList captions;
        for (QTreeWidgetItemIterator it(screen->cxTreeView1); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
                ++depth;
            captions << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0);
        }
        return captions;
    }
    QTreeWidgetItem *node(const QString &caption) const
    {
        for (QTreeWidgetItemIterator it(screen->cxTreeView1); *it; ++it)
            if ((*it)->text(0) == caption)
                return *it;
        return nullptr;
    }
    void choose(const QString &caption)
    {
        QTreeWidgetItem *item = node(caption);
        ASSERT_TRUE(item) << caption.toStdString();
        screen->cxTreeView1->setCurrentItem(item);
    }
    // Types into the SQL editor as a user does (the editor's modified flag follows).
    void type(const QString &text)
    {
        screen->cxMemoSQL->selectAll();
        screen->cxMemoSQL->insertPlainText(text);
    }
    QString processed() const { return screen->cxMemoSQLText->toPlainText(); }
    int rows() const { return screen->ReportQuery->isActive() ? screen->ReportQuery->recordCount() : -1; }
    void selectDay(const QDate &day) { screen->FrameTicketDateFilter->SelectDays(day, 1); }

    const QDate day1{2025, 3, 4};
    const QDate day2{2025, 3, 5};
    QTemporaryDir reports;
    QString reportsFolder;
    ImportExportAnswerer files;
    QWidget mainWindow;
    std::unique_ptr<TFrameGridLoadSummary> screen;
};
