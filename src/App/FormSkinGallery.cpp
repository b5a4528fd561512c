#include "App/FormSkinGallery.h"

#include <QScreen>
#include <QVBoxLayout>

#include "App/FrameSkinGallery.h"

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
    const QRect workArea = screen->availableGeometry();
    // The window manager's frame (its title bar) comes on top of the dialog's own size: on a
    // small screen the whole window, OK button included, must stay on it. Before the first
    // mapping the frame is not known yet; a title bar's height is assumed.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize margins(frame.width() > 0 ? frame.width() : 0, frame.height() > 0 ? frame.height() : 32);
    QSize size = SizeForWorkArea(workArea.size());
    size = size.boundedTo(workArea.size() - margins);
    resize(size);
    // Centred on the main form, or on the work area without one.
    const QRect centreOf = parentWidget() ? parentWidget()->window()->frameGeometry() : workArea;
    QPoint topLeft = centreOf.center() - rect().center();
    // Never out of the work area, whatever the size of the main form.
    topLeft.setX(qBound(workArea.left(), topLeft.x(), qMax(workArea.left(), workArea.right() - width() - margins.width() + 1)));
    topLeft.setY(qBound(workArea.top(), topLeft.y(), qMax(workArea.top(), workArea.bottom() - height() - margins.height() + 1)));
    move(topLeft);
}
