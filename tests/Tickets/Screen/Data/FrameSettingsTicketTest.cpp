/*
 * Opens the ticket settings page over a settings store and checks both directions: how stored
 * values set the controls, and what texts the controls leave in the store. The tests mostly share
 * one cycle: fill the store, open the page, change controls, then destroy the page, which is what
 * saves it. Edits are therefore looked up in the store after leaving, although opening alone
 * already writes the defaults of absent keys. A process-wide terminating flag suppresses the save.
 * The rounding example is a static function and is tested without a page.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <memory>

#include "Helper/Services/DMSystem.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Tickets/Screen/Dialogs/FrameSettingsTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Data/WeighOutFixture.h"

namespace {

// Owns the page under test. Its store hides the base class's function of that name, so that a test
// can write a value without first making the store.
class FrameSettingsTicketTest : public WeighOutFixture {
protected:
    void TearDown() override
    {
        // Destroying the page may save it, so it goes first, while the store and the system module
        // still exist. The terminating flag is reset afterwards because it outlives the test: left
        // set, it would keep the pages of later tests from saving.
        page.reset();
        Ui::SetTerminating(false);
        FreeDMSystem();
        WeighOutFixture::TearDown();
    }
    void store(const char *id, const QString &value, int dataType = 3)
    {
        // Made on each call, so a test may store several values in a row or none at all.
        makeStore();
        WeighOutFixture::store(id, value, dataType);
    }
    void open() { page = std::make_unique<TFrameSettingsTicket>(); }
    // Leaving the page saves it.
    void leave()
    {
        // There is no save call: the page's destructor does it. Values compared before this point
        // would be those from the opening.
        page.reset();
        closeProbe();
    }

    std::unique_ptr<TFrameSettingsTicket> page;
};

TEST_F(FrameSettingsTicketTest, AnEmptyStoreShowsTheDefaultsAndGetsEveryKeyWithItsDefault)
{
    open();
    // The count is compared before the page is left, so the rows can only come from the opening.
    EXPECT_EQ(rowsOf("WeighOut"), TWeighOutSettings::KeyCount()) << "opening alone writes what it read";
    struct Box {
        QCheckBox *box;
        bool checked;
    };
    const Box boxes[] = {
        {page->WeighOutPromptForScaleWeight, true},   {page->WeighOutDisplayManualWeight, true},
        {page->WeighOutTareEditingEnabled, false},    {page->WeighOutAllowInOut, false},
        {page->WeighOutAllowConversion, true},        {page->WeighOutRestrictToOrderZones, false},
        {page->WeighOutRecordWeightWhenUnitTypeQuantity, true}, {page->WeighOutAllowSplitWeigh, false},
        {page->WeighOutAssignToCustomer, true},       {page->WeighOutAssignToOrder, true},
        {page->WeighOutAssignToItem, true},           {page->WeighOutUpdateTareWeight, true},
        {page->cxCheckBoxWeighInDeductTare, false},   {page->WeighOutEnableTicketPreview, false},
        {page->WeighOutShowPrintDialog, false},       {page->dxLayoutCheckBoxItemGoogleSheetsSyncEnabled, false},
    };
    for (const Box &b : boxes)
        EXPECT_EQ(b.box->isChecked(), b.checked) << b.box->objectName().toStdString();
    EXPECT_EQ(page->WeighOutViewType->currentText(), "Aggregate/Asphalt/Bulk");
    EXPECT_TRUE(page->cxRadioButtonOrderID->isChecked());
    EXPECT_TRUE(page->cxRadioButtonMaterialID->isChecked());
    // The default company "1" has no record yet: it reads as the company lists read it, and "1"
    // is stored (below).
    EXPECT_EQ(page->WeighOutDefaultCompanyID->currentText(), "1 (no name)");
    EXPECT_EQ(page->WeighOutMinimumChargeMaterial->text(), "0.00");
    // The range is a power of ten: -2 means hundredths, so the example turns 1234.5678 into
    // 1234.5700.
    EXPECT_EQ(page->cxSpinEditRetailTotalRoundToRange->value(), -2);
    EXPECT_EQ(page->dxFormattedLabelRoundToRangeExample->markup(), "Example: 1234.5678 -> 1234.5700");
    EXPECT_EQ(page->cxSpinEditGoogleSheetsSyncInterval->value(), 1);
    closeProbe();

    // Yes-or-no settings are stored in two forms, depending on the key: "True" and "False" for
    // TareEditingEnabled, "1" and "0" for DisplayManualWeight. Readers of the store compare texts,
    // so the form must not change with a save.
    const std::pair<const char *, const char *> keys[] = {
        {"DefaultTicketTable", "shipment_ticket"}, {"DefaultTicketUnit", "kg"},   {"DefaultInvoiceUnit", "MT"},
        {"DefaultCompanyID", "1"},                 {"WeighOutViewType", "1"},     {"TareEditingEnabled", "False"},
        {"AssignToCustomer", "True"},              {"DisplayManualWeight", "1"},  {"PromptForScaleWeight", "1"},
        {"SearchByOrderID", "1"},                  {"MinimumChargeDelivery", "0.00"}, {"RetailTotalRoundToRange", "-2"},
        {"GoogleSheetTablesToSync", "0"},          {"RZVFServerFolder", ""},      {"ShowPrintDialog", "0"},
    };
    for (const auto &[key, value] : keys)
        EXPECT_EQ(stored(key), QString::fromLatin1(value)) << key;
}

TEST_F(FrameSettingsTicketTest, StoredValuesOfHiddenGroupsSurviveAVisit)
{
    // The values differ from the defaults, so a page that saved defaults for the controls it does
    // not show would be noticed. "1,250.00" must keep its thousands separator as well.
    store("GoogleSheetSyncEnabled", "1", 5);
    store("GoogleSheetSyncInterval", "17");
    store("GoogleSheetTablesToSync", "21");
    store("MinimumChargeMaterial", "1,250.00");
    store("MinimumChargeDelivery", "35.50");
    store("ZeroRange", "250");
    open();
    // Makes sure that the groups really are hidden; otherwise the test would pass without covering
    // its case.
    EXPECT_TRUE(page->dxLayoutGroupGoogleSheets->isHidden());
    EXPECT_TRUE(page->dxLayoutGroupCashSales->isHidden());
    leave();
    const std::pair<const char *, const char *> keys[] = {
        {"GoogleSheetSyncEnabled", "1"},       {"GoogleSheetSyncInterval", "17"}, {"GoogleSheetTablesToSync", "21"},
        {"MinimumChargeMaterial", "1,250.00"}, {"MinimumChargeDelivery", "35.50"}, {"ZeroRange", "250"},
    };
    for (const auto &[key, value] : keys)
        EXPECT_EQ(stored(key), QString::fromLatin1(value)) << key;
}

TEST_F(FrameSettingsTicketTest, EditedControlsAreStoredInTheirKeysTypes)
{
    // An unknown text is read as unchecked, and leaving the page replaces it: the key holds
    // "False" at the end.
    store("AllowTrailer1", "yes");
    open();
    EXPECT_FALSE(page->WeighOutAllowTrailer1->isChecked()) << "only \"True\" counts";
    page->WeighOutTareEditingEnabled->setChecked(true);
    page->WeighOutDisplayManualWeight->setChecked(false);
    page->WeighOutSizeToField->setChecked(true);
    // The key tells whether the search goes by ID, so choosing the name stores "0" for the
    // customer, while the untouched item choice stays "1".
    page->cxRadioButtonCustomerName->setChecked(true);
    page->WeighOutViewType->setCurrentIndex(5);
    page->cxTrackBarMinimumWeight->setValue(1400);
    page->WeighOutTareUpdateInterval->setValue(30);
    // The two boxes share one key, which holds them as a combined number: together they give 20.
    page->dxLayoutCheckBoxItemSyncOrderTotals->setChecked(true);
    page->dxLayoutCheckBoxItemSyncTruckTotals->setChecked(true);
    page->cxButtonEditRZVFolderName->setText("/srv/rzv");
    // Typed and not picked from the list; the text is stored as the ID although no company with it
    // has been set up here.
    page->WeighOutDefaultCompanyID->setEditText("7");
    // The label follows the slider at once, without a save.
    EXPECT_EQ(page->cxLabelMinimumWeight->text(), "1400");
    leave();
    const std::pair<const char *, const char *> keys[] = {
        {"TareEditingEnabled", "True"}, {"DisplayManualWeight", "0"},   {"SizeToField", "1"},
        {"SearchByCustomerID", "0"},    {"SearchByItemID", "1"},        {"WeighOutViewType", "5"},
        {"MinimumWeight", "1400"},      {"TareUpdateInterval", "30"},   {"GoogleSheetTablesToSync", "20"},
        {"RZVFServerFolder", "/srv/rzv"}, {"DefaultCompanyID", "7"},    {"AllowTrailer1", "False"},
    };
    for (const auto &[key, value] : keys)
        EXPECT_EQ(stored(key), QString::fromLatin1(value)) << key;
}

// The counter's totals are never rounded coarser than a cent (the invoice and the files are
// kept to the cent): the range stops at -2, and a coarser one found in the settings is shown as
// the cents it is used as, said so below it, and stored as such when the page is left.
TEST_F(FrameSettingsTicketTest, ARangeCoarserThanCentsIsShownAndStoredAsCents)
{
    // The value shown is the smaller of the stored one and -2: -3 stays -3, while -1 and 2 both
    // become -2. Only for those two does the note name the value found.
    const struct {
        const char *stored;
        int shown;
        const char *note;
        const char *storedAfter;
    } cases[] = {
        {"-3", -3, "Totals are rounded to cents (-2) or finer: invoices and accounting files are kept to the cent.", "-3"},
        {"-2", -2, "Totals are rounded to cents (-2) or finer: invoices and accounting files are kept to the cent.", "-2"},
        {"-1", -2,
         "The range -1 found in the settings would round sale totals to more than a cent, and the cash taken would not match "
         "the invoice; totals are rounded to cents (-2).",
         "-2"},
        {"2", -2,
         "The range 2 found in the settings would round sale totals to more than a cent, and the cash taken would not match "
         "the invoice; totals are rounded to cents (-2).",
         "-2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        makeStore();
        // The previous case left its own value under this key when its page was destroyed, so the
        // row is removed before the next one is written. The store has to exist for that, hence
        // makeStore first.
        exec(QStringLiteral("DELETE FROM app_settings WHERE id = 'RetailTotalRoundToRange'"));
        store("RetailTotalRoundToRange", QString::fromLatin1(c.stored));
        open();
        EXPECT_EQ(page->cxSpinEditRetailTotalRoundToRange->value(), c.shown);
        EXPECT_EQ(page->RoundToRangeNote->markup(), QString::fromLatin1(c.note));
        // Stepping up from cents stays at cents.
        page->cxSpinEditRetailTotalRoundToRange->setValue(-2);
        // -2 is the spin box's maximum, so a step up has no effect.
        page->cxSpinEditRetailTotalRoundToRange->stepUp();
        EXPECT_EQ(page->cxSpinEditRetailTotalRoundToRange->value(), -2);
        // Puts back the value shown at opening; otherwise the -3 case would be saved as the -2 set
        // for the step.
        page->cxSpinEditRetailTotalRoundToRange->setValue(c.shown);
        leave();
        EXPECT_EQ(stored("RetailTotalRoundToRange"), QString::fromLatin1(c.storedAfter));
    }
}

TEST_F(FrameSettingsTicketTest, NothingIsSavedWhileTheProgramEnds)
{
    open();
    // Opening has already stored "False". The edit would turn it into "True" on leaving, so an
    // unchanged "False" shows that the save was skipped.
    page->WeighOutAllowInOut->setChecked(true);
    Ui::SetTerminating(true);
    leave();
    EXPECT_EQ(stored("AllowInOut"), "False");
}

TEST_F(FrameSettingsTicketTest, UncheckingACompletionAssignmentClearsAndLocksTheOnesBelowIt)
{
    open();
    // The boxes form a chain from customer to order to item: unchecking the first must reach the
    // last through the one between.
    page->WeighOutAssignToCustomer->setChecked(false);
    for (QCheckBox *box : {page->WeighOutAssignToOrder, page->WeighOutAssignToItem}) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    }
    // Checking the customer again unlocks just the next box and does not bring back its check
    // mark. The item stays locked because the order is still unchecked.
    page->WeighOutAssignToCustomer->setChecked(true);
    EXPECT_TRUE(page->WeighOutAssignToOrder->isEnabled());
    EXPECT_FALSE(page->WeighOutAssignToOrder->isChecked());
    EXPECT_FALSE(page->WeighOutAssignToItem->isEnabled());
}

TEST_F(FrameSettingsTicketTest, TheIndustryChoosesTheSettingsGroupShown)
{
    open();
    struct Case {
        int industry;
        bool bulk, retail, unsupported;
        const char *heading;
    };
    // Exactly one of the three groups is shown in each case. Index -1, no choice at all, falls
    // back to the bulk group with a heading of its own. Cases without a heading are those that do
    // not show the bulk group.
    const Case cases[] = {{0, true, false, false, "Generic"},
                          {3, false, false, true, nullptr},
                          {4, false, false, true, nullptr},
                          {5, false, true, false, nullptr},
                          {2, true, false, false, "Agriculture"},
                          {8, true, false, false, "Halvenrow"},
                          {-1, true, false, false, "Aggregate/Asphalt/Bulk"}};
    // One page goes through all cases, so each also checks that the group of the previous one is
    // hidden again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.industry);
        page->WeighOutViewType->setCurrentIndex(c.industry);
        // Asks isHidden and not isVisible, because the test never shows the page, and a child of a
        // window that is not shown is not visible either.
        EXPECT_EQ(!page->dxLayoutGroupBulk->isHidden(), c.bulk);
        if (c.heading) {
            EXPECT_EQ(page->dxLayoutGroupBulk->findChild<Ui::MarkupLabel *>("dxLayoutGroupBulkCaption")->markup(),
                      QStringLiteral("[B]Settings:[/B] ") + QLatin1String(c.heading))
                << "the heading names the industry chosen";
        }
        EXPECT_EQ(!page->dxLayoutGroupRetail->isHidden(), c.retail);
        EXPECT_EQ(!page->dxLayoutGroupUnsupported->isHidden(), c.unsupported);
    }
}

TEST(FrameSettingsTicketExampleTest, TheRoundToExampleRoundsToTheChosenPowerOfTen)
{
    // The power n rounds to a multiple of 10 to the n: 0 gives 1235, 2 gives 1200, and -4 leaves
    // the number as it is, since it has just four decimals. The result is written with four
    // decimals in each case.
    const std::pair<int, const char *> cases[] = {{-2, "Example: 1234.5678 -> 1234.5700"},
                                                  {0, "Example: 1234.5678 -> 1235.0000"},
                                                  {2, "Example: 1234.5678 -> 1200.0000"},
                                                  {-4, "Example: 1234.5678 -> 1234.5678"}};
    for (const auto &[power, text] : cases)
        EXPECT_EQ(TFrameSettingsTicket::RoundToExampleText(power), QString::fromLatin1(text)) << power;
    // A power outside the range still returns a text and does not throw; it just is no example.
    EXPECT_FALSE(TFrameSettingsTicket::RoundToExampleText(21).startsWith("Example")) << "the rounding takes -20 to 20 only";
}

} // namespace
