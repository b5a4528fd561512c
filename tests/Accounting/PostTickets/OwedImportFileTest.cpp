#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Accounting/PostTickets/PostTicketsExport.h"
#include "MasterData/InvoiceEditors/FrameEditorInvoice.h"
#include "MasterData/InvoiceEditors/InvoiceEditorScreen.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Dialogs/BrowseForFolderAction.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "support/Fakes/PlacesThatTakeNoFile.h"
#include "support/Fakes/SmallDisk.h"
#include "support/TestEnvironment.h"

#include "PostTicketsWizardFixture.h"

namespace {

// The import file a posting run owes, on each engine: known from the run's commit until the file
// is written, whatever stops the program between the two.
class OwedImportFile : public PostTicketsWizardFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        PostTicketsWizardFixture::SetUp();
        if (!prepare(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        answerer = std::make_unique<DialogAnswerer>();
    }

    int postedTickets() { return db()->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IS NOT NULL").toInt(); }
};

// The program is killed after the run's commit and before its file: the overwrite question, asked
// between the two, ends the process. At the next start the invoices are posted and the file is
// owed: told, listed in the Invoices tile, and made there byte for byte as the direct export.
TEST_P(OwedImportFile, APostingKilledBeforeItsFileOwesTheFileUntilTheInvoicesTileMakesIt)
{
    addSale(11, "ACME", "2026-04-03");
    addSale(12, "ACME", "2026-04-04");
    const QString path = out(QStringLiteral("Yard A Invoice 500 to 500.csv"));
    Sys::WriteFileReplacing(path, "an earlier run's file");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            answerer->setBeforeAnswer([] { std::_Exit(9); });
            TFrameLayoutPostTickets *f = open();
            chooseExport(f->cxRadioButtonQuickBooks);
            finish();
            // The run is told its sessions ended while they are still being ended: the process
            // ends with them, as the stopped computer does, and not here.
            (void)QTest::qWaitFor([] { return false; }, 20000);
            std::_Exit(0);
        },
        testing::ExitedWithCode(9), "");
    // The next start: a session of its own (the killed program's statements died with it). The
    // earlier run's file still under the planned name is not taken for this run's.
    db()->close();
    db()->open();
    PendingImportFiles::Settle(*db());
    ASSERT_TRUE(QFile::remove(path));

    EXPECT_EQ(postedTickets(), 2) << "the run committed before it was killed";
    const QList<TPendingImportFile> owed = PendingImportFiles::List(*db());
    ASSERT_EQ(owed.size(), 1);
    EXPECT_EQ(owed.first().Description(), "Invoice 500 of Yard A: the QuickBooks import file");
    EXPECT_EQ(PendingImportFiles::Notice(owed), "Posted invoices are still without their accounting import file:\n"
                                                "- Invoice 500 of Yard A: the QuickBooks import file\n\n"
                                                "Open the Invoices tile and click Create Import Files to write them.");

    std::unique_ptr<QObject> module;
    std::unique_ptr<TFrameEditorInvoice> invoices = openInvoices(module);
    EXPECT_TRUE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
    EXPECT_EQ(invoices->cxLabelOwedImportFiles->markup(), "Invoice 500 of Yard A: the QuickBooks import file");
    answerer = std::make_unique<DialogAnswerer>();
    invoices->cxButtonCreateOwedImportFiles->click();
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_EQ(answerer->texts().last(), "Written:\n" + QDir::toNativeSeparators(path));
    EXPECT_EQ(bytesOf(path), directExport(500, 500));
    EXPECT_FALSE(bytesOf(path).isEmpty());
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());
    EXPECT_FALSE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
}

// A run whose file is written owes nothing; one whose file failed owes it until the wizard's
// Create Import File Again writes it. The file fails here where the folder took the check: the
// file's name is taken by a folder.
TEST_P(OwedImportFile, OnlyAFileNotWrittenIsOwed)
{
    addSale(11, "ACME", "2026-04-03");
    TFrameLayoutPostTickets *f = open();
    chooseExport(f->cxRadioButtonQuickBooks);
    finish();
    EXPECT_EQ(f->CreatedFiles, QStringList{out(QStringLiteral("Yard A Invoice 500 to 500.csv"))});
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());

    freshRun();
    addSale(21, "ACME", "2026-04-05");
    f = open();
    chooseExport(f->cxRadioButtonQuickBooks);
    const QString blocked = out(QStringLiteral("Yard A Invoice 600 to 600.csv"));
    QDir().mkpath(blocked);
    for (int page = 0; page < wizard()->pageCount(); ++page) {
        wizard()->setActivePageIndex(page);
        shoot(f, QStringLiteral("post-tickets-page-%1").arg(page + 1));
    }
    wizard()->setActivePageIndex(6);
    answerer = std::make_unique<DialogAnswerer>(Ui::mbYes);
    finish(QStringLiteral("600"));
    shoot(f, QStringLiteral("post-tickets-last-page-failure"));
    f->hide();
    EXPECT_EQ(postedTickets(), 1);
    ASSERT_EQ(PendingImportFiles::List(*db()).size(), 1) << answerer->texts().join('\n').toStdString();
    {
        std::unique_ptr<QObject> module;
        std::unique_ptr<TFrameEditorInvoice> invoices = openInvoices(module);
        shoot(invoices.get(), QStringLiteral("invoices-tile-import-files-still-owed"), 740);
        EXPECT_TRUE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
        EXPECT_EQ(invoices->cxLabelOwedImportFiles->markup(), "Invoice 600 of Yard A: the QuickBooks import file");
    }
    EXPECT_EQ(PendingImportFiles::List(*db()).first().Inputs.FolderName, outFolder.path());
    QDir(blocked).removeRecursively();
    answerer = std::make_unique<DialogAnswerer>();
    f->cxButtonCreateImportFileAgain->click();
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty()) << answerer->texts().join('\n').toStdString();
    EXPECT_FALSE(bytesOf(blocked).isEmpty());
}

// The folder of the import file is looked at before anything is posted: missing (a ~/Documents
// this computer has none of), not writable or a file in its place, the clerk is told what it is;
// No posts nothing and owes nothing, Yes asks for another folder, a cancel there posts nothing,
// a folder chosen takes the file of the run.
TEST_P(OwedImportFile, AnExportFolderThatCannotTakeTheFileIsToldBeforeAnythingIsPosted)
{
    addSale(11, "ACME", "2026-04-03");
    const QString missing = outFolder.filePath(QStringLiteral("Documents"));
    const QString locked = outFolder.filePath(QStringLiteral("locked"));
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    struct Case {
        QString folder;
        QString problem;
    };
    QList<Case> cases{
        {missing, "The import file cannot be made in its folder: the folder does not exist.\n" + QDir::toNativeSeparators(missing)},
        {locked, "This computer may not write to the folder for the import file:\n" + QDir::toNativeSeparators(locked)},
    };
    // A missing folder and one without the right to write (the process folder is one) are cases
    // already: a file in the folder's place is the one left.
    for (const PlaceThatTakesNoFile &place : PlacesThatTakeNoFile(outFolder.path()))
        if (place.reason.contains(QStringLiteral("is a file")))
            cases.append({place.folder, QStringLiteral("The import file cannot be made in its folder: %1.\n%2").arg(place.reason, place.folder)});
    const QString question = QStringLiteral("\n\nNothing has been posted. Choose another folder for the import file?");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // No: nothing posted, nothing owed.
        TFrameLayoutPostTickets *f = open();
        chooseExport(f->cxRadioButtonQuickBooks);
        f->cxButtonEditImportFileFolderName->setText(c.folder);
        answerer = std::make_unique<DialogAnswerer>(Ui::mbNo);
        // Kept for a person to look at when the shots folder is set.
        answerer->setBeforeAnswer([&c] {
            const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
            if (QWidget *asked = QApplication::activeModalWidget(); asked && !shots.isEmpty() && QDir().mkpath(shots))
                asked->grab().save(QDir(shots).filePath(QStringLiteral("export-folder-question-%1.png").arg(QFileInfo(c.folder).fileName())));
        });
        finish();
        EXPECT_EQ(answerer->texts(), QStringList{c.problem + question});
        EXPECT_EQ(postedTickets(), 0);
        EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM vndrel30_invoice").toInt(), 0);
        EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());

        // Yes, then a cancel of the folder dialog: nothing posted either.
        f = open();
        chooseExport(f->cxRadioButtonQuickBooks);
        f->cxButtonEditImportFileFolderName->setText(c.folder);
        f->ActionChooseImportFileFolder->Prompt = [](QString &) { return false; };
        answerer = std::make_unique<DialogAnswerer>(Ui::mbYes);
        finish();
        EXPECT_EQ(postedTickets(), 0);
        EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());
    }
    // Yes and a folder chosen: the run posts and its file is written there.
    const QString chosen = outFolder.filePath(QStringLiteral("chosen"));
    QDir().mkpath(chosen);
    TFrameLayoutPostTickets *f = open();
    chooseExport(f->cxRadioButtonQuickBooks);
    f->cxButtonEditImportFileFolderName->setText(missing);
    QString offered;
    f->ActionChooseImportFileFolder->Prompt = [&](QString &folder) {
        offered = folder;
        folder = chosen;
        return true;
    };
    answerer = std::make_unique<DialogAnswerer>(Ui::mbYes);
    finish();
    EXPECT_EQ(offered, missing);
    EXPECT_EQ(postedTickets(), 1);
    EXPECT_EQ(f->CreatedFiles, QStringList{QDir(chosen).filePath(QStringLiteral("Yard A Invoice 500 to 500.csv"))});
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The program killed at the completion message ("... has been created."), again and again and for
// every target that says it: the file is whole on disk, the run owes nothing, and the next start
// neither tells of an owed file nor writes a second one. Each kill is a run of its own (its own
// invoice, its own file).
TEST_P(OwedImportFile, AProgramKilledAtTheCompletionMessageOwesNoFileAndMakesNoSecond)
{
    struct Target {
        QRadioButton *TFrameLayoutPostTickets::*button;
        TPostTicketsExportTarget target;
        const char *file;
        const char *message;
    };
    const Target targets[] = {
        {&TFrameLayoutPostTickets::cxRadioButtonQuickBooks, TPostTicketsExportTarget::QuickBooks, "Yard A Invoice %1 to %1.csv",
         "The QuickBooks Export file has been created."},
        {&TFrameLayoutPostTickets::cxRadioButtonQuickBooksOnline, TPostTicketsExportTarget::QuickBooksOnline,
         "Yard A Invoice %1 to %1.csv", "The QuickBooks Export file has been created."},
        {&TFrameLayoutPostTickets::cxRadioButtonMaestro, TPostTicketsExportTarget::Maestro, nullptr,
         "The maestro* Export file has been created."},
    };
    constexpr int RunsEach = 6;
    int invoice = 500, sale = 11, kills = 0;
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const Target &t : targets)
        for (int run = 0; run < RunsEach; ++run, ++invoice, ++sale) {
            SCOPED_TRACE(invoice);
            QDir(outFolder.path()).removeRecursively();
            QDir().mkpath(outFolder.path());
            addSale(sale, "ACME", "2026-04-03");
            EXPECT_EXIT(
                {
                    answerer->setBeforeAnswer([&t, this] {
                        if (answerer->texts().value(answerer->texts().size() - 1).startsWith(QLatin1String(t.message)))
                            std::_Exit(9);
                    });
                    TFrameLayoutPostTickets *f = open();
                    chooseExport(f->*(t.button));
                    finish(QString::number(invoice));
                    std::_Exit(0);
                },
                testing::ExitedWithCode(9), "");
            ++kills;
            db()->close();
            db()->open();
            EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number = :n", {invoice}).toInt(), 1)
                << "the run committed before the message";
            EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty()) << "the file is written: nothing is owed";
            EXPECT_EQ(PendingImportFiles::Notice(PendingImportFiles::List(*db())), "");
            const QStringList files = QDir(outFolder.path()).entryList(QDir::Files);
            ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
            if (t.file) {
                EXPECT_EQ(files.first(), QString::fromLatin1(t.file).arg(invoice));
            }
            EXPECT_FALSE(bytesOf(out(files.first())).isEmpty());
            // The Invoices tile lists nothing, and its button writes nothing.
            std::unique_ptr<QObject> module;
            std::unique_ptr<TFrameEditorInvoice> invoices = openInvoices(module);
            EXPECT_FALSE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
            answerer = std::make_unique<DialogAnswerer>();
            invoices->cxButtonCreateOwedImportFiles->click();
            EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
            EXPECT_EQ(QDir(outFolder.path()).entryList(QDir::Files).size(), 1);
        }
    EXPECT_EQ(kills, 3 * RunsEach);
}

// The program killed after its file was renamed into place and before the run's owed entry went:
// another computer's lock holds the entry's removal back, and the program is killed (its session
// on the server ended first) the moment the file lands under its name. The next start finds the run's own file in place of the earlier one
// of that name and owes nothing.
TEST_P(OwedImportFile, AProgramKilledTheMomentItsFileIsInPlaceOwesNoFileAtTheNextStart)
{
    addSale(11, "ACME", "2026-04-03");
    const QString name = QStringLiteral("Yard A Invoice 500 to 500.csv");
    const QString path = out(name);
    Sys::WriteFileReplacing(path, "an earlier run's file");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            QSqlDatabase other;
            answerer = std::make_unique<DialogAnswerer>(Ui::mbYes);
            // At the question whether to write over the earlier file (the run has committed).
            answerer->setBeforeAnswer([&] {
                // Another computer's change of the owed entries, not yet committed.
                if (scratch) {
                    other = scratchConnection(QStringLiteral("other-computer"));
                } else {
                    other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-computer"));
                    other.setDatabaseName(sqliteFile);
                    other.open();
                }
                if (!other.transaction() || !QSqlQuery(other).exec(QStringLiteral("UPDATE vndrel30_invoice_file SET folder_name = folder_name")))
                    std::_Exit(3);
                // A server goes on with a statement whose program died: the removal, sent or held
                // back by the lock, would be done the moment the lock goes with the process. So
                // the program's sessions (its own, and the one its export runs on beside the
                // window) end on the server first, as a stopped computer's do: the one that waits
                // on the lock last, so that the program goes no further once it is told.
                const bool pg = GetParam() == TicketEngine::PostgreSQL;
                QString others;
                if (scratch) {
                    QSqlQuery id(other);
                    if (!id.exec(pg ? QStringLiteral("SELECT pg_backend_pid()") : QStringLiteral("SELECT CONNECTION_ID()")) || !id.next())
                        std::_Exit(6);
                    others = pg ? QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND pid NOT IN (pg_backend_pid(), %1) "
                                                     "ORDER BY state = 'active'")
                                      .arg(id.value(0).toLongLong())
                                : QStringLiteral("SELECT id FROM information_schema.processlist WHERE db = DATABASE() AND id NOT IN (CONNECTION_ID(), %1) "
                                                     "ORDER BY command <> 'Sleep'")
                                      .arg(id.value(0).toLongLong());
                }
                const auto endSessions = [this, pg, others] {
                    if (others.isEmpty())
                        return true;
                    QSqlDatabase ends = scratchConnection(QStringLiteral("ends-the-session"));
                    QSqlQuery list(ends);
                    if (!list.exec(others))
                        return false;
                    QStringList ids;
                    while (list.next())
                        ids << list.value(0).toString();
                    for (const QString &session : std::as_const(ids))
                        if (!QSqlQuery(ends).exec(pg ? QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(session)
                                                     : QStringLiteral("KILL CONNECTION %1").arg(session)))
                            return false;
                    return true;
                };
                // The program ends the moment the run's file lands under its name.
                const int watch = inotify_init1(IN_CLOEXEC);
                if (watch < 0 || inotify_add_watch(watch, QFile::encodeName(outFolder.path()).constData(), IN_MOVED_TO) < 0)
                    std::_Exit(4);
                std::thread([watch, name, endSessions] {
                    alignas(inotify_event) char buffer[4096];
                    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
                        for (ssize_t at = 0; at < got;) {
                            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                            if (event->len && QFile::decodeName(event->name) == name) {
                                if (!endSessions())
                                    std::_Exit(5);
                                std::_Exit(9);
                            }
                            at += ssize_t(sizeof(inotify_event) + event->len);
                        }
                }).detach();
            });
            TFrameLayoutPostTickets *f = open();
            chooseExport(f->cxRadioButtonQuickBooks);
            finish();
            // The run is told its sessions ended while they are still being ended: the process
            // ends with them, as the stopped computer does, and not here.
            (void)QTest::qWaitFor([] { return false; }, 20000);
            std::_Exit(0);
        },
        testing::ExitedWithCode(9), "");
    db()->close();
    db()->open();
    EXPECT_EQ(postedTickets(), 1);
    EXPECT_EQ(bytesOf(path), directExport(500, 500)) << "the run's file is whole in place";
    ASSERT_EQ(PendingImportFiles::List(*db()).size(), 1) << "killed before the entry went";

    PendingImportFiles::Settle(*db());
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());
    EXPECT_EQ(bytesOf(path), directExport(500, 500)) << "settling writes nothing";
}

// An owed run whose file of the planned name is on disk (written before the owed entry could go):
// "Create Import Files" names the file and the day it was written and asks; No writes nothing and
// keeps it owed, Yes writes it again. The clerk chooses the folder the files go to.
TEST_P(OwedImportFile, CreateImportFilesAsksBeforeWritingAFileAgainAndWritesWhereTheClerkChooses)
{
    addSale(11, "ACME", "2026-04-03");
    TPendingImportFile owed;
    owed.Target = TPostTicketsExportTarget::QuickBooks;
    owed.Industry = 1;
    owed.Inputs.TableName = QStringLiteral("tickets_a");
    owed.Inputs.TableDescription = QStringLiteral("Yard A");
    owed.Inputs.FirstInvoiceNumber = owed.Inputs.LastInvoiceNumber = 500;
    owed.Inputs.InvoiceDateValue = QDate(2026, 4, 30);
    owed.Inputs.FolderName = outFolder.filePath(QStringLiteral("no-such-folder"));
    db()->execSQL("UPDATE tickets_a SET invoice_number = 500");
    db()->execSQL("INSERT INTO vndrel30_invoice (invoice_number, invoice_date, table_name) VALUES (500, '2026-04-30', 'tickets_a')");
    PendingImportFiles::PrepareTable();
    PendingImportFiles::Record(*db(), owed);
    const QString chosen = outFolder.filePath(QStringLiteral("chosen"));
    QDir().mkpath(chosen);
    const QString path = QDir(chosen).filePath(QStringLiteral("Yard A Invoice 500 to 500.csv"));
    Sys::WriteFileReplacing(path, "the file written before");

    std::unique_ptr<QObject> module;
    std::unique_ptr<TFrameEditorInvoice> invoices = openInvoices(module);
    QString offered;
    invoices->ActionChooseImportFileFolder->Prompt = [&](QString &folder) {
        offered = folder;
        folder = chosen;
        return true;
    };
    answerer = std::make_unique<DialogAnswerer>(Ui::mbNo);
    invoices->cxButtonCreateOwedImportFiles->click();
    EXPECT_EQ(offered, owed.Inputs.FolderName) << "the run's folder is offered first";
    ASSERT_EQ(answerer->texts().size(), 2) << answerer->texts().join('\n').toStdString();
    const QString when = QLocale().toString(QFileInfo(path).lastModified(), QLocale::ShortFormat);
    EXPECT_EQ(answerer->texts().first(), "Invoice 500 of Yard A: the QuickBooks import file was already written on " + when + ":\n" +
                                             QDir::toNativeSeparators(path) +
                                             "\n\nIf it was imported, writing it again and importing it would book these invoices "
                                             "twice.\n\nWrite the file again?");
    EXPECT_EQ(answerer->texts().last(), "Not written, still owed:\nInvoice 500 of Yard A: the QuickBooks import file");
    EXPECT_EQ(bytesOf(path), "the file written before");
    EXPECT_EQ(PendingImportFiles::List(*db()).size(), 1);

    answerer = std::make_unique<DialogAnswerer>(Ui::mbYes);
    invoices->cxButtonCreateOwedImportFiles->click();
    EXPECT_EQ(bytesOf(path), directExport(500, 500));
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(owed.Inputs.FolderName)) << "nothing was written to the missing folder";
}

// A disk that fills once the folder has taken the check: here while the clerk is asked whether to
// write over an earlier file of the planned name, after the run committed. The file is not
// written and the clerk is told so in the program's words, with no word that it was made; the run
// stays owed, the earlier file is as it was and nothing half written lies beside it. "Create
// Import Files" into a folder of the full disk says the same and keeps the run owed; once there
// is room it writes the run's file.
TEST_P(OwedImportFile, AFullDiskWritesNoFileAndKeepsTheRunOwed)
{
    SmallDisk disk;
    VENDREL_REQUIRE_SMALL_DISK(disk);
    addSale(11, "ACME", "2026-04-03");
    addSale(12, "ACME", "2026-04-04");
    const QString name = QStringLiteral("Yard A Invoice 500 to 500.csv");
    const QString path = disk.filePath(name);
    const QString books = disk.filePath(QStringLiteral("books"));
    ASSERT_TRUE(QDir().mkpath(books));
    Sys::WriteFileReplacing(path, "an earlier run's file");
    // What a folder holds, the disk's filler left out.
    const auto holds = [](const QString &folder) {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    };
    const auto diskFull = [](const QString &file) {
        return QStringLiteral("The file %1 was not saved: the disk is full (folder %2).")
            .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
    };
    const QString owedRun = QStringLiteral("Invoice 500 of Yard A: the QuickBooks import file");

    TFrameLayoutPostTickets *f = open();
    chooseExport(f->cxRadioButtonQuickBooks);
    f->cxButtonEditImportFileFolderName->setText(disk.path());
    answerer = std::make_unique<DialogAnswerer>(Ui::mbYes);
    answerer->setBeforeAnswer([&] {
        if (answerer->texts().size() == 1)
            disk.fill();
    });
    finish();
    EXPECT_EQ(answerer->texts(), (QStringList{"Would you like to overwrite the existing file?", diskFull(path)}));
    EXPECT_EQ(postedTickets(), 2) << "the run committed before the disk filled";
    EXPECT_TRUE(f->CreatedFiles.isEmpty());
    EXPECT_TRUE(f->dxFormattedLabelExportFileName->markup().startsWith(
        QStringLiteral("The import file was not written.\n\nThe invoices 500 to 500 stay posted without their import file.")))
        << f->dxFormattedLabelExportFileName->markup().toStdString();
    EXPECT_TRUE(f->cxButtonCreateImportFileAgain->isVisibleTo(f));
    EXPECT_EQ(bytesOf(path), "an earlier run's file");
    EXPECT_EQ(holds(disk.path()), QStringList{name}) << "nothing half written beside it";
    ASSERT_EQ(PendingImportFiles::List(*db()).size(), 1);
    EXPECT_EQ(PendingImportFiles::List(*db()).first().Description(), owedRun);
    f->hide();

    std::unique_ptr<QObject> module;
    std::unique_ptr<TFrameEditorInvoice> invoices = openInvoices(module);
    invoices->ActionChooseImportFileFolder->Prompt = [&](QString &folder) {
        folder = books;
        return true;
    };
    answerer = std::make_unique<DialogAnswerer>();
    invoices->cxButtonCreateOwedImportFiles->click();
    const QString made = QDir(books).filePath(name);
    EXPECT_EQ(answerer->texts(), (QStringList{diskFull(made), "Not written, still owed:\n" + owedRun}));
    EXPECT_EQ(holds(books), QStringList());
    EXPECT_EQ(PendingImportFiles::List(*db()).size(), 1);
    EXPECT_TRUE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
    EXPECT_EQ(invoices->cxLabelOwedImportFiles->markup(), owedRun);

    disk.free();
    answerer = std::make_unique<DialogAnswerer>();
    invoices->cxButtonCreateOwedImportFiles->click();
    EXPECT_EQ(answerer->texts(), (QStringList{"The QuickBooks Export file has been created.", "Written:\n" + QDir::toNativeSeparators(made)}));
    EXPECT_EQ(bytesOf(made), directExport(500, 500));
    EXPECT_EQ(holds(books), QStringList{name});
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());
    EXPECT_FALSE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
}

// The runs a retail site posted into files that write nothing there (Sage 300, maestro*, Custom,
// Sage Excel, QuickBooks Online: each would bill every sale by its header alone) can never have
// their file. Beside a QuickBooks file a standard run owes, the start's notice and the Invoices
// tile say which file, why and what to do; a cancel of the folder takes nothing off the list;
// Create Import Files writes the QuickBooks file and takes the others off the list, telling them
// again, and the tickets and invoices are as they were. With only such files listed no folder is
// asked for.
TEST_P(OwedImportFile, AFileThatCanNeverBeWrittenIsToldWithWhyAndTakenOffTheListLosingNothing)
{
    using Target = TPostTicketsExportTarget;
    const struct {
        Target target;
        int invoice;
        const char *name;
    } refused[] = {{Target::Sage300, 501, "Sage 300"},
                   {Target::Maestro, 502, "maestro*"},
                   {Target::Custom, 503, "Custom"},
                   {Target::SageExcel, 504, "Sage Excel"},
                   {Target::QuickBooksOnline, 505, "QuickBooks Online"}};
    PendingImportFiles::PrepareTable();
    const auto post = [&](int ticket, int invoice, Target target, int industry) {
        const int serial = addSale(ticket, "ACME", "2026-04-03");
        db()->execSQL("UPDATE tickets_a SET invoice_number = :i WHERE serial_number = :s", {invoice, serial});
        db()->execSQL("INSERT INTO vndrel30_invoice (invoice_number, invoice_date, table_name) VALUES (:i, '2026-04-30', 'tickets_a')",
                      {invoice});
        TPendingImportFile owed;
        owed.Target = target;
        owed.Industry = industry;
        owed.Inputs.TableName = QStringLiteral("tickets_a");
        owed.Inputs.TableDescription = QStringLiteral("Yard A");
        owed.Inputs.FirstInvoiceNumber = owed.Inputs.LastInvoiceNumber = invoice;
        owed.Inputs.InvoiceDateValue = QDate(2026, 4, 30);
        owed.Inputs.FolderName = outFolder.path();
        PendingImportFiles::Record(*db(), owed);
    };
    post(11, 500, Target::QuickBooks, 1);
    for (const auto &r : refused)
        post(r.invoice - 480, r.invoice, r.target, 5);
    const auto rows = [this] {
        QStringList seen;
        for (const char *sql : {"SELECT serial_number, ticket_number, invoice_number, item_total FROM tickets_a ORDER BY serial_number",
                                "SELECT invoice_number, invoice_date, table_name FROM vndrel30_invoice ORDER BY invoice_number"}) {
            QSqlQuery query(db()->database());
            EXPECT_TRUE(query.exec(QString::fromLatin1(sql)));
            while (query.next())
                seen << query.value(0).toString() + '|' + query.value(1).toString() + '|' + query.value(2).toString();
        }
        return seen;
    };
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 12);

    const auto why = [](const char *name) {
        return QStringLiteral("The %1 file is not written for a retail site: it would bill each sale by its header, without the materials "
                              "and amounts of its lines.")
            .arg(QLatin1String(name));
    };
    const QString advice = QStringLiteral("Their invoices stay posted as they are, with their tickets: enter them in your accounting package "
                                          "by hand (the Invoices tile lists them), and post the next runs with a file the Post Tickets "
                                          "wizard offers for the site.");
    const QString quickBooks = QStringLiteral("Invoice 500 of Yard A: the QuickBooks import file");
    QStringList told, listed{quickBooks};
    for (const auto &r : refused) {
        const QString file = QStringLiteral("Invoice %1 of Yard A: the %2 import file").arg(r.invoice).arg(QLatin1String(r.name));
        told << QStringLiteral("- %1. %2").arg(file, why(r.name));
        listed << QStringLiteral("%1 cannot be written. %2 Create Import Files takes it off this list.").arg(file, why(r.name));
    }
    EXPECT_EQ(PendingImportFiles::Notice(PendingImportFiles::List(*db())).toStdString(),
              ("Posted invoices are still without their accounting import file:\n- " + quickBooks +
               "\n\nOpen the Invoices tile and click Create Import Files to write them.\n\n"
               "The accounting import files of 5 posting runs can never be written:\n" +
               told.join('\n') + "\n\n" + advice + "\nCreate Import Files in the Invoices tile takes them off the list.")
                  .toStdString());

    std::unique_ptr<QObject> module;
    std::unique_ptr<TFrameEditorInvoice> invoices = openInvoices(module);
    shoot(invoices.get(), QStringLiteral("invoices-tile-import-files-that-cannot-be-written"), 740);
    EXPECT_TRUE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
    EXPECT_EQ(invoices->cxLabelOwedImportFiles->markup().toStdString(), listed.join('\n').toStdString());

    // The clerk cancels the folder: nothing is written, nothing goes off the list.
    invoices->ActionChooseImportFileFolder->Prompt = [](QString &) { return false; };
    invoices->cxButtonCreateOwedImportFiles->click();
    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(PendingImportFiles::List(*db()).size(), 6);
    EXPECT_EQ(invoices->cxLabelOwedImportFiles->markup().toStdString(), listed.join('\n').toStdString());

    invoices->ActionChooseImportFileFolder->Prompt = [](QString &) { return true; };
    invoices->cxButtonCreateOwedImportFiles->click();
    const QString written = out(QStringLiteral("Yard A Invoice 500 to 500.csv"));
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_EQ(answerer->texts().last().toStdString(), ("Written:\n" + QDir::toNativeSeparators(written) +
                                                       "\n\nCannot be written, taken off the list:\n" + told.join('\n') + "\n\n" + advice)
                                                          .toStdString());
    EXPECT_EQ(bytesOf(written), directExport(500, 500));
    EXPECT_EQ(QDir(outFolder.path()).entryList(QDir::Files), QStringList{QFileInfo(written).fileName()}) << "no other file was made";
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());
    EXPECT_FALSE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
    EXPECT_EQ(PendingImportFiles::Notice(PendingImportFiles::List(*db())), QString()) << "the next start tells nothing";
    EXPECT_EQ(rows(), before) << "a ticket or an invoice changed";

    // Only a file that cannot be written listed: Create Import Files asks for no folder.
    post(30, 506, Target::Sage300, 5);
    invoices->RefreshOwedImportFiles();
    EXPECT_TRUE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
    bool asked = false;
    invoices->ActionChooseImportFileFolder->Prompt = [&asked](QString &) { return asked = true; };
    answerer = std::make_unique<DialogAnswerer>();
    invoices->cxButtonCreateOwedImportFiles->click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(answerer->texts().join('\n').toStdString(),
              ("Cannot be written, taken off the list:\n- Invoice 506 of Yard A: the Sage 300 import file. " + why("Sage 300") + "\n\n" + advice)
                  .toStdString());
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());
    EXPECT_FALSE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, OwedImportFile, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
