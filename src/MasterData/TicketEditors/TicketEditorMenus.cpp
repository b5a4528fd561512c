/*
 * Gives a ticket editor's print and email buttons drop-down menus, and holds the checks to make
 * before tickets are printed or emailed. The menu entries trigger the editor's own actions, except
 * for printing the grid, which the caller supplies as a function. The checks tell the user
 * themselves why nothing will happen, so a caller only has to stop on false or on an empty list.
 */
#include "MasterData/TicketEditors/TicketEditorMenus.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

void information(const QString &text)
{
    Ui::MessageDlg(text, Ui::MsgDlgType::Information, Ui::mbOK);
}

QAction *menuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

} // namespace

// The menus are children of the editor, so the returned pointers are valid only as long as it
// lives. The printGrid connection ends with the editor too, but whatever the function captures
// must last until then.
TTicketEditorMenus AddTicketEditorMenus(TFrameEditor *editor, const std::function<void()> &printGrid)
{
    TTicketEditorMenus menus;
    menus.PopupMenuPrint = new QMenu(editor);
    menus.PopupMenuPrint->setObjectName(QStringLiteral("PopupMenuPrint"));
    menus.PopupMenuItemPrintGrid = menuItem(menus.PopupMenuPrint, "PopupMenuItemPrintGrid", QStringLiteral("Grid"));
    menus.PopupMenuItemPrintGrid->setIcon(editor->ActionQGridExport->icon());
    QObject::connect(menus.PopupMenuItemPrintGrid, &QAction::triggered, editor, printGrid);
    menus.PopupMenuItemPrintTicket = menuItem(menus.PopupMenuPrint, "PopupMenuItemPrintTicket", QStringLiteral("Ticket"));
    QObject::connect(menus.PopupMenuItemPrintTicket, &QAction::triggered, editor->ActionFilePrint, &QAction::trigger);
    menus.PopupMenuEmail = new QMenu(editor);
    menus.PopupMenuEmail->setObjectName(QStringLiteral("PopupMenuEmail"));
    menus.EmailGrid1 = menuItem(menus.PopupMenuEmail, "EmailGrid1", QStringLiteral("Grid"));
    QObject::connect(menus.EmailGrid1, &QAction::triggered, editor->ActionQGridEmail, &QAction::trigger);
    menus.TicketEmail = menuItem(menus.PopupMenuEmail, "TicketEmail", QStringLiteral("Ticket"));
    QObject::connect(menus.TicketEmail, &QAction::triggered, editor->ActionEmail, &QAction::trigger);
    QAction *email = editor->ActionEmail;
    QAction *ticketEmail = menus.TicketEmail;
    // changed fires for any property of the action; only the enabled state is carried over to the
    // menu entry.
    QObject::connect(email, &QAction::changed, ticketEmail, [email, ticketEmail] { ticketEmail->setEnabled(email->isEnabled()); });
    // The signal reports later changes only, so the present state is copied once by hand.
    ticketEmail->setEnabled(email->isEnabled());
    const std::pair<const char *, QMenu *> buttons[] = {{"cxButtonFilePrint", menus.PopupMenuPrint}, {"cxButtonEmail", menus.PopupMenuEmail}};
    for (const auto &[name, menu] : buttons) {
        auto *button = editor->findChild<QToolButton *>(QString::fromLatin1(name));
        // An editor without this button still gets the menu in the returned struct.
        if (!button)
            continue;
        // MenuButtonPopup keeps the button's own click and opens the menu from its arrow.
        TFrameEditor::SetToolButtonMenu(button, menu, QToolButton::MenuButtonPopup, 40);
    }
    return menus;
}

// A missing dataset and every state but Browse get the same message. An empty list in Browse
// passes; ChosenTicketsToPrint reports that case.
bool TicketListReadyToPrint(const Data::Dataset *dataset)
{
    if (dataset && dataset->state() == Data::DatasetState::Browse)
        return true;
    information(QStringLiteral("The current Ticket must be saved before printing."));
    return false;
}

bool TicketListReadyToEmail(const Data::Dataset *dataset)
{
    // Emptiness is tested before the state, so a closed or empty list is reported as having no
    // tickets and not as unsaved.
    if (!dataset || !dataset->isActive() || dataset->isEmpty()) {
        information(QStringLiteral("There are no Tickets to email."));
        return false;
    }
    if (dataset->state() != Data::DatasetState::Browse) {
        information(QStringLiteral("The current Ticket must be saved before emailing."));
        return false;
    }
    return true;
}

TTicketList ChosenTicketsToPrint(Ui::GridTableView *view)
{
    // Takes the tickets under the Chosen rule. An empty list is still returned after the message,
    // so the caller must test it.
    const TTicketList chosen = CollectSelectedTickets(view, TTicketSelectionRule::Chosen).Tickets;
    if (chosen.isEmpty())
        information(QStringLiteral("There are no Tickets to print."));
    return chosen;
}
