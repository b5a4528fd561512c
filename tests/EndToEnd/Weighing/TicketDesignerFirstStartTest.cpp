#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "EndToEnd/Site/SiteDatabase.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// A site's industry and what its ticket designer shows on a database without tickets.
struct Industry {
    const char *name;
    int viewType;
    // The retail module tells that the newest ticket has no data before the designer opens.
    bool toldNoTicketData;
    // A companion table only that industry's ticket screen makes.
    const char *ownCompanion;
    // The shipped layout of the industry that the new printer row names.
    const char *layout;
};

std::string IndustryName(const testing::TestParamInfo<Industry> &info)
{
    return info.param.name;
}

// The office computer of a new site: the program's first start on a new embedded database, and
// at once the Ticket Printers tile's "Open Ticket Designer..." on the shipped printer row, before
// any ticket screen has been opened (the first start has made the ticket tables; what only the
// industry's own screen adds, the designer makes).
class TicketDesignerFirstStart : public testing::TestWithParam<Industry> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots));
        TWeighOutSettings settings;
        settings.WeighOutViewType = GetParam().viewType;
        settings.Save();
    }

    QString shot(const QString &name)
    {
        QTest::qWait(400);
        const QString path = QDir(shots).filePath(QStringLiteral("ticket-designer-first-start-%1-%2.png").arg(GetParam().name, name));
        EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
        return path;
    }

    static bool tableExists(const QString &name)
    {
        return SiteDatabase().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(name)).toInt() == 1;
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-designer-XXXXXX")};
    QString shots;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_P(TicketDesignerFirstStart, TheDesignerOpensOnTheShippedLayoutWithTheTicketTablesMade)
{
    computer = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path());
    ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    // The first start makes the registered ticket tables and the orders, before any screen.
    ASSERT_TRUE(tableExists(QStringLiteral("shipment_ticket"))) << "the first start makes the ticket table";
    ASSERT_TRUE(tableExists(QStringLiteral("vndrel30_contract"))) << "the first start makes the order tables";

    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemEditorTicketPrinter"), main), 30000)) << screen.why().toStdString();
    const QString layout = QString::fromLatin1(GetParam().layout);
    ASSERT_TRUE(screen.clickCell(QStringLiteral("cxGridFrameQGrid"), main, QStringLiteral("Ticket Format"), layout))
        << screen.why().toStdString();
    // The page's tab, not the column header of the same name.
    ASSERT_TRUE(screen.clickPicked(Look::showing(QStringLiteral("Ticket Format"), main),
                                   [](const QList<ShownThing> &shown) -> std::optional<ShownThing> {
                                       for (const ShownThing &thing : shown)
                                           if (thing.kind == QLatin1String("tab"))
                                               return thing;
                                       return std::nullopt;
                                   }))
        << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonReportDesigner"), main))) << screen.why().toStdString();

    const QString designer = QStringLiteral("^Report Designer - %1$").arg(QRegularExpression::escape(layout));
    if (GetParam().toldNoTicketData) {
        const std::optional<QString> told = screen.answerBox(QStringLiteral("^Error$"), QStringLiteral("OK"), 30000);
        ASSERT_TRUE(told) << screen.why().toStdString();
        EXPECT_TRUE(told->startsWith(QStringLiteral("The Ticket data are not available."))) << told->toStdString();
        EXPECT_TRUE(told->contains(QStringLiteral("FDQueryTicket is empty."))) << told->toStdString();
    }
    ASSERT_TRUE(screen.waitForWindow(designer, 30000)) << screen.why().toStdString();
    EXPECT_FALSE(screen.isShown(QStringLiteral("^Error$"))) << screen.boxText(QStringLiteral("^Error$")).toStdString();
    shot(QStringLiteral("designer"));

    for (const QString &table : {QStringLiteral("shipment_ticket"), QStringLiteral("shipment_ticket_item"),
                                 QStringLiteral("shipment_ticket_image_driver_signature"), QStringLiteral("vndrel30_contract")})
        EXPECT_TRUE(tableExists(table)) << table.toStdString();
    if (GetParam().ownCompanion) {
        EXPECT_TRUE(tableExists(QString::fromLatin1(GetParam().ownCompanion))) << GetParam().ownCompanion;
    }

    // A close asked while a read beside the window shows its progress is refused by the
    // window system (the progress holds the program's windows): the designer is closed once its
    // reads are done, as a user would see them done.
    EXPECT_TRUE(screen.waitUntilGone(QStringLiteral("^Reading"), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.keyIn(designer, QStringLiteral("alt+F4"))) << screen.why().toStdString();
    if (!screen.waitUntilGone(designer, 15000)) {
        // Whether the designer takes a close at all: the failure says if a second one did.
        const QString shown = screen.shownWindows() + QStringLiteral("; ") + screen.focusState(designer);
        const bool second = screen.keyIn(designer, QStringLiteral("alt+F4")) && screen.waitUntilGone(designer, 15000);
        ADD_FAILURE() << "alt+F4 did not close the designer; " << shown.toStdString() << "; a second alt+F4 "
                      << (second ? "closed it" : "did not close it either");
    }
    EXPECT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonReportDesigner"), main), 10000)) << screen.why().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Industries, TicketDesignerFirstStart,
                         testing::Values(Industry{"Standard", 1, false, nullptr, "default_ticket-2025.fr3"},
                                         Industry{"Retail", 5, true, "shipment_ticket_item_attachment", "default_ticket_retail-2021.fr3"},
                                         Industry{"Agricultural", 2, false, nullptr, "default_ticket_agri-2026.fr3"}),
                         IndustryName);

} // namespace
