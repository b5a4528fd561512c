#include <QComboBox>
#include <QUuid>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Grid/GridChartView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "DailyTotalsOutputs.h"
#include "ScreenFixture.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/WaitFor.h"

namespace {

// Today's totals of a site in pounds whose quantities are in tons (the unit "IT", labelled
// "ton"). Two loads whose quantities lie on a half of the hundredth: 31,590 lb is 15.795 t and
// 63,730 lb is 31.865 t. Each ticket's net_3 is rounded to the hundredth with a half to the
// even neighbour (15.80 and 31.86), and the day's totals add them exactly and round them by
// the same rule: 15.80, 31.86, together 47.66.
class DailyTotalsPoundSite : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        TicketScreenFixture::makeScreen(TicketEngine::SQLite, {}, [&] {
            UseTheImperialUnitTable(*db());
            TWeighOutSettings settings;
            settings.DefaultTicketUnit = QStringLiteral("lb");
            settings.DefaultInvoiceUnit = QStringLiteral("IT");
            settings.Save();
            const std::tuple<int, const char *, int> loads[] = {{1, "SAND", 31590}, {2, "GRAVEL", 63730}};
            for (const auto &[serial, material, net] : loads)
                db()->execSQL("INSERT INTO shipment_ticket (serial_number, ml_uuid, ticket_number, ticket_date, ticket_date_date, parent_serial_number, "
                              "material_code, gross, tare, net, ticket_unit, conversion_factor_1, conversion_factor_2) VALUES (:s, :u, :n, "
                              "DATETIME('now', 'localtime'), DATE('now', 'localtime'), -2, :m, :w, 0, :w, 'lb', 1, 0.0005)",
                              {serial, QUuid::createUuid().toString(), serial + 500, QString::fromLatin1(material), net, net});
        });
        if (screen->ActionViewChart->isChecked())
            screen->ActionViewChart->trigger();
        screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QStringLiteral("Material"));
    }

    // The quantity the Material level shows for a material.
    QString shownQuantity(const QString &material) const
    {
        const Ui::GridTableView *view = screen->cxGridTotalsByDateDBTableView1;
        const Ui::GridColumn *quantity = view->findColumnByFieldName(QStringLiteral("quantity_today"));
        const Ui::GridColumn *code = view->findColumnByFieldName(QStringLiteral("Group Name"));
        for (int row = 0; row < view->visibleRowCount(); ++row)
            if (view->displayText(row, code) == material)
                return view->displayText(row, quantity);
        return QString();
    }
};

TEST_F(DailyTotalsPoundSite, TheQuantitiesAreExactToTheHundredthAndNamedByTheUnitsLabel)
{
    EXPECT_EQ(shownQuantity(QStringLiteral("SAND")), "15.80");
    EXPECT_EQ(shownQuantity(QStringLiteral("GRAVEL")), "31.86");
    const Ui::GridTableView *view = screen->cxGridTotalsByDateDBTableView1;
    EXPECT_EQ(view->findColumnByFieldName(QStringLiteral("quantity_today"))->shownCaption(), "Quantity (ton)");
    EXPECT_EQ(screen->DataModule()->FDMemTableTodaysTotalsByMaterial->fieldByName(QStringLiteral("quantity_today"))->displayLabel(),
              "Quantity (ton)");

    // The chart's legend.
    screen->ActionViewChart->trigger();
    EXPECT_EQ(ChartLegend(screen->cxGridTotalsByDateDBChartView1), (QStringList{"Loads", "Quantity (ton)"}));
}

// The printed level (through the preview, into a PDF read back) and the mailed page carry the
// same caption and figures as the screen.
TEST_F(DailyTotalsPoundSite, ThePrintedAndMailedTotalsNameTonsAndShowTheExactFigures)
{
    const QString printed = PrintedTotals(*screen);
    EXPECT_TRUE(printed.contains(QStringLiteral("Quantity (ton)"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("(IT)"))) << printed.toStdString();
    for (const char *figure : {"15.80", "31.86", "47.66"})
        EXPECT_TRUE(printed.contains(QLatin1String(figure))) << figure << "\n" << printed.toStdString();

    const QString mailed = MailedTotals(*screen);
    EXPECT_TRUE(mailed.contains(QStringLiteral("Quantity (ton)"))) << mailed.toStdString();
    EXPECT_FALSE(mailed.contains(QStringLiteral("(IT)"))) << mailed.toStdString();
}

} // namespace
