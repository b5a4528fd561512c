/*
 * Shows a text report in a modal, resizable window where it can be read and copied but not
 * changed. The install function registers showInfoReport with the hook; a call returns when the
 * user closes the window.
 */
#include "Database/Login/InfoReportWindow.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "Database/DMDatabasePrivate.h"
#include "Database/InfoReportDialog.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/WindowPlacement.h"

namespace {

void showInfoReport(const QString &report)
{
    QDialog window(nullptr, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("Info Report"));
    window.setSizeGripEnabled(true);
    window.resize(DMDatabasePrivate::tenthsOfScreen(Ui::MainForm(), 8, 5));
    auto *memo = new QPlainTextEdit(&window);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setPlainText(report);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo);
    // Placed after the resize, since a centred position depends on the final size.
    Ui::CentreOnOwner(&window);
    window.exec();
}

} // namespace

void InstallInfoReportWindow()
{
    TInfoReportDialog::install(showInfoReport);
}
