/*
 * Runs the getting started wizard against scratch databases and a made-up list of printers, then
 * reads back what it wrote: the printer names in the ticket printer table and the measurement
 * settings. A test first connects a database, builds the wizard, makes its choices on the controls
 * and destroys the wizard before it checks, since no test presses Finish. The global DMPrinter is
 * made in SetUp and must live until the wizard is gone. A second fixture leaves the printer list
 * empty.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QWizard>
#include <QRadioButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "App/VdWizardGettingStarted.h"
#include "Database/DatabaseFixture.h"
#include "MasterData/Modules/DMMeasurementUnit.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Printers/FakePrinters.h"
#include "Reports/Printers/DMPrinter.h"
#include "Settings/Store/DMAppSettings.h"

namespace {

class FirstRunWizardTest : public DatabaseFixture {
    FakePrinters printers;

protected:
    // The printers of a scale house, the second being the default one, as the printer module
    // lists them.
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the printer module lives
        // entirely inside its lifetime.
        DatabaseFixture::SetUp();
        printers.add(QStringLiteral("Office Laser"), {{QStringLiteral("Tray 1"), 1}});
        printers.add(QStringLiteral("Scale House Ticket"), {{QStringLiteral("Roll"), 1}});
        printers.setDefault(QStringLiteral("Scale House Ticket"));
        DMPrinter = new TDMPrinter(nullptr);
    }
    void TearDown() override
    {
        delete DMPrinter;
        // The global is cleared along with the object, or it would point to freed memory until the
        // next SetUp.
        DMPrinter = nullptr;
        DatabaseFixture::TearDown();
    }

    std::unique_ptr<TVdWizardGettingStarted> makeWizard() { return std::make_unique<TVdWizardGettingStarted>(nullptr); }

    // Reads a setting through a store made for this one call, so the answer does not come from an
    // object the wizard or the test still holds.
    static QString stored(const QString &group, const QString &id)
    {
        TDMAppSettings store;
        return store.ReadString(group, id);
    }
};

// On a network server several computers share the printer table, so the wizard may fill only the
// rows of its own machine, and of those only the ones without a name.
TEST_F(FirstRunWizardTest, OnPostgresFillsOnlyThisMachinesEmptyPrinterNamesAndStoresMetric)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    TDMDatabase *database = connect();
    ASSERT_TRUE(database->GetConnection()->isConnected());
    ASSERT_TRUE(database->IsNetworkServer());
    const QString me = TDMDatabase::GetMachineID();
    {
        // The block ends the query and this handle to the connection before the wizard works on
        // the same table.
        QSqlDatabase db = scratchConnection("printers");
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("CREATE TABLE IF NOT EXISTS vndrel30_ticket_number_printer "
                               "(row_id SERIAL PRIMARY KEY, printer_name VARCHAR(64), machine_id VARCHAR(64))"));
        ASSERT_TRUE(query.exec("DELETE FROM vndrel30_ticket_number_printer"));
        ASSERT_TRUE(query.prepare("INSERT INTO vndrel30_ticket_number_printer (row_id, printer_name, machine_id) VALUES (?, ?, ?)"));
        // Rows 1 to 3 belong to this machine with a null, an empty and a given name; rows 4 and 5
        // belong to another with a null and an empty one. Only 1 and 2 may change.
        const QVariantList ids{1, 2, 3, 4, 5};
        const QVariantList names{QVariant(), "", "Kept Printer", QVariant(), ""};
        const QVariantList machines{me, me, me, "OTHER-PC", "OTHER-PC"};
        for (int i = 0; i < ids.size(); ++i) {
            query.bindValue(0, ids[i]);
            query.bindValue(1, names[i]);
            query.bindValue(2, machines[i]);
            ASSERT_TRUE(query.exec());
        }
    }

    auto wizard = makeWizard();
    EXPECT_EQ(wizard->cxLookupComboBoxPrinterName->currentText(), "Scale House Ticket") << "the default printer is offered";
    QStringList offered;
    for (int i = 0; i < wizard->cxLookupComboBoxPrinterName->count(); ++i)
        offered << wizard->cxLookupComboBoxPrinterName->itemText(i);
    EXPECT_EQ(offered, (QStringList{"Office Laser", "Scale House Ticket"})) << "the printer module's list";
    // Goes to imperial and back to metric, so the checks below also show that the choice given up
    // leaves nothing behind in the settings.
    wizard->RadioButton2->click();
    wizard->RadioButton1->click();
    // The wizard was neither shown nor finished; letting it go has to be enough for the choices to
    // be in the database when the checks read it.
    wizard.reset();

    QSqlDatabase db = scratchConnection("check");
    QSqlQuery query("SELECT row_id, printer_name FROM vndrel30_ticket_number_printer ORDER BY row_id", db);
    QStringList rows;
    // A null would read as an empty string, so it is spelled out: row 4 gives "4=null" and row 5
    // gives "5=", which proves that neither was touched.
    while (query.next())
        rows << query.value(0).toString() + "=" + (query.value(1).isNull() ? "null" : query.value(1).toString());
    EXPECT_EQ(rows, (QStringList{"1=Scale House Ticket", "2=Scale House Ticket", "3=Kept Printer", "4=null", "5="}));
    EXPECT_EQ(stored("App", "MeasurementSystem"), "0");
    EXPECT_EQ(stored("WeighOut", "DefaultTicketUnit"), "kg");
    EXPECT_EQ(stored("WeighOut", "DefaultInvoiceUnit"), "MT");
}

// In a local file the machine does not matter: row 1 of another computer is filled as well, while
// row 2 keeps the name it has.
TEST_F(FirstRunWizardTest, ClosingWithoutFinishStillAppliesImperialOnSqlite)
{
    useFreshSqliteFile();
    TDMDatabase *database = connect();
    ASSERT_TRUE(database->GetConnection()->isConnected());
    database->GetConnection()->execSQL("CREATE TABLE IF NOT EXISTS vndrel30_ticket_number_printer "
                                       "(row_id INTEGER PRIMARY KEY, printer_name TEXT, machine_id TEXT)");
    database->GetConnection()->execSQL("INSERT INTO vndrel30_ticket_number_printer VALUES (1, NULL, 'OTHER-PC'), (2, 'Kept', 'OTHER-PC')");
    auto wizard = makeWizard();
    wizard->show();
    wizard->RadioButton2->click();
    wizard->cxLookupComboBoxPrinterName->setCurrentText("Office Laser");
    wizard->close();
    wizard.reset();
    EXPECT_EQ(scalar(database->GetConnection(), "SELECT printer_name FROM vndrel30_ticket_number_printer WHERE row_id = 1"),
              "Office Laser")
        << "not a network server: every computer's rows";
    EXPECT_EQ(scalar(database->GetConnection(), "SELECT printer_name FROM vndrel30_ticket_number_printer WHERE row_id = 2"), "Kept");
    EXPECT_EQ(stored("App", "MeasurementSystem"), "1");
    EXPECT_EQ(stored("WeighOut", "DefaultTicketUnit"), "lb");
    EXPECT_EQ(stored("WeighOut", "DefaultInvoiceUnit"), "IT");
}

// Escape is the wizard's cancel: the dialog closes with it (no empty window stays) and the
// choices are applied as by the close button.
TEST_F(FirstRunWizardTest, EscapeClosesTheWholeWizardAndAppliesTheChoices)
{
    useFreshSqliteFile();
    ASSERT_TRUE(connect()->GetConnection()->isConnected());
    auto wizard = makeWizard();
    wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    EXPECT_TRUE(wizard->LabelNoPrinter->isHidden()) << "the computer has printers";
    wizard->RadioButton2->click();
    // Without an active window there may be no focus widget; the key then goes to the wizard
    // control itself, so the test does not depend on who has the focus.
    QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget *>(wizard->dxWizardControl1);
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, 3000)) << "the dialog stays open without its wizard";
    wizard.reset();
    EXPECT_EQ(stored("App", "MeasurementSystem"), "1");
}

// A computer without printers: the printer page says so and how to add one, instead of an empty list.
// On a database that has its system (here a pound one, a second start's connect), the page
// shows that system without the choice: the other radio button would rewrite the unit table
// under the weights stored in it. Released, the wizard keeps this computer in pounds.
TEST_F(FirstRunWizardTest, OnAnExistingDatabaseThePageShowsItsSystemWithoutTheChoice)
{
    useFreshSqliteFile();
    ASSERT_TRUE(connect()->GetConnection()->isConnected());
    // Puts the unit table into pounds before the second connect, which then finds a database that
    // already has its system.
    ASSERT_TRUE(SetMeasurementSystem(1));
    // Plays the end of the first run: disconnect, release the module, then clear the global so
    // that nothing keeps pointing to the released one. The connect that follows must find the file
    // made, hence the check that NewDatabaseMade is false.
    module->ActionDatabaseDisconnectExecute();
    module.reset();
    DMDatabase = nullptr;
    TDMDatabase *database = connect();
    ASSERT_TRUE(database->GetConnection()->isConnected());
    ASSERT_FALSE(database->NewDatabaseMade);
    {
        // The computer's own setting now says 0, metric, against the database in pounds. The page
        // has to follow the database, and the 1 read at the end shows that the wizard brought the
        // setting into line.
        TDMAppSettings store;
        store.WriteString(QStringLiteral("App"), QStringLiteral("MeasurementSystem"), QStringLiteral("0"));
    }
    auto wizard = makeWizard();
    wizard->show();
    EXPECT_TRUE(wizard->RadioButton2->isChecked());
    EXPECT_FALSE(wizard->RadioButton1->isEnabled());
    EXPECT_FALSE(wizard->RadioButton2->isEnabled());
    EXPECT_FALSE(wizard->LabelDatabaseSystem->isHidden());
    EXPECT_TRUE(wizard->LabelDatabaseSystem->text().contains(QStringLiteral("Imperial (US)"))) << wizard->LabelDatabaseSystem->text().toStdString();
    QTest::mouseClick(wizard->RadioButton1, Qt::LeftButton);
    EXPECT_TRUE(wizard->RadioButton2->isChecked()) << "a disabled choice takes no click";
    // Pictures are taken only when the variable names a folder; a normal run skips the step to the
    // next page.
    if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        wizard->dxWizardControl1->next();
        QApplication::processEvents();
        wizard->grab().save(QDir(shots).filePath(QStringLiteral("wizard-existing-database.png")));
    }
    wizard.reset();
    EXPECT_EQ(stored("App", "MeasurementSystem"), "1");
    EXPECT_EQ(stored("WeighOut", "DefaultTicketUnit"), "lb");
    EXPECT_EQ(scalar(database->GetConnection(), "SELECT conversion_factor_1 FROM vndrel30_measurement_unit WHERE unit_id = 'lb'").toDouble(), 1.0)
        << "the pound table stays";
}

// The same set-up with a FakePrinters to which nothing is added, so the printer module has an
// empty list to offer.
class FirstRunWizardWithoutPrinters : public DatabaseFixture {
    FakePrinters printers;

protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        DMPrinter = new TDMPrinter(nullptr);
    }
    void TearDown() override
    {
        delete DMPrinter;
        DMPrinter = nullptr;
        DatabaseFixture::TearDown();
    }
};

TEST_F(FirstRunWizardWithoutPrinters, ThePrinterPageSaysThatNoneIsSetUp)
{
    // A local object, destroyed at the end of the test body and therefore before TearDown deletes
    // the printer module.
    TVdWizardGettingStarted wizard(nullptr);
    wizard.show();
    EXPECT_EQ(wizard.cxLookupComboBoxPrinterName->count(), 0);
    EXPECT_FALSE(wizard.cxLookupComboBoxPrinterName->isEnabled());
    EXPECT_FALSE(wizard.LabelNoPrinter->isHidden());
    auto *label = qobject_cast<QLabel *>(wizard.LabelNoPrinter);
    // Stops here if the control is no QLabel, as the next lines would read through a null pointer.
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains("No printer is set up on this computer")) << label->text().toStdString();
    EXPECT_TRUE(label->text().contains("add a printer in the system"));
}

} // namespace
