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
    resize(SizeForWorkArea(screen->availableGeometry().size()));
    // Centred on the main form and made to fit the work area with the window manager's frame: on
    // a small screen the whole window, OK button included, stays on it.
    Ui::CentreOnOwner(this);
}
