// The Invoices tile's list of the accounting import files that posting runs still owe, and the
// button that writes them with each run's own choices.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>

#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Database/DMDatabase.h"
#include "MasterData/InvoiceEditors/FrameEditorInvoice.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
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
    connect(cxButtonCreateOwedImportFiles, &QPushButton::clicked, this, &TFrameEditorInvoice::cxButtonCreateOwedImportFilesClick);
    // Above the list, where the clerk sees it first.
    dxLayoutControl1->moveItem(dxLayoutGroupOwedImportFiles, column, 0);
    dxLayoutGroupOwedImportFiles->setVisible(false);
}

void TFrameEditorInvoice::RefreshOwedImportFiles()
{
    QList<TPendingImportFile> files;
    if (DMDatabase && DMDatabase->IsConnected())
        files = PendingImportFiles::List(*DMDatabase->GetConnection());
    QStringList lines;
    for (const TPendingImportFile &file : files)
        lines << Ui::EscapeMarkup(file.Description());
    cxLabelOwedImportFiles->setMarkup(lines.join(QLatin1Char('\n')));
    dxLayoutGroupOwedImportFiles->setVisible(!files.isEmpty());
}

void TFrameEditorInvoice::cxButtonCreateOwedImportFilesClick()
{
    if (!DMDatabase || !DMDatabase->IsConnected())
        return;
    Data::Connection &connection = *DMDatabase->GetConnection();
    QStringList written, notWritten;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const TPendingImportFile &file : PendingImportFiles::List(connection)) {
        QString name;
        try {
            name = PendingImportFiles::Make(connection, file);
        } catch (const std::exception &error) {
            notWritten << QStringLiteral("%1: %2").arg(file.Description(), QString::fromUtf8(error.what()));
            continue;
        }
        // A run whose range held nothing for its file is no longer listed: its module said so.
        if (name.isEmpty() && PendingImportFiles::Owes(connection, file))
            notWritten << file.Description();
        else
            written << QDir::toNativeSeparators(name);
    }
    QApplication::restoreOverrideCursor();
    RefreshOwedImportFiles();
    QStringList told;
    if (!written.isEmpty())
        told << QStringLiteral("Written:\n%1").arg(written.join(QLatin1Char('\n')));
    if (!notWritten.isEmpty())
        told << QStringLiteral("Not written, still owed:\n%1").arg(notWritten.join(QLatin1Char('\n')));
    if (!told.isEmpty())
        Ui::MessageDlg(told.join(QStringLiteral("\n\n")), notWritten.isEmpty() ? Ui::MsgDlgType::Information : Ui::MsgDlgType::Warning,
                       Ui::mbOK);
}
