// A retail yard whose counter computer is started with "--tile print-tickets", as its shortcut
// starts it, after the operator customised the sale screen: the switch opens the retail screen as
// the tile does (its ticket table and lists loaded, no error), the customised fields are there,
// a sale can be weighed in and completed, and the screen's saved layout is the one the operator
// saved.
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include "RetailYard.h"

namespace {

class RetailTileSwitch : public RetailYard {
protected:
    void enterTheYardsMasterData() override
    {
        siteExec(QStringLiteral("INSERT INTO vndrel30_material (material_code, description, ticket_unit, invoice_unit, unit_price) VALUES "
                                "('TOPSOIL', 'Screened topsoil', 'lb', 'IT', 32.50)"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, description) VALUES ('T200', 'Harbour pickup')"));
    }

    // The retail screen's saved layout below the data folder's layouts.
    QString retailLayoutFile() const
    {
        QDirIterator it(dataFolder, {QStringLiteral("*Retail*_layout.ini")}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_P(RetailTileSwitch, OpensTheCustomisedRetailScreenAndLeavesItsSavedLayout)
{
    ASSERT_NO_FATAL_FAILURE(openTheYard());
    ASSERT_NO_FATAL_FAILURE(customiseTheCounter());
    ASSERT_NO_FATAL_FAILURE(backHome());
    computer->stop();
    const QString layout = retailLayoutFile();
    ASSERT_FALSE(layout.isEmpty()) << "the customised layout was not saved below " << dataFolder.toStdString();
    const QByteArray customised = contentOf(layout);
    ASSERT_GT(customised.size(), 1000) << customised.toStdString();

    computer->setArguments({QStringLiteral("--tile"), QStringLiteral("print-tickets")});
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("cxButton4"), mainWindow()), 90000)) << fails();
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("cxDBTextEditPaymentReference"), mainWindow()), 15000))
        << "the customised field is not on the screen; " << fails();
    ASSERT_NO_FATAL_FAILURE(putTheCameraWindowAside(QPoint(640, 500)));
    shot(QStringLiteral("switch-opened"));
    EXPECT_FALSE(screen().isShown(QStringLiteral("^Error"))) << screen().boxText(QStringLiteral("^Error")).toStdString();
    EXPECT_EQ(contentOf(layout), customised) << "the saved layout was written over";
    ASSERT_TRUE(scaleShows(14000)) << screen().shownWindows().toStdString();

    // The screen weighs as through the tile: the sale is stored in the site's ticket table.
    int sale = 0;
    ASSERT_NO_FATAL_FAILURE(weighInTheEmptyTruck(sale));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("cxDBLookupComboBoxTruckID"), QStringLiteral("T200")));
    ASSERT_NO_FATAL_FAILURE(loadTheFirstLine(sale, QStringLiteral("TOPSOIL"), 20000));
    // 20000 lb less the truck's 14000 is 3 tons at 32.50.
    EXPECT_EQ(siteValue(QStringLiteral("SELECT item_net FROM %1 AND material_code = 'TOPSOIL'").arg(saleLines(sale))).toDouble(), 3.0);
    shot(QStringLiteral("switch-weighed"));
    EXPECT_FALSE(screen().isShown(QStringLiteral("^Error"))) << screen().boxText(QStringLiteral("^Error")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailTileSwitch, testing::Values(RetailEngine::SQLite, RetailEngine::PostgreSQL), RetailEngineName);

} // namespace
