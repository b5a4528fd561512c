/*
 * Builds two modal windows: one confirms the date format of a text file to import, the other picks
 * the columns to export. Each function creates its frame inside a new window, fills it, sizes the
 * window to screen and content, runs it, reads the answer and deletes the frame. Both are local to
 * this source, so InstallImportExportWindows is what makes them reachable, by handing them to the
 * classes that ask the questions.
 */
#include "Accounting/Screens/ImportExportWindows.h"

#include <QDialog>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Accounting/ImportExportDialogs.h"
#include "Accounting/Screens/FrameLayoutFormatSettings.h"
#include "Accounting/Screens/FrameLayoutImportExport.h"
#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Data/BatchMove/TextDataDef.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Controls/Markup.h"

namespace {

// Sized as a share of the work area, and no narrower than the page's content: the two lists of
// columns with their buttons stand side by side, and a share of a small screen cut them off
// behind a sideways scroll bar. No window grows larger than its screen.
void sizeToWorkAreaAndContent(QDialog &window, TFrameLayout *page, unsigned heightPercent, unsigned widthPercent)
{
    SetSizeToWorkAreaPercent(&window, heightPercent, widthPercent, Ui::MainForm());
    const QScrollArea *view = page->dxLayoutControlFrameLayout;
    const int content = view->widget() ? view->widget()->minimumSizeHint().width() : 0;
    // The vertical scroll bar is counted even while hidden, so that its appearing does not take
    // width from the content. With content 700, a frame of 1, a bar of 16 and no margins, 718 is
    // needed: a window 600 wide grows, one 900 wide stays.
    const int needed = content + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width() + page->contentsMargins().left()
                       + page->contentsMargins().right();
    if (needed > window.width())
        Ui::ResizeWithinWorkArea(&window, QSize(needed, window.height()));
}

void confirmDateFormat(QWidget *parent, const QString &path, Data::TextDataDef &def)
{
    QDialog window(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setObjectName(QStringLiteral("FormFormatSettings"));
    window.setWindowTitle(QStringLiteral("Format Settings"));
    window.setSizeGripEnabled(true);
    auto *frame = Ui::Create<TFrameLayoutFormatSettings>(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    sizeToWorkAreaAndContent(window, frame, 80, 60);
    new Ui::OwnWindowPlacement(&window, Ui::DefaultPlace::CentredOnOwner);
    frame->SetDataDef(def);
    const QString shown = QDir::toNativeSeparators(path);
    // The path goes in twice: as the link's target, and escaped as the visible text, so that
    // brackets in it are not read as markup. One arg call fills all three places at once, so a %2
    // inside a path is left alone.
    frame->SetHeaderText(QStringLiteral("%1\n\n[URL=%2]%3[/URL]\n\nYou can click the link to view the file and confirm the date format.")
                             .arg(QStringLiteral("The file you are importing appears to contain date and time data.\n\nPlease confirm that "
                                                 "the following format information matches the format of the data that you are "
                                                 "importing. "),
                                  shown, Ui::EscapeMarkup(shown)));
    // After any other way of closing, def keeps the format it came with; on acceptance its format
    // settings alone are replaced.
    if (window.exec() == QDialog::Accepted)
        def.formatSettings = frame->GetDataDef().formatSettings;
    delete frame;
}

bool chooseColumns(QWidget *parent, const QString &caption, const QStringList &available, TExportColumns &columns)
{
    QDialog window(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    window.setObjectName(QStringLiteral("FormExportColumns"));
    window.setWindowTitle(caption);
    window.setSizeGripEnabled(true);
    auto *chooser = Ui::Create<TFrameLayoutImportExport>(&window);
    chooser->SetAddMissingKeyField(columns.addMissingKeyField);
    chooser->ShowDefaultHeader();
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chooser);
    chooser->SetAvailableItems(available);
    // Both lists get the full set, so the export starts with every column included and the user
    // takes out what is not wanted.
    chooser->SetIncludedItems(available);
    chooser->ActionListItemChoserUpdate();
    sizeToWorkAreaAndContent(window, chooser, 80, 60);
    const bool accepted = window.exec() == QDialog::Accepted;
    // Read while the frame still exists, and after a cancel too: the caller's columns may have
    // changed, and the return value alone tells whether the choice was accepted.
    columns.addMissingKeyField = chooser->GetAddMissingKeyField();
    columns.exportDisplayLabels = chooser->GetExportDisplayLabels();
    columns.included = chooser->GetIncludedItems();
    delete chooser;
    return accepted;
}

} // namespace

void InstallImportExportWindows()
{
    TDateFormatConfirmation::install(confirmDateFormat);
    TExportColumnChooser::install(chooseColumns);
}
