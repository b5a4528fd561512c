/*
 * Builds a hidden row of a close button and a text field and hands back plain pointers to its
 * widgets; nothing is connected here, so the button does nothing until the caller connects it.
 */
#include "Platform/Ui/Grid/FindPanel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace Ui {

// Qt parentage owns the widgets: deleting the panel deletes its button and field too.
FindPanel MakeFindPanel(QWidget *parent)
{
    FindPanel find;
    find.panel = new QWidget(parent);
    find.panel->setObjectName(QStringLiteral("FindPanel"));
    auto *layout = new QHBoxLayout(find.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    find.close = new QToolButton(find.panel);
    find.close->setObjectName(QStringLiteral("FindPanelClose"));
    find.close->setText(QStringLiteral("\u2715"));
    find.close->setToolTip(QCoreApplication::translate("Ui::FindPanel", "Close"));
    find.edit = new QLineEdit(find.panel);
    find.edit->setObjectName(QStringLiteral("FindPanelEdit"));
    find.edit->setPlaceholderText(QCoreApplication::translate("Ui::FindPanel", "Enter text to search..."));
    layout->addWidget(find.close);
    layout->addWidget(find.edit, 1);
    find.panel->hide();
    return find;
}

} // namespace Ui
