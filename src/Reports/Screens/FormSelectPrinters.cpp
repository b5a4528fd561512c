/*
 * Puts the printer list frame into a modal dialog and installs that dialog as the printer question
 * of the printing modules. The installed callback makes a new dialog for each question, gives it
 * the printers, runs it and copies the selection out before the dialog is destroyed.
 */
#include "Reports/Screens/FormSelectPrinters.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Reports/Printers/PrinterChoice.h"
#include "Reports/Screens/FrameLayoutSelectPrinters.h"

TFormSelectPrinters::TFormSelectPrinters(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormSelectPrinters"));
    setWindowTitle(QStringLiteral("Select Printers"));
    FrameLayoutSelectPrinters = Ui::Create<TFrameLayoutSelectPrinters>(nullptr);
}

TFormSelectPrinters::~TFormSelectPrinters()
{
    // A deleted child leaves its parent's list, so the QDialog destructor does not delete the
    // frame again.
    delete FrameLayoutSelectPrinters;
}

void TFormSelectPrinters::AfterConstruction()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FrameLayoutSelectPrinters);
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // Half the free screen area, divided first: a width of 1920 gives 192 * 5 = 960.
    resize(area.width() / 10 * 5, area.height() / 10 * 5);
    Ui::CentreOnOwnersScreen(this);
    setSizeGripEnabled(true);
}

void TFormSelectPrinters::SetDataSource(Data::DataSource *dataSource)
{
    FrameLayoutSelectPrinters->SetDataSource(dataSource);
}

Data::DataSource *TFormSelectPrinters::GetDataSource() const
{
    return FrameLayoutSelectPrinters->GetDataSource();
}

void TFormSelectPrinters::SetMultiSelect(bool multiSelect)
{
    FrameLayoutSelectPrinters->SetMultiSelect(multiSelect);
}

QStringList &TFormSelectPrinters::GetSelectedPrinters()
{
    return FrameLayoutSelectPrinters->GetSelectedPrinters();
}

void InstallPrinterChoiceDialog()
{
    TPrinterChoiceDialog::install([](Data::DataSource *printers, bool multiSelect) {
        std::unique_ptr<TFormSelectPrinters> dialog(Ui::Create<TFormSelectPrinters>(Ui::DialogOwner()));
        dialog->SetDataSource(printers);
        // When several may be chosen, the frame keeps the setting it starts with.
        if (!multiSelect)
            dialog->SetMultiSelect(false);
        TPrinterChoice choice;
        choice.accepted = dialog->exec() == QDialog::Accepted;
        // After a cancel the selection stays empty, so callers must look at accepted first.
        if (choice.accepted)
            choice.selected = dialog->GetSelectedPrinters();
        return choice;
    });
}
