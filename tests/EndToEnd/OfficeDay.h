#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "CupsScheduler.h"
#include "IndicatorProcess.h"
#include "OfficeComputer.h"
#include "OfficeMasterData.h"
#include "support/ScratchDatabase.h"

enum class SiteEngine { SQLite, PostgreSQL };
std::string EngineName(SiteEngine engine);

// The office road's site: the scale house computer (the test's private home, with its indicator
// on a pseudo-terminal and a ticket printer queue of a CUPS scheduler that prints into a file),
// the site's database (the embedded SQLite file or a new database on the PostgreSQL test
// server) and, on PostgreSQL, a second office computer on the same database. Each step of the
// road is a member; the test walks them in order.
class OfficeDay : public testing::TestWithParam<SiteEngine> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The steps of the road.
    void startTheOfficeComputer();
    void importTheMasterData();
    void weighTheDaysLoads();

    // Weighing.
    bool scaleShows(int pounds);
    void chooseTheTruck(const QString &truck);
    void weighInAndOut(const OfficeMasterData::Load &load);
    void weighInOnePass(const OfficeMasterData::Load &load);
    int completedTickets();

    // Holds the road for a look at its screens when VENDREL_ROAD_PAUSE names the step (for the
    // developer who runs the road by hand; never in the suite).
    void pauseForALook(const QString &step);

    // The computer's main window, whatever screen it shows ("Vendrel", "Vendrel - Taxes" ...).
    static QString mainWindow() { return QStringLiteral("^Vendrel( - .*)?$"); }
    // Opens a start-screen tile (the main window shows its home screen first).
    void openTile(OfficeComputer &computer, const QString &tileName);
    void backHome(OfficeComputer &computer);
    // Imports one file through the open editor's "Import Table..."; the result box's text.
    QString importThroughTheEditor(OfficeComputer &computer, const QString &file);

    // A value read from the site's database, and a row count.
    QVariant siteValue(const QString &sql);
    int siteCount(const QString &fromWhere) { return siteValue(QStringLiteral("SELECT COUNT(*) FROM ") + fromWhere).toInt(); }
    QSqlDatabase siteDatabase();

    QString shot(OfficeComputer &computer, const QString &name);
    std::string fails(OfficeComputer &computer) { return computer.screen().why().toStdString(); }

    bool postgres() const { return GetParam() == SiteEngine::PostgreSQL; }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-office-XXXXXX")};
    QString dataFolder;
    QString shots;
    OfficeMasterData::Files files;
    std::unique_ptr<ScratchDatabase> scratch;
    CupsScheduler cups;
    IndicatorProcess indicator;
    std::unique_ptr<OfficeComputer> office;
    std::unique_ptr<OfficeComputer> secondOffice;

private:
    void usePostgres();
};
