#include "Accounting/Screens/ImportExportWindows.h"

#include <QDialog>
#include <QDir>
#include <QVBoxLayout>

#include "Accounting/ImportExportDialogs.h"
#include "Accounting/Screens/FrameLayoutFormatSettings.h"
#include "Accounting/Screens/FrameLayoutImportExport.h"
#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Data/BatchMove/TextDataDef.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Controls/Markup.h"

namespace {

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
    SetSizeToWorkAreaPercent(&window, 80, 60, Ui::MainForm());
    new Ui::OwnWindowPlacement(&window, Ui::DefaultPlace::CentredOnOwner);
    frame->SetDataDef(def);
    const QString shown = QDir::toNativeSeparators(path);
    frame->SetHeaderText(QStringLiteral("%1\n\n[URL=%2]%3[/URL]\n\nYou can click the link to view the file and confirm the date format.")
                             .arg(QStringLiteral("The file you are importing appears to contain date and time data.\n\nPlease confirm that "
                                                 "the following format information matches the format of the data that you are "
                                                 "importing. "),
                                  shown, Ui::EscapeMarkup(shown)));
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
    SetSizeToWorkAreaPercent(&window, 80, 60, Ui::MainForm());
    chooser->SetAvailableItems(available);
    chooser->SetIncludedItems(available);
    chooser->ActionListItemChoserUpdate();
    const bool accepted = window.exec() == QDialog::Accepted;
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
