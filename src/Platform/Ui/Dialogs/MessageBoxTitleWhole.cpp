#include "Platform/Ui/Dialogs/MessageBoxTitleWhole.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

namespace Ui {

namespace {

constexpr const char *WidenedMark = "vendrelWidenedForItsTitle";

} // namespace

void MessageBoxTitleWhole::install()
{
    if (!qApp || qApp->findChild<MessageBoxTitleWhole *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new MessageBoxTitleWhole(qApp));
}

void MessageBoxTitleWhole::widen(QMessageBox *box)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid || box->property(WidenedMark).toBool())
        return;
    box->setProperty(WidenedMark, true);
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const QString shown = box->windowTitle() + QStringLiteral(" \u2014 ") + QApplication::applicationDisplayName();
    const QFontMetrics metrics(titleFont);
    // The title bar's icon and its three buttons, each about two lines of text wide.
    const int titleBarButtons = 8 * metrics.height();
    const int wanted = metrics.horizontalAdvance(shown) + titleBarButtons;
    // The box sizes itself to its layout's least width as it shows.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1, grid->columnCount());
}

bool MessageBoxTitleWhole::eventFilter(QObject *watched, QEvent *event)
{
    // Before the box's own show, which gives it its size.
    if (event->type() == QEvent::Show)
        if (auto *box = qobject_cast<QMessageBox *>(watched))
            widen(box);
    return QObject::eventFilter(watched, event);
}

} // namespace Ui
