#include "Media/Screens/Viewers/AttachmentViewers.h"

#include <QDialog>
#include <QScrollBar>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

#include "Helper/Ui/FormHelpers.h"
#include "Media/Screens/Viewers/FrameLayoutDBAttachmentViewer.h"
#include "Media/Screens/Viewers/FrameLayoutDBImageViewer.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

// Shows the viewer in a window of its own over the window it was opened from, modally, sized to
// the monitor of that window, and as wide as the viewer's row of facts and its navigator where
// the monitor has the room; a row still new when the window closes is stored, then window and
// viewer go.
void showModally(TFrameLayout *viewer, const QString &caption, Data::Dataset *dataset)
{
    std::unique_ptr<TFrameLayout> frame(viewer);
    QWidget *owner = Ui::DialogOwner();
    std::unique_ptr<QDialog> window(CreateHostForm(frame.get(), owner));
    window->setObjectName(QStringLiteral("Form") + frame->objectName());
    window->setWindowTitle(caption);
    SetSizeToWorkAreaPercent(window.get(), 80, 60, owner);
    // As it is laid out: where its page scrolls sideways, the window takes the width missing, as
    // far as the monitor has it, centred again.
    QScrollBar *sideways = frame->dxLayoutControlFrameLayout->horizontalScrollBar();
    QObject::connect(sideways, &QScrollBar::rangeChanged, window.get(), [window = window.get(), owner](int, int missing) {
        const int before = window->width();
        if (missing <= 0)
            return;
        Ui::ResizeWithinWorkArea(window, QSize(before + missing, window->height()));
        if (window->width() != before)
            Ui::CentreOnOwnersScreen(window, owner);
    });
    window->exec();
    frame->setParent(nullptr);
    // A row left in edit goes in as one appended does: closing the window loses nothing typed
    // (a row another computer held opens again with what was typed, to be saved from here).
    if (dataset && dataset->isActive() && dataset->isEditing())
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

// A sale line's pictures: a plain sizeable window of 800 x 600 in the middle of the screen, with
// only the system menu; no word when the line has none.
void showItemImages(Data::Dataset *dataset, const QString &imageFieldName)
{
    std::unique_ptr<TFrameLayoutDBImageViewer> viewer(Ui::Create<TFrameLayoutDBImageViewer>(nullptr));
    viewer->SetDataSet(dataset, imageFieldName);
    viewer->ActionImageFitModeFit->trigger();
    QDialog window(Ui::MainForm());
    window.setObjectName(QStringLiteral("FormItemImages"));
    window.setWindowTitle(QStringLiteral("Images"));
    window.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer.get());
    Ui::ResizeWithinWorkArea(&window, QSize(800, 600));
    Ui::CentreOnOwnersScreen(&window);
    window.exec();
    viewer->setParent(nullptr);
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
    TItemImagesWindow::install(showItemImages);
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
