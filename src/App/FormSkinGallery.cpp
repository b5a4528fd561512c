#include "App/FormSkinGallery.h"

#include <QScreen>
#include <QVBoxLayout>

#include "App/FrameSkinGallery.h"
#include "Platform/Ui/Core/WindowPlacement.h"

TFormSkinGallery::TFormSkinGallery(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSkinGallery"));
    setWindowTitle(QStringLiteral("Skin Gallery"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(880, 699);
    if (owner)
        setFont(owner->font());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FrameSkinGallery = new TFrameSkinGallery(this);
    layout->addWidget(FrameSkinGallery);
    FrameSkinGallery->AfterConstruction();
}

TFormSkinGallery::~TFormSkinGallery() = default;

QSize TFormSkinGallery::SizeForWorkArea(const QSize &workArea)
{
    if (workArea.height() > 768)
        return QSize(workArea.width() / 10 * 8, workArea.height() / 10 * 8);
    return workArea;
}

void TFormSkinGallery::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    dxFormShow();
}

void TFormSkinGallery::dxFormShow()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // Sized and placed as every window of its own: no larger than the work area with the window
    // manager's frame around it (a frame not yet drawn is estimated, not taken as none), centred
    // on the main window and kept on its screen.
    Ui::ResizeWithinWorkArea(this, SizeForWorkArea(screen->availableGeometry().size()));
}
