#include "Media/Screens/AttachmentViewers.h"

#include <QDialog>
#include <memory>

#include "Helper/FormHelpers.h"
#include "Media/Screens/FrameLayoutDBAttachmentViewer.h"
#include "Media/Screens/FrameLayoutDBImageViewer.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Ui/Application.h"
#include "Platform/Ui/Component.h"
#include "Platform/Ui/DBNavigator.h"
#include "Platform/Ui/MessageDialog.h"

namespace {

// Shows the viewer in a window of its own, modally, sized to the monitor of the main window;
// a row still new when the window closes is stored, then window and viewer go.
void showModally(TFrameLayout *viewer, const QString &caption, Data::Dataset *dataset)
{
    std::unique_ptr<TFrameLayout> frame(viewer);
    std::unique_ptr<QDialog> window(CreateHostForm(frame.get()));
    window->setObjectName(QStringLiteral("Form") + frame->objectName());
    window->setWindowTitle(caption);
    SetSizeToWorkAreaPercent(window.get(), 80, 60, Ui::MainForm());
    if (QWidget *main = Ui::MainForm())
        window->move(main->geometry().center() - window->rect().center());
    window->exec();
    frame->setParent(nullptr);
    if (dataset && dataset->isActive() && dataset->state() == Data::DatasetState::Insert)
        dataset->post();
}

void showImageViewer(Data::Dataset *dataset, const QString &imageFieldName)
{
    if (dataset && dataset->isEmpty())
        Ui::MessageDlg(QStringLiteral("There are no images associated with the selected Ticket(s).\n"), Ui::MsgDlgType::Information, Ui::mbOK);
    auto *viewer = Ui::Create<TFrameLayoutDBImageViewer>(nullptr);
    viewer->SetDataSet(dataset, imageFieldName);
    viewer->ActionImageFitModeFit->trigger();
    showModally(viewer, QStringLiteral("Images"), dataset);
}

void showAttachmentViewer(Data::Dataset *dataset, const std::function<void()> &openAttachment)
{
    if (dataset && dataset->isEmpty())
        Ui::MessageDlg(QStringLiteral("There are no attachments associated with the selected Ticket(s).\n"), Ui::MsgDlgType::Information,
                       Ui::mbOK);
    auto *viewer = Ui::Create<TFrameLayoutDBAttachmentViewer>(nullptr);
    viewer->SetOpenAttachment(openAttachment);
    viewer->SetDataSet(dataset);
    showModally(viewer, QStringLiteral("Attachments"), dataset);
}

} // namespace

void InstallAttachmentViewers()
{
    TImageViewerWindow::install(showImageViewer);
    TAttachmentViewerWindow::install(showAttachmentViewer);
}

Ui::DBNavigator *MakeViewerNavigator(QWidget *parent, Data::DataSource *source)
{
    auto *navigator = new Ui::DBNavigator(parent);
    navigator->setObjectName(QStringLiteral("cxDBNavigator1"));
    navigator->setDataSource(source);
    navigator->setInfoPanelVisible(true);
    using Button = Ui::DBNavigator::Button;
    for (Button button : {Button::Insert, Button::Edit, Button::PriorPage, Button::NextPage, Button::SaveBookmark, Button::GotoBookmark,
                          Button::Filter})
        navigator->setButtonVisible(button, false);
    for (Button button : {Button::First, Button::Prior, Button::Next, Button::Last, Button::Append, Button::Delete, Button::Post,
                          Button::Cancel, Button::Refresh})
        navigator->setButtonVisible(button, true);
    return navigator;
}
