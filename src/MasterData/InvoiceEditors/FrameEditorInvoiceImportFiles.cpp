// The Invoices tile's list of the accounting import files that posting runs still owe, and the
// button that writes them with each run's own choices.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>

#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/SideSessionWork.h"
#include "MasterData/InvoiceEditors/FrameEditorInvoice.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Dialogs/BrowseForFolderAction.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Layout/LayoutControl.h"

void TFrameEditorInvoice::createOwedImportFilesGroup()
{
    Ui::LayoutGroup *column = dxLayoutControl1GroupGrid;
    dxLayoutGroupOwedImportFiles = column->addGroup(QStringLiteral("dxLayoutGroupOwedImportFiles"), QStringLiteral("Import Files Still Owed"));
    // The list, and under it at its left the button: the row is as wide as the grid's tool bar,
    // wider than the window, where a button at its right end would be out of sight.
    dxLayoutGroupOwedImportFiles->setDirection(Ui::LayoutGroup::Direction::Vertical);
    cxLabelOwedImportFiles = new Ui::MarkupLabel(this);
    cxLabelOwedImportFiles->setObjectName(QStringLiteral("cxLabelOwedImportFiles"));
    cxLabelOwedImportFiles->setWordWrap(true);
    dxLayoutGroupOwedImportFiles->addItem(QStringLiteral("dxLayoutItemOwedImportFiles"), QString(), cxLabelOwedImportFiles)->setCaptionVisible(false);
    cxButtonCreateOwedImportFiles = new QPushButton(QStringLiteral("Create Import Files"), this);
    cxButtonCreateOwedImportFiles->setObjectName(QStringLiteral("cxButtonCreateOwedImportFiles"));
    cxButtonCreateOwedImportFiles->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    dxLayoutGroupOwedImportFiles->addItem(QStringLiteral("dxLayoutItemCreateOwedImportFiles"), QString(), cxButtonCreateOwedImportFiles)
        ->setCaptionVisible(false);
    Ui::ConnectShowingErrors(cxButtonCreateOwedImportFiles, &QPushButton::clicked, this, &TFrameEditorInvoice::cxButtonCreateOwedImportFilesClick);
    ActionChooseImportFileFolder =
        new Ui::BrowseForFolderAction(QStringLiteral("ActionChooseImportFileFolder"), QStringLiteral("Choose a folder"), this);
    ActionChooseImportFileFolder->DialogCaption = QStringLiteral("Folder of the Import Files");
    // Above the list, where the clerk sees it first.
    dxLayoutControl1->moveItem(dxLayoutGroupOwedImportFiles, column, 0);
    dxLayoutGroupOwedImportFiles->setVisible(false);
}

void TFrameEditorInvoice::RefreshOwedImportFiles()
{
    QList<TPendingImportFile> files;
    if (DMDatabase && DMDatabase->IsConnected()) {
        const std::optional<QList<TPendingImportFile>> read = PendingImportFiles::ListBeside(*DMDatabase->GetConnection());
        // A read the clerk gave up leaves the list as it was shown.
        if (!read)
            return;
        files = *read;
    }
    QStringList lines;
    for (const TPendingImportFile &file : files)
        lines << Ui::EscapeMarkup(file.Listed());
    cxLabelOwedImportFiles->setMarkup(lines.join(QLatin1Char('\n')));
    dxLayoutGroupOwedImportFiles->setVisible(!files.isEmpty());
}

// Read as the opening's first lists are (TFirstListReads): a held table is told once with them and
// leaves the group as it is; the invoices' list read once free reads the files too.
void TFrameEditorInvoice::readOwedImportFilesWithTheList(bool quiet)
{
    TFirstListReads reads(quiet ? TFirstListReads::Held::Quiet : TFirstListReads::Held::Told);
    FOwedImportFilesAwaitTheList = !reads.Read(nullptr, [this] { RefreshOwedImportFiles(); });
}

namespace {

// A file of the planned name made before (by the run, or by an earlier "Create Import Files"): it
// is made again only when the clerk says so, once told which file and when it was written.
bool MayWriteAgain(const TPendingImportFile &file)
{
    const QString earlier = PendingImportFiles::EarlierFile(file);
    if (earlier.isEmpty())
        return true;
    const QString when = QLocale().toString(QFileInfo(earlier).lastModified(), QLocale::ShortFormat);
    return Ui::MessageDlg(QStringLiteral("%1 was already written on %2:\n%3\n\nIf it was imported, writing it again and importing it "
                                         "would book these invoices twice.\n\nWrite the file again?")
                              .arg(file.Description(), when, QDir::toNativeSeparators(earlier)),
                          Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) == Ui::mrYes;
}

} // namespace

void TFrameEditorInvoice::cxButtonCreateOwedImportFilesClick()
{
    if (!DMDatabase || !DMDatabase->IsConnected())
        return;
    Data::Connection &connection = *DMDatabase->GetConnection();
    QList<TPendingImportFile> files, unwritable;
    const std::optional<QList<TPendingImportFile>> owed = PendingImportFiles::ListBeside(connection);
    // Cancelled while the list was read: nothing is written, nothing taken off the list.
    if (!owed)
        return;
    for (const TPendingImportFile &file : *owed)
        (file.WhyNotWritable().isEmpty() ? files : unwritable) << file;
    if (files.isEmpty() && unwritable.isEmpty())
        return;
    // Where the files go: the clerk chooses, starting in the folder the first run named (which may
    // be gone on this computer). A cancel writes nothing and takes nothing off the list.
    if (!files.isEmpty() && !ActionChooseImportFileFolder->Choose(files.first().Inputs.FolderName))
        return;
    for (TPendingImportFile &file : files)
        file.Inputs.FolderName = ActionChooseImportFileFolder->Folder;
    // A file that can never be written (the list says why) goes off the list, told once more.
    QList<TPendingImportFile> dropped;
    QStringList written, notWritten, refused;
    for (const TPendingImportFile &file : std::as_const(unwritable)) {
        try {
            RunOnSideSession(connection, QStringLiteral("Import Files"), QStringLiteral("Taking %1 off the list...").arg(file.Description()),
                             [&](TSideWork &work) { PendingImportFiles::DropUnwritable(work.Connection, file); });
            dropped << file;
        } catch (const std::exception &error) {
            // A database that cannot take it now keeps it listed, with its reason.
            notWritten << QStringLiteral("%1: %2").arg(file.Description(), QString::fromUtf8(error.what()));
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (qsizetype at = 0; at < files.size(); ++at) {
        const TPendingImportFile &file = files.at(at);
        QString name;
        QApplication::restoreOverrideCursor();
        const bool again = MayWriteAgain(file);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!again) {
            notWritten << file.Description();
            continue;
        }
        PendingImportFiles::TWrittenImportFile made;
        try {
            made = PendingImportFiles::Write(connection, file);
        } catch (const std::exception &error) {
            notWritten << QStringLiteral("%1: %2").arg(file.Description(), QString::fromUtf8(error.what()));
            continue;
        }
        // Cancel leaves this run and the ones after it owed, as they were.
        if (made.Cancelled) {
            notWritten << QStringLiteral("%1: cancelled").arg(file.Description());
            for (qsizetype later = at + 1; later < files.size(); ++later)
                notWritten << files.at(later).Description();
            break;
        }
        // Refused for what its invoices hold: it would be refused again, so it is no longer owed.
        if (!made.Refused.isEmpty()) {
            refused << QStringLiteral("- %1. %2").arg(file.Description(), made.Refused);
            continue;
        }
        name = made.FileName;
        // A run whose range held nothing for its file is no longer listed: its module said so.
        if (name.isEmpty() && !made.NothingToWrite)
            notWritten << file.Description();
        else if (!name.isEmpty())
            written << QDir::toNativeSeparators(name);
    }
    QApplication::restoreOverrideCursor();
    RefreshOwedImportFiles();
    QStringList told;
    if (!written.isEmpty())
        told << QStringLiteral("Written:\n%1").arg(written.join(QLatin1Char('\n')));
    if (!notWritten.isEmpty())
        told << QStringLiteral("Not written, still owed:\n%1").arg(notWritten.join(QLatin1Char('\n')));
    if (!refused.isEmpty())
        told << QStringLiteral("Refused, taken off the list:\n%1").arg(refused.join(QLatin1Char('\n')));
    if (!dropped.isEmpty())
        told << PendingImportFiles::DroppedNotice(dropped);
    if (!told.isEmpty())
        Ui::MessageDlg(told.join(QStringLiteral("\n\n")),
                       notWritten.isEmpty() && refused.isEmpty() && dropped.isEmpty() ? Ui::MsgDlgType::Information : Ui::MsgDlgType::Warning,
                       Ui::mbOK);
}
