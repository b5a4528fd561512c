// The grade of a grain load as the operator types it on the agricultural screen and prints the
// ticket: the moisture box, the stored grade and the printed grade line agree for every moisture
// typed, on a step of the grain's drying table or off it, and no load is stored at a grade the
// screen did not show or without one unless the operator says so.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AgriComposeFixture.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Database/DMDatabase.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

QString PdfText(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(reader.waitForFinished(30000));
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

class AgriScreenGrading : public AgriComposeFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriComposeFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openComposing(GetParam()));
        if (IsSkipped())
            return;
        // The report reads the company and the other master tables.
        DMDatabase->SchemaUpdateEnabled = true;
        UpdateMasterDataSchemas();
        // Rye dries by this table; its 19 % step was typed with a shrinkage below zero before
        // the table refused one.
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description, source, invoice_unit, ticket_unit, ticket_table) "
                      "VALUES ('RYE', 'Winter Rye', 'EAST', 'lb', 'lb', 'grain_a')");
        for (const char *step : {"15, 1.2, 0.25", "16.5, 2.8, 0.43", "18, 4.5, 0.6", "19, -1, 0.70"})
            db()->execSQL(QStringLiteral("INSERT INTO vndrel30_material_drying (material_row_id, moisture, shrinkage, drying_cost) "
                                         "SELECT row_id, %1 FROM vndrel30_material WHERE material_code = 'RYE'")
                              .arg(QLatin1String(step)));
        // Both tables write a PDF copy of each ticket in the shipped grain layout, and print nothing.
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        for (const char *table : {"grain_a", "grain_b"})
            db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, "
                          "enabled, pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, report_path, report_file_name, preview, "
                          "barcode_only) VALUES (:t, :m, 'Grain_Printer', 'Copy', 2, 0, 1, 0, :f, 'S%ld.pdf', 1, :rp, 'default_ticket_agri-2026.fr3', 0, 0)",
                          {QString::fromLatin1(table), TDMDatabase::GetMachineID(), pdfs.path(),
                           QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report"))});
        screen->DataModule()->DMOrder->DataSourceMaterial->dataSet()->refresh();
    }

    QComboBox *moistureBox() const { return screen->cxDBLookupComboBox1->isVisible() ? screen->cxDBLookupComboBox1 : screen->cxDBLookupComboBox2; }
    int tickets() { return db()->execSQLScalar("SELECT COUNT(*) FROM grain_a").toInt(); }
    QVariant stored(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM grain_a WHERE serial_number = %2").arg(QLatin1String(column)).arg(serial));
    }
    void startLoad()
    {
        screen->ActionTicketNew->trigger();
        // The sample is graded at the scale house: the weights are not what is looked at here.
        type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("RYE"));
        ASSERT_TRUE(moistureBox()->isVisible()) << "the grading line shows";
    }
    QString told(qsizetype from) const { return answerer->texts().mid(from).join(QLatin1Char('\n')); }

    QTemporaryDir pdfs;
};

struct MoistureCase {
    const char *what;
    const char *gradedFirst; // the grade accepted before ("" none)
    const char *typed;
    const char *refusal;     // words of the refusal, or null when the moisture is taken
    const char *shown;       // what the box shows afterwards, and the grade the load is stored at
    const char *shrinkage, *dryingCost;
};

TEST_P(AgriScreenGrading, TheBoxTheStoredGradeAndThePrintedLineAgreeForEveryMoistureTyped)
{
    const MoistureCase cases[] = {
        {"on a step", "", "16.5", nullptr, "16.5", "2.8", "0.43"},
        {"on a step, written with a nought", "15", "18.00", nullptr, "18", "4.5", "0.6"},
        {"off the steps", "15", "17", "A moisture of 17 % is not in the drying table of RYE", "15", "1.2", "0.25"},
        {"below the table", "16.5", "1", "A moisture of 1 % is not in the drying table of RYE", "16.5", "2.8", "0.43"},
        {"above the table", "15", "21", "A moisture of 21 % is not in the drying table of RYE", "15", "1.2", "0.25"},
        {"just below a step", "18", "16.49", "A moisture of 16.49 % is not in the drying table of RYE", "18", "4.5", "0.6"},
        {"just above a step", "15", "16.51", "A moisture of 16.51 % is not in the drying table of RYE", "15", "1.2", "0.25"},
        {"a step whose shrinkage was typed below zero", "15", "19",
         "The drying table of RYE gives a moisture of 19 % a shrinkage of -1 %, below zero", "15", "1.2", "0.25"},
    };
    answerer->setButton(Ui::mbOK);
    for (const MoistureCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(startLoad());
        EXPECT_TRUE(moistureBox()->currentText().isEmpty()) << "a new ticket shows no moisture: " << moistureBox()->currentText().toStdString();
        if (*c.gradedFirst)
            type(moistureBox(), QLatin1String(c.gradedFirst));
        const qsizetype before = answerer->texts().size();
        type(moistureBox(), QLatin1String(c.typed));
        if (c.refusal)
            EXPECT_TRUE(told(before).contains(QLatin1String(c.refusal))) << told(before).toStdString();
        else
            EXPECT_TRUE(told(before).isEmpty()) << told(before).toStdString();
        EXPECT_EQ(moistureBox()->currentText(), QLatin1String(c.shown)) << "the box";
        EXPECT_EQ(screen->FieldShrinkage->asString(), QLatin1String(c.shrinkage)) << "the shrinkage shown";
        EXPECT_EQ(screen->FieldDryingCost->asString(), QLatin1String(c.dryingCost)) << "the drying cost shown";

        const int count = tickets();
        screen->cxButtonPrint->click();
        ASSERT_EQ(tickets(), count + 1) << told(before).toStdString();
        const int serial = screen->LastSerialNumber;
        EXPECT_DOUBLE_EQ(stored("moisture", serial).toDouble(), QString::fromLatin1(c.shown).toDouble()) << "stored at the grade shown";
        EXPECT_DOUBLE_EQ(stored("shrinkage", serial).toDouble(), QString::fromLatin1(c.shrinkage).toDouble());
        EXPECT_DOUBLE_EQ(stored("drying_cost", serial).toDouble(), QString::fromLatin1(c.dryingCost).toDouble());
        const QString pdf = QDir(pdfs.path()).filePath(QStringLiteral("S%1.pdf").arg(stored("ticket_number", serial).toInt()));
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        const QString text = PdfText(pdf);
        const QString line = QStringLiteral("Moisture: %1 %").arg(QString::fromLatin1(c.shown).toDouble(), 0, 'f', 2);
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << " is not on the ticket:\n" << text.toStdString();
    }
}

// A moisture typed and Print pressed with the box still in hand: a refused one stores nothing;
// a load left without a grade is stored only when the operator says "Store ungraded".
TEST_P(AgriScreenGrading, NoLoadIsStoredUngradedOrAtARefusedMoistureUnlessTheOperatorSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(startLoad());
    type(moistureBox(), QStringLiteral("15"));
    Typing::FocusOn(screen.get(), moistureBox());
    Typing::Keys(moistureBox()->lineEdit(), QStringLiteral("17"), 20);
    answerer->setButton(Ui::mbOK);
    qsizetype before = answerer->texts().size();
    QTest::keySequence(screen.get(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_TRUE(told(before).contains(QStringLiteral("A moisture of 17 % is not in the drying table of RYE"))) << told(before).toStdString();
    EXPECT_EQ(tickets(), 0) << "nothing is stored from a press meant for the refused moisture";
    EXPECT_EQ(moistureBox()->currentText(), "15");

    // No grade: the operator is asked, and "Grade it" stores nothing.
    ASSERT_NO_FATAL_FAILURE(startLoad());
    EXPECT_TRUE(screen->FieldMoisture->isNull());
    answerer->setButton(Ui::mbNo);
    before = answerer->texts().size();
    screen->cxButtonPrint->click();
    EXPECT_TRUE(told(before).contains(QStringLiteral("The load has no moisture, so it is not graded by the drying table of RYE."))) << told(before).toStdString();
    EXPECT_EQ(tickets(), 0);

    // "Store ungraded": the load is stored without a grade, as the screen showed it.
    answerer->setButton(Ui::mbYes);
    screen->cxButtonPrint->click();
    ASSERT_EQ(tickets(), 1);
    EXPECT_TRUE(stored("moisture", screen->LastSerialNumber).isNull());
    EXPECT_TRUE(stored("shrinkage", screen->LastSerialNumber).isNull());
    EXPECT_TRUE(stored("drying_cost", screen->LastSerialNumber).isNull());
}

// A number box nobody filled is empty, not "0", which reads as a tare or a grade given; one the
// operator empties holds no value again, and the checks of a typed value stand. (The quantity
// boxes show the 0 that every change of the sell unit writes.)
TEST_P(AgriScreenGrading, ANumberBoxNobodyFilledIsEmptyAndAnEmptiedOneHoldsNoValue)
{
    ASSERT_NO_FATAL_FAILURE(startLoad());
    const std::pair<QLineEdit *, const char *> boxes[] = {
        {screen->cxDBTextEditTare, "tare"},           {screen->cxDBTextEditTrailer1Tare, "trailer_1_tare"},
        {screen->cxDBTextEditTrailer2Tare, "trailer_2_tare"}, {screen->cxDBTextEdit1, "shrinkage"},
        {screen->cxDBTextEdit3, "shrinkage"},         {screen->cxDBTextEdit2, "drying_cost"},
        {screen->cxDBTextEdit4, "drying_cost"},       {screen->cxDBTextEdit5, "test_weight"},
        {screen->cxDBTextEdit7, "test_weight"},       {screen->cxDBTextEdit6, "fines"},
        {screen->cxDBTextEdit8, "fines"},
    };
    Data::Dataset *pad = screen->FieldMoisture->dataSet();
    for (const auto &[box, field] : boxes) {
        EXPECT_TRUE(pad->fieldByName(QLatin1String(field))->isNull()) << field;
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString() << " of a new ticket";
    }

    const auto visible = [](QLineEdit *one, QLineEdit *other) { return one->isVisible() ? one : other; };
    QLineEdit *testWeight = visible(screen->cxDBTextEdit5, screen->cxDBTextEdit7);
    QLineEdit *fines = visible(screen->cxDBTextEdit6, screen->cxDBTextEdit8);
    ASSERT_TRUE(testWeight->isVisible() && fines->isVisible());
    const qsizetype before = answerer->texts().size();
    type(testWeight, QStringLiteral("58.5"));
    EXPECT_DOUBLE_EQ(pad->fieldByName(QStringLiteral("test_weight"))->asFloat(), 58.5);
    EXPECT_EQ(screen->cxDBTextEdit5->text(), "58.5") << "both tabs show the ticket's test weight";
    erase(testWeight);
    EXPECT_TRUE(pad->fieldByName(QStringLiteral("test_weight"))->isNull()) << "an emptied box holds no value";
    EXPECT_EQ(screen->cxDBTextEdit5->text(), QString());
    EXPECT_EQ(screen->cxDBTextEdit7->text(), QString());
    EXPECT_TRUE(told(before).isEmpty()) << "emptying is no error: " << told(before).toStdString();

    answerer->setButton(Ui::mbOK);
    type(fines, QStringLiteral("-2"));
    EXPECT_TRUE(told(before).contains(QStringLiteral("Fines cannot be below zero."))) << told(before).toStdString();
    EXPECT_TRUE(pad->fieldByName(QStringLiteral("fines"))->isNull());
    EXPECT_EQ(fines->text(), QString()) << "the refused value leaves, and the box is empty as before";

    // Graded and printed: the load has its grade and neither a test weight nor fines.
    type(moistureBox(), QStringLiteral("15"));
    type(fines, QStringLiteral("1.5"));
    erase(fines);
    screen->cxButtonPrint->click();
    ASSERT_EQ(tickets(), 1) << told(before).toStdString();
    const int serial = screen->LastSerialNumber;
    EXPECT_DOUBLE_EQ(stored("moisture", serial).toDouble(), 15);
    EXPECT_DOUBLE_EQ(stored("shrinkage", serial).toDouble(), 1.2);
    EXPECT_TRUE(stored("test_weight", serial).isNull());
    EXPECT_TRUE(stored("fines", serial).isNull());
    for (const auto &[box, field] : boxes)
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString() << " after the load left the screen";
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenGrading, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
