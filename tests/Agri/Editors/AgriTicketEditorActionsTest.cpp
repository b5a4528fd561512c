#include <QComboBox>
#include <QDir>

#include "Tickets/Data/DeletesRefused.h"
#include "Mail/ComposeAnswer.h"
#include "AgriEditorFixture.h"
#include "Database/DMDatabase.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Reports/Screens/FormSelectPrinters.h"
#include "support/Operator/CancelledBeside.h"
#include "support/SecondSession.h"
#include "Tickets/Data/DMTickets.h"

namespace {

TEST(AgriPdfName, FollowsTheFormatAndStaysInTheFolder)
{
    const QList<std::pair<QString, QString>> cases = {
        {"", "57.pdf"},
        {"Ticket %ld", "Ticket 57.pdf"},
        {"Ticket %ld.PDF", "Ticket 57.PDF.pdf"},
        {"Ticket %ld.pdf", "Ticket 57.pdf"},
        {"%s.pdf", "57.pdf"},
        {"%n%ld", "57.pdf"},
        {"../x%ld", "x57.pdf"},
    };
    for (const auto &[format, name] : cases)
        EXPECT_EQ(TFrameEditorTicketAgri::AgriPdfFileName(format, 57), name) << format.toStdString();
}

// Three tickets of 5 March 2025 in shipment_ticket (numbers 301 to 303).
class AgriTicketEditorActions : public AgriEditorFixture {
protected:
    void SetUp() override
    {
        AgriEditorFixture::SetUp();
        if (IsSkipped())
            return;
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        for (int number : {301, 302, 303})
            serials << addTicket(number, QStringLiteral("2025-03-05 %1:00:00").arg(number - 290));
    }

    Report::ReportEngine *report() const { return agriEditor->GetDMTicketsAgri()->DMReportCustomTicketAgri->frxReport1; }
    QString pdfFolder() const { return dir.filePath("pdf out"); }
    QStringList writtenPdfs() const { return QDir(pdfFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }

    QList<int> serials;
};

TEST_P(AgriTicketEditorActions, PrintingWantsASavedRowAndPreviewsTheTickedTicketsOnce)
{
    addAgriPrinter("Office", "", pdfFolder());
    openAgri();
    QList<int> previewed;
    QObject::connect(report(), &Report::ReportEngine::preview, [&] { previewed << int(report()->preparedPages().size()); });
    agriEditor->ActionFileNew->trigger();
    agriEditor->ActionFilePrint->trigger();
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_EQ(answerer->texts().last(), "The current Ticket must be saved before printing.");
    agriEditor->ActionFileCancel->trigger();
    EXPECT_TRUE(previewed.isEmpty());

    const ModalCloser previews("Report::ReportPreview");
    agriView()->selectRecords({0, 1, 2});
    agriEditor->PopupMenuItemPrintTicket->trigger();
    EXPECT_EQ(previewed, QList<int>{3}) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(agriEditor->GetSelectedSerialNumbers().size(), 3);
}

TEST_P(AgriTicketEditorActions, DeletedTicketsPrintTheGrid)
{
    addAgriPrinter("Office", "", pdfFolder());
    db()->execSQL("DELETE FROM shipment_ticket WHERE serial_number = :s", {serials.at(0)});
    openAgri();
    chooseAgriDeleted();
    QList<int> previewed;
    QObject::connect(report(), &Report::ReportEngine::preview, [&] { previewed << 1; });
    const ModalCloser gridPreview("QPrintPreviewDialog");
    agriEditor->ActionFilePrint->trigger();
    EXPECT_EQ(gridPreview.closed, 1);
    EXPECT_TRUE(previewed.isEmpty());
}

TEST_P(AgriTicketEditorActions, OneTicketGoesOutNamedByTheFirstPrinterRow)
{
    addAgriPrinter("First", "Ticket No %ld", pdfFolder());
    addAgriPrinter("Second", "Other %ld", dir.filePath("other"));
    openAgri();
    ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@farm.example"); });
    agriView()->selectRecords({1});
    agriEditor->TicketEmail->trigger();
    EXPECT_EQ(send.shown, 1);
    EXPECT_EQ(writtenPdfs(), QStringList{"Ticket No 301.pdf"}) << "the focused row, through the first row's format and folder";
    EXPECT_FALSE(QDir(dir.filePath("other")).exists());
    ASSERT_EQ(sink.messages().size(), 1) << answerer->texts().join('\n').toStdString();
    const QByteArray mail = sink.messages().first();
    EXPECT_TRUE(mail.contains("Subject: Tickets")) << mail.left(600).toStdString();
    EXPECT_EQ(AttachedFileNames(mail), QStringList{"Ticket No 301.pdf"});
    // The body names the file without the quotes a name with blanks would get.
    EXPECT_TRUE(mail.contains(QByteArray("Ticket No 301").toBase64())) << mail.left(700).toStdString();
}

TEST_P(AgriTicketEditorActions, ACorrectedTicketIsWrittenAgainBeforeItIsMailed)
{
    addAgriPrinter("Office", "", pdfFolder());
    openAgri();
    const QString file = QDir(pdfFolder()).filePath("301.pdf");
    {
        ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@farm.example"); });
        agriEditor->TicketEmail->trigger();
    }
    ASSERT_TRUE(pdfText(file).contains("net 18000")) << pdfText(file).toStdString();
    agriList()->first();
    agriList()->edit();
    agriList()->fieldByName("gross")->setAsInteger(32000);
    agriList()->post();
    {
        ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@farm.example"); });
        agriEditor->TicketEmail->trigger();
    }
    EXPECT_TRUE(pdfText(file).contains("net 20000")) << pdfText(file).toStdString();
    ASSERT_EQ(sink.messages().size(), 2);
}

// A cancelled mail sends nothing; on a computer where mail is not set up, Email says so, and
// where to set it up, before any file is written for a mail that cannot go.
TEST_P(AgriTicketEditorActions, ACancelSendsNothingAndMailNotSetUpIsToldBeforeAnyFileIsWritten)
{
    addAgriPrinter("Office", "Grain %ld", pdfFolder());
    openAgri();
    agriView()->selectRecords({0, 2});
    {
        ComposeAnswer cancel(false);
        agriEditor->TicketEmail->trigger();
        EXPECT_EQ(cancel.shown, 1);
    }
    EXPECT_EQ(writtenPdfs(), (QStringList{"Grain 301.pdf", "Grain 303.pdf"}));
    EXPECT_TRUE(sink.messages().isEmpty());
    {
        TDMEmailSettings settings;
        settings.IdSMTPSettings.Tag = 0;
    }
    QDir(pdfFolder()).removeRecursively();
    ComposeAnswer send(true);
    const qsizetype before = answerer->texts().size();
    agriEditor->TicketEmail->trigger();
    EXPECT_EQ(answerer->texts().mid(before),
              QStringList{"Email has not been sent.\n\nEmail is not set up: switch it on (Enabled) on the Email page of the settings."});
    EXPECT_EQ(send.shown, 0);
    EXPECT_TRUE(writtenPdfs().isEmpty());
    EXPECT_TRUE(sink.messages().isEmpty());
}

TEST_P(AgriTicketEditorActions, NoPrinterRowOrNoTicketsMailsNothing)
{
    openAgri();
    ComposeAnswer send(true);
    agriEditor->TicketEmail->trigger();
    EXPECT_EQ(send.shown, 0);
    agriEditor->ChooseTicketTable("tickets_b");
    agriEditor->TicketEmail->trigger();
    EXPECT_EQ(answerer->texts().last(), "There are no Tickets to email.");
    EXPECT_EQ(send.shown, 0);
    EXPECT_TRUE(sink.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriTicketEditorActions, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

// ---- Restore ----

class AgriTicketRestore : public AgriEditorFixture {
protected:
    void SetUp() override
    {
        AgriEditorFixture::SetUp();
        if (IsSkipped())
            return;
        for (int number : {401, 402, 403})
            serials << addTicket(number, "2025-03-05 10:00:00");
        db()->execSQL("INSERT INTO shipment_ticket_attachment (serial_number, source_file_name) VALUES (:s, 'scale.jpg')", {serials.at(1)});
        db()->execSQL("INSERT INTO vndrel30_ticket_cash_sale (ticket_table, serial_number) VALUES ('shipment_ticket', :s)", {serials.at(1)});
        for (int serial : serials)
            db()->execSQL("DELETE FROM shipment_ticket WHERE serial_number = :s", {serial});
        openAgri();
        chooseAgriDeleted();
    }

    void clickRestore() { agriEditor->cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Custom); }
    int active() { return count("SELECT COUNT(*) FROM shipment_ticket"); }
    int deleted() { return count("SELECT COUNT(*) FROM shipment_ticket_deleted"); }

    QList<int> serials;
};

TEST_P(AgriTicketRestore, TheChosenTicketsComeBackWithTheirSerialNumbersAndCompanions)
{
    ASSERT_EQ(agriList()->recordCount(), 3);
    agriEditor->cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Last);
    EXPECT_EQ(active(), 0) << "only the Restore button restores";

    // One ticked row while another has the focus: the focused row alone.
    agriList()->locate("serial_number", serials.at(1));
    clickRestore();
    EXPECT_EQ(active(), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(count("SELECT ticket_number FROM shipment_ticket WHERE serial_number = :s", {serials.at(1)}), 402);
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket_attachment WHERE serial_number = :s", {serials.at(1)}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_cash_sale WHERE ticket_table = 'shipment_ticket' AND serial_number = :s",
                    {serials.at(1)}),
              1);
    EXPECT_EQ(deleted(), 2);
    EXPECT_EQ(agriList()->recordCount(), 2) << "the restored ticket leaves the deleted list";

    agriView()->selectRecords({0, 1});
    clickRestore();
    EXPECT_EQ(active(), 3);
    EXPECT_EQ(deleted(), 0);
    for (int serial : serials)
        EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE serial_number = :s", {serial}), 1);
    EXPECT_EQ(agriList()->recordCount(), 0);
    // An empty list restores nothing and raises nothing.
    const int texts = int(answerer->texts().size());
    clickRestore();
    EXPECT_EQ(answerer->texts().size(), texts);
    EXPECT_EQ(active(), 3);
}

QStringList refuseRemovalSql(TicketEngine engine)
{
    return RefuseDeletesSql(engine, QStringLiteral("shipment_ticket_deleted"), QStringLiteral("refuse_removal"), QStringLiteral("refused"));
}

TEST_P(AgriTicketRestore, ARefusedRemovalLeavesBothTablesAndIsShown)
{
    for (const QString &sql : refuseRemovalSql(GetParam()))
        db()->execSQL(sql);
    agriView()->selectRecords({0, 1, 2});
    clickRestore();
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(active(), 0) << "no copy stays behind";
    EXPECT_EQ(deleted(), 3);
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_TRUE(answerer->texts().last().contains("refused")) << answerer->texts().last().toStdString();
    EXPECT_EQ(agriList()->recordCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriTicketRestore, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// Restore of ticket 402 while another computer holds its deleted row (on SQLite any computer
// saving holds the file): the restore waits beside the window, Cancel restores nothing, the lock
// wait is told in plain words, and let go the ticket comes back.
class AgriTicketRestoreUnderLock : public AgriTicketRestore {
protected:
    void SetUp() override
    {
        AgriTicketRestore::SetUp();
        if (IsSkipped())
            return;
        other = std::make_unique<HeldByOtherComputer>(*db());
        ASSERT_TRUE(agriList()->locate("serial_number", serials.at(1)));
        asked = answerer->texts().size();
    }
    void TearDown() override
    {
        other.reset();
        AgriTicketRestore::TearDown();
    }
    void hold() { other->hold(QStringLiteral("SELECT serial_number FROM shipment_ticket_deleted WHERE serial_number = %1").arg(serials.at(1))); }
    QStringList told() const { return answerer->texts().mid(asked); }
    void expectNothingRestored()
    {
        EXPECT_EQ(active(), 0) << "no copy stays behind";
        EXPECT_EQ(deleted(), 3);
        EXPECT_EQ(agriList()->recordCount(), 3);
        EXPECT_FALSE(db()->inTransaction());
    }

    std::unique_ptr<HeldByOtherComputer> other;
    qsizetype asked = 0;
};

TEST_P(AgriTicketRestoreUnderLock, CancelRestoresNothingTheLockWaitIsToldAndLetGoTheTicketComesBack)
{
    QString shownTable = db()->execSQLScalar("SELECT description FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'").toString();
    if (shownTable.trimmed().isEmpty())
        shownTable = "shipment_ticket";
    hold();
    ExpectCancelledBesideTheWindow([&] { clickRestore(); }, QStringLiteral("Moving ticket 402 to %1...").arg(shownTable),
                                   GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000);
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    other->letGo();
    expectNothingRestored();

    if (GetParam() == TicketEngine::MariaDB)
        db()->execSQL("SET SESSION innodb_lock_wait_timeout = 50");
    ASSERT_TRUE(agriList()->locate("serial_number", serials.at(1)));
    hold();
    ExpectToldAfterTheLockWait([&] { clickRestore(); }, [&] { return told(); }, QString::fromLatin1(TDMTickets::MoveInUseMessage));
    other->letGo();
    expectNothingRestored();

    asked = answerer->texts().size();
    ASSERT_TRUE(agriList()->locate("serial_number", serials.at(1)));
    clickRestore();
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    EXPECT_EQ(count("SELECT ticket_number FROM shipment_ticket WHERE serial_number = :s", {serials.at(1)}), 402);
    EXPECT_EQ(deleted(), 2);
    EXPECT_EQ(agriList()->recordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriTicketRestoreUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
