/*
 * Checks how the weigh-out options travel between a settings record and the rows of the
 * app_settings table. Constructing a record fills missing keys with defaults and reads the stored
 * texts, Save writes only what that record changed, and Load reads again. Several records can be
 * alive on one store at once, so the later tests look at what each one writes and, by counting
 * writes, at what it leaves alone. The fixture begins every test with no store file and a German
 * locale, which the expected kg and MT rest on.
 */
#include <optional>

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include "Settings/Store/AppSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "WeighOutFixture.h"

namespace {

const QString group = QStringLiteral("WeighOut");

class WeighOutSettingsTest : public WeighOutFixture {};

TEST_F(WeighOutSettingsTest, FirstRecordFillsTheGroupWithEveryKeyDefaultAndType)
{
    {
        // Construction alone has to fill the store; Save is not called in this test.
        TWeighOutSettings settings;
        EXPECT_EQ(rowsOf(group), 64) << "every key, the one that is never read too";
    }
    EXPECT_EQ(TWeighOutSettings::KeyCount(), 64);
    EXPECT_EQ(rowsOf(group), 64);

    // The value is compared as the stored text, so the spelling matters: a switch kept as text
    // reads \"False\" or \"True\", while one of data type 5 reads \"0\" or \"1\".
    struct Case {
        const char *key;
        const char *value;
        int dataType;
    };
    const Case cases[] = {
        {"TareEditingEnabled", "False", 3},  {"AllowConversion", "True", 3},     {"DefaultTicketUnit", "kg", 3},
        {"MinimumChargeMaterial", "0.00", 3}, {"DisplayManualWeight", "1", 3},   {"DefaultTicketTable", "shipment_ticket", 3},
        {"ShowPrintDialog", "0", 5},         {"DefaultCompanyID", "1", 3},       {"ZeroRange", "100", 3},
        {"OperationTimeout", "2", 3},        {"IODeviceIPAddress", "", 3},       {"IODeviceSearchAddresses", "", 3},       {"GridViewMode", "5", 3},
        {"CarouselInterpolationMode", "0", 3}, {"CarouselRecordCount", "15", 3}, {"WeighOutViewType", "1", 3},
        {"DefaultInvoiceUnit", "MT", 3},     {"PromptForScaleWeight", "1", 5},   {"RecordWeightWhenUnitTypeQuantity", "1", 5},
        {"RetailTotalRoundToRange", "-2", 3}, {"ProcessNewCard", "0", 5},        {"GoogleSheetSyncInterval", "1", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(stored(c.key), QString::fromLatin1(c.value));
        EXPECT_EQ(scalar(QStringLiteral("SELECT data_type FROM app_settings WHERE \"group\" = 'WeighOut' AND id = '%1'")
                             .arg(QLatin1String(c.key))),
                  c.dataType);
    }
    // The table above names four keys of type 5; the total also catches a wrong type among the
    // keys it leaves out.
    EXPECT_EQ(scalar("SELECT count(*) FROM app_settings WHERE \"group\" = 'WeighOut' AND data_type = 5"), 12);
}

TEST_F(WeighOutSettingsTest, ImperialSystemGivesPoundsUntilUnitsAreStored)
{
    // Set before the first record, because the unit defaults are picked from the locale when the
    // group is filled.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        TWeighOutSettings settings;
        EXPECT_EQ(settings.DefaultTicketUnit, "lb");
        EXPECT_EQ(settings.DefaultInvoiceUnit, "IT");
        settings.DefaultTicketUnit = "t";
        settings.Save();
    }
    // Back on a metric locale the stored units win: the invoice unit stays IT although nobody set
    // it by hand, as the first record had already stored it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TWeighOutSettings settings;
    EXPECT_EQ(settings.DefaultTicketUnit, "t");
    EXPECT_EQ(settings.DefaultInvoiceUnit, "IT");
}

TEST_F(WeighOutSettingsTest, StoredTextsReadAsTheirTypes)
{
    // The rows go in before any weigh-out record exists, so the record finds these texts in place
    // of its defaults.
    makeStore();
    // Case does not matter for true, but another word such as \"yes\" reads as false. A number
    // other than zero, here 2, reads as true, and text that is no number gives 0, not the default
    // of 100.
    store("AllowInOut", "TRUE");
    store("AllowTrailer1", "true");
    store("AllowTrailer2", "yes");
    store("SizeToField", "2");
    store("ZeroRange", "abc");
    store("CarouselInterpolationMode", "3");
    {
        TWeighOutSettings settings;
        EXPECT_TRUE(settings.GetAllowInOut());
        EXPECT_TRUE(settings.GetAllowTrailer1());
        EXPECT_FALSE(settings.GetAllowTrailer2());
        EXPECT_TRUE(settings.SizeToField);
        EXPECT_EQ(settings.ZeroRange, 0);
        EXPECT_EQ(settings.CarouselInterpolationMode, 0) << "that key is never read";
        settings.SetAllowTrailer2(true);
        settings.SetAllowSplitWeigh(true);
        settings.Save();
    }
    EXPECT_EQ(stored("AllowTrailer2"), "True");
    EXPECT_EQ(stored("AllowSplitWeigh"), "True");
    // Save writes a true value as \"True\", so the surviving capitals prove that this row was not
    // touched.
    EXPECT_EQ(stored("AllowInOut"), "TRUE") << "an unchanged key is not rewritten";
    EXPECT_EQ(stored("CarouselInterpolationMode"), "3") << "the key never read is not written over";
}

TEST_F(WeighOutSettingsTest, LongLivedRecordKeepsWhatAnotherInstanceSaved)
{
    // Must be constructed before the page record saves, so that it holds the old view type while
    // the store moves on to 5.
    TWeighOutSettings mainWindow;
    {
        TWeighOutSettings page;
        page.WeighOutViewType = 5;
        page.SetAllowTrailer1(true);
        page.Save();
    }
    EXPECT_EQ(stored("WeighOutViewType"), "5");
    mainWindow.ZeroRange = 40;
    // Writing every field here would put the old view type back over the 5; only ZeroRange may go
    // out.
    mainWindow.Save();
    EXPECT_EQ(stored("ZeroRange"), "40");
    EXPECT_EQ(stored("WeighOutViewType"), "5") << "a key the long-lived record did not change stays as the other saved it";
    EXPECT_EQ(stored("AllowTrailer1"), "True");

    // Until Load runs, the long-lived record does not see the other's values. Its own 40 survives
    // because it was saved first.
    mainWindow.Load();
    EXPECT_EQ(mainWindow.WeighOutViewType, 5);
    EXPECT_TRUE(mainWindow.GetAllowTrailer1());
    EXPECT_EQ(mainWindow.ZeroRange, 40);
}

// Two computers on one settings file: the office changes the invoice unit while the scale house
// reads options. However the scale house's code reads (a named instance, a temporary whose text
// it takes over, an instance that lives on), none of it writes, so the office's change stands.
TEST_F(WeighOutSettingsTest, ReadingOnOneComputerNeverUndoesAnothersChange)
{
    { TWeighOutSettings first; }
    ASSERT_EQ(stored("DefaultInvoiceUnit"), "MT");
    // Counting starts after the first record has filled the group, as those inserts would
    // otherwise be counted too.
    countWrites();
    QString takenOver;
    {
        TWeighOutSettings scaleHouse;
        const QString table = scaleHouse.DefaultTicketTable;
        {
            TWeighOutSettings office;
            office.DefaultInvoiceUnit = QStringLiteral("IT");
            office.SetAllowTrailer1(true);
            office.Save();
        }
        ASSERT_EQ(stored("DefaultInvoiceUnit"), "IT");
        // The text moves out of the temporary, which is left empty as it goes.
        takenOver = TWeighOutSettings().DefaultInvoiceUnit;
        // Assigning to an optional is a second way of moving the text out of a temporary, besides
        // the plain assignment above.
        std::optional<QString> kept;
        kept = TWeighOutSettings().DefaultTicketUnit;
        EXPECT_EQ(table, "shipment_ticket");
        EXPECT_EQ(kept, QStringLiteral("kg"));
    }
    // The temporary was made after the office saved, so it read IT even though the older
    // scaleHouse record was still alive.
    EXPECT_EQ(takenOver, "IT");
    EXPECT_EQ(stored("DefaultInvoiceUnit"), "IT") << "the office's unit";
    EXPECT_EQ(stored("DefaultTicketUnit"), "kg");
    EXPECT_EQ(stored("AllowTrailer1"), "True");
    // Counted after the block has closed, so a write made while scaleHouse is destroyed would show
    // up. The two are DefaultInvoiceUnit and AllowTrailer1.
    EXPECT_EQ(writes(), 2) << "the office's two keys, nothing else";
}

// A changed option reaches the store when its owner saves, not when the instance goes away.
TEST_F(WeighOutSettingsTest, AChangeIsStoredBySaveAlone)
{
    { TWeighOutSettings first; }
    {
        TWeighOutSettings settings;
        settings.ZeroRange = 40;
    }
    EXPECT_EQ(stored("ZeroRange"), "100") << "dropped unsaved";
    TWeighOutSettings settings;
    settings.ZeroRange = 40;
    settings.Save();
    EXPECT_EQ(stored("ZeroRange"), "40");
    // A fresh record reads the value from the store, which shows it did not just stay in the
    // saving instance.
    EXPECT_EQ(TWeighOutSettings().ZeroRange, 40);
}

TEST_F(WeighOutSettingsTest, SavingWithoutChangesWritesNothing)
{
    { TWeighOutSettings first; }
    // The default rows are already in place here, so the count covers just the unchanged record's
    // construction, Save and destruction.
    countWrites();
    {
        TWeighOutSettings settings;
        settings.Save();
    }
    EXPECT_EQ(writes(), 0);
}

} // namespace
