#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "CupsScheduler.h"
#include "Devices/ToolProcess.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/ProbedScreen.h"
#include "EndToEnd/Site/SiteDatabase.h"
#include "Database/PrivatePostgres.h"
#include "support/Data/ScratchDatabase.h"

// The database a kiosk road's site runs on: the embedded file, or a database of the test's
// PostgreSQL or MariaDB server.
enum class KioskEngine { SQLite, PostgreSQL, MariaDB };
std::string KioskEngineName(const testing::TestParamInfo<KioskEngine> &info);

// The title of the window the unattended terminal opens in of its own.
extern const QString Kiosk;

// What the roads of a site's unattended terminal share: a private home with the site's database
// on the road's engine, the traffic light's I/O module simulator, an indicator on a
// pseudo-terminal, a card reader, a print queue of a scheduler of the test's own and the built
// program on its own X server, with the helpers that reach the site's database and the kiosk's
// window. Each road sets up its own yard in setUpTheYard, after the home and the database.
class KioskRoad : public testing::TestWithParam<KioskEngine> {
protected:
    // road: the name the road's folders and screenshots carry; queue: its print queue's name.
    KioskRoad(const QString &road, const QString &queue);

    void SetUp() final;
    void TearDown() override;
    virtual void setUpTheYard() = 0;

    // The traffic light's I/O module, its address written to the weigh-out settings.
    void startTheLightModule();
    // A card reader "Gate" on a pseudo-terminal that sends each card it is given once. The
    // reader's port is a name that stays when the reader is unplugged and plugged in again.
    void startTheCardReader();
    // The reader's cable pulled (its line hangs up) and put back.
    void unplugTheCardReader();
    bool plugInTheCardReader();
    // The scheduler with the road's queue.
    void startThePrintQueue();
    // The program as a computer of that name, walked through its first start: in the locale
    // the road gives (the test's own unless set), choosing the road's measurement system where
    // the wizard offers the choice; what it told is kept.
    void startTheProgram(const QString &computerName, const QStringList &arguments = {});
    QString computerLocale;
    SiteSystem siteSystem = SiteSystem::Imperial;
    FirstStartSeen firstStart;
    // The program reads this computer's printer rows as it starts.
    void restartTheProgram();
    // The office opens the order editor once before the site's orders are entered: its tables
    // are made as it opens.
    void openTheOrderEditorOnce();

    // Statements on the site's database, as another computer would run them.
    void siteExec(const QString &sql);
    void siteExec(const QStringList &statements);
    // The site's one customer with its order: C01 / O-17, material DIESEL, zone Z1 (the order
    // tables are there once the order editor has opened).
    static QStringList customerC01WithOrderO17();
    QVariant siteScalar(const QString &sql);
    SiteDatabase &site();

    // A screenshot "<road>-<engine>-<name>.png": the engines' runs of a road may run at once.
    QString shot(const QString &name);
    // The kiosk's own window shows a page with that title.
    bool pageShown(const QString &title, int timeoutMs = 15000);
    // The main window, in which some sites' kiosks open.
    bool showing(const QString &text, int timeoutMs = 20000);
    bool click(const Look &look);
    Look named(const QString &name) const;
    // The lamp lines the light module printed within the time.
    QStringList outputsWithin(int milliseconds);

    // From the kiosk's tile to the Print page of a one-pass ticket: the scale at zero (the
    // frame played), the truck drives on, and the driver taps its type (Tandem), the truck and
    // Weigh Out.
    void toOnePassPrint(const QString &zeroFrame, const QString &truck);
    // From the kiosk's first page to the Print page of the truck's one-pass ticket (or of its
    // weigh-out), the truck of that vehicle type. The kiosk passes over a page of one choice
    // (a site of one vehicle type, a type of one truck): a road's yard has two of each.
    void chooseWeighOut(const QString &truck, const QString &vehicleType = QStringLiteral("Tandem"));
    // The same to the page the operation leads to ("Weigh In": "Tap the Finish button to print a ticket").
    void chooseOperation(const QString &truck, const QString &vehicleType, const QString &operation, const QString &nextPage);
    // What the terminal's weight display shows, in its own window or the one named (the main
    // window, in which some sites' kiosks open).
    QString display(const QString &window = Kiosk);
    // Waits for the display to show the weight; displaySeen then tells each text it showed
    // meanwhile and when (from the start of the wait), for the failure's message.
    bool displayShows(const QString &weight, int timeoutMs = 15000, const QString &window = Kiosk);
    QString displaySeen;
    // The card reader opened for the truck on the scale ("Ready" beside its picture): it opens at
    // the vehicle timer's tick, which comes late on a loaded machine, and a card held to it before
    // is dropped.
    bool cardReaderReady(const QString &window = Kiosk);
    // The driver taps Print.
    void print();
    // The kiosk tells the driver these words, in its own window or the one named.
    bool told(const QString &words, int timeoutMs = 15000, const QString &window = Kiosk);
    // The texts of a desktop alert shown now (which stands over the station's buttons), or none.
    QString alertShown();
    // Waits for the condition, noting in `alerted` the first desktop alert, or Error, Warning or
    // Confirm box, that stood over the station meanwhile.
    bool withoutAnAlert(const std::function<bool()> &condition, int timeoutMs);
    QString alerted;
    // Ctrl+Alt+L shows (or hides) the process log of the station in that window.
    bool showTheProcessLog(const QString &window = Kiosk);
    // The process log shown holds a row with that text; logRows keeps what it last held.
    bool processLogShows(const QString &text, const QString &window = Kiosk);
    QStringList logRows;
    // The operator's "Connected to" notice, shown as the program connected, is kept off the
    // station once it is up: never over it, and in the process log where it was still up.
    void theConnectNoticeIsLoggedNotShown(const QString &window = Kiosk);

    // The table of visits each station walks where it has the step (one road per station, on
    // each engine). A reading that a station's Print page must refuse, what its display shows
    // for it and the words the station tells instead.
    struct RefusedReading {
        const char *name;
        QString frame;
        QString shown;
        QString told;
    };
    // The readings at or below zero: 0 lb and -1,500 lb (the scale set to read below zero).
    static QList<RefusedReading> readingsAtOrBelowZero();
    // On a Print page, each reading is played, the driver taps Finish when the display shows it,
    // the station tells why, and what is stored stays: one ticket matching `stillOne` (unless
    // empty), `stored` in all.
    // `refusedPage` checks what else the page shows meanwhile.
    void eachReadingIsRefused(const QList<RefusedReading> &readings, const QString &window, const QString &stillOne, int stored,
                              const std::function<void()> &refusedPage = {});
    // A card swiped while the station waits for zero (its `zeroPage` words), then the scale at
    // zero and the next truck on it (`nextPounds`), its reader open: the station stays at its
    // first page (`firstPage` words), the process log says the card was dropped and never found,
    // and nothing more is stored than `stored`.
    void aCardWhileWaitingForZeroIsDropped(const QByteArray &card, const QString &zeroPage, const QString &firstPage, const QString &window,
                                           int nextPounds, int stored);
    int storedTickets(const QString &where = QStringLiteral("1 = 1"));
    // The station's own window closed as the window manager closes it, mid-visit (the staff say
    // Yes to cancelling the driver's operation): the light goes off, as ending the program
    // leaves it, and nothing lights a lamp after.
    void closeTheWindowAndTheLightGoesOff();
    // The running road's name holds the words (a road's name says what its yard needs).
    static bool roadNamed(const char *words);

    // A road on a server of its own: the server stops and the driver taps Print (the wizard's
    // Finish in `window`) while it is offered; the station tells each of `toldDuring`; ten seconds
    // after the stop the server is back and the station tells each of `toldAfter`, the
    // lost-connection words gone. No alert stands over the station's buttons all that time.
    void throughATenSecondOutage(const QString &window, const QStringList &toldDuring, const QStringList &toldAfter);
    // The same at a station that keeps nothing of a visit the outage broke: it says the ticket was
    // not stored and the connection lost, then, back, to weigh again, and shows its Zero page
    // (zeroPage, a text of it); no alert stood over its buttons.
    void throughAnOutageToTheZeroPage(const QString &zeroPage, const QString &window);

    const QString road;
    const QString Queue;
    QTemporaryDir home;
    QString shots;
    // A road that stops its PostgreSQL server in the middle sets this in its constructor: its
    // site's database is then on a server of its own (`server`), not the test run's.
    bool onAServerOfItsOwn = false;
    // Outlives the database and the program.
    PrivatePostgres server;
    std::unique_ptr<ScratchDatabase> database;
    std::unique_ptr<Tool> module;
    std::unique_ptr<Tool> reader;
    std::unique_ptr<CupsScheduler> cups;
    std::unique_ptr<SiteDatabase> siteDatabase;
    IndicatorProcess indicator;
    std::unique_ptr<OfficeComputer> computer;
};

// A station's road on a PostgreSQL server of the road's own, which the road may stop.
template <class Road>
class OnAServerOfItsOwn : public Road {
protected:
    OnAServerOfItsOwn() { this->onAServerOfItsOwn = true; }
};
