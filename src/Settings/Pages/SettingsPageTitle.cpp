/*
 * Builds the common frame of a settings page and prints a page as a picture. A page first calls
 * CreateSettingsPageLayout for its layout control, adds its own groups to it, and can then have
 * HideSettingsPageGroupFrames strip the designer-like frames. PreviewPagePrint works on a finished
 * page: it grabs the widget's pixels whenever the preview asks for a painting and scales them onto
 * the paper.
 */
#include "Settings/Pages/SettingsPageTitle.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "Platform/Print/PrintServer.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Print/PrintDialog.h"

Ui::LayoutControl *CreateSettingsPageLayout(QWidget *page, const QString &name, const QString &caption, QLabel **title)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *control = new Ui::LayoutControl(page);
    control->setObjectName(name);
    layout->addWidget(control);
    Ui::LayoutGroup *root = control->root();
    QWidget *parent = page;
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("cxLabelTitle"));
    QFont titleFont(QStringLiteral("Segoe UI"));
    titleFont.setPixelSize(16);
    label->setFont(titleFont);
    root->addItem(QStringLiteral("dxLayoutItemTitle"), QString(), label)->setCaptionVisible(false);
    auto *separator = new QFrame(parent);
    separator->setFrameShape(QFrame::HLine);
    root->addItem(QStringLiteral("dxLayoutSeparatorItem1"), QString(), separator)->setCaptionVisible(false);
    *title = label;
    return control;
}

// Borders go first through the helper; the loop then hides captions only, by caption text, so a
// group meant to show its caption must not contain "Remove". Groups added after this call keep
// theirs.
void HideSettingsPageGroupFrames(Ui::LayoutControl *layoutControl)
{
    HideLayoutGroupBorders(layoutControl);
    for (Ui::LayoutItemBase *item : layoutControl->absoluteItems()) {
        if (item->isGroup() && (item->caption() == QLatin1String("New Group") || item->caption().contains(QLatin1String("Remove"))))
            item->setCaptionVisible(false);
    }
}

void PreviewPagePrint(QWidget *content, const QString &documentCaption, QWidget *parent)
{
    // Declared before the preview, which holds only a bare pointer to it, so that the printer is
    // destroyed after the dialog.
    const std::unique_ptr<QPrinter> printer = Print::PrintServer::FilePrinter(QPrinter::HighResolution);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(12.7, 12.7, 12.7, 12.7),
                                      QPageLayout::Millimeter));
    printer->setDocName(documentCaption);
    printer->setCreator(QStringLiteral("Vendrel"));
    QPrintPreviewDialog preview(printer.get(), parent);
    // Large enough to read the page without a window manager's help.
    if (const QWidget *window = parent ? parent->window() : nullptr)
        preview.resize(window->size() * 0.8);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, content, [content](QPrinter *target) {
        QPainter painter(target);
        const QPixmap picture = content->grab();
        const QRect page = painter.viewport();
        // The smaller ratio keeps the whole picture on the page in proportion: 1200 x 800 on a
        // 3000 x 2400 page gives min(2.5, 3) = 2.5, a viewport of 3000 x 2000. A small picture is
        // enlarged. The lower bound of 1 avoids dividing by zero for an empty widget.
        const double scale = std::min(1.0 * page.width() / std::max(1, picture.width()), 1.0 * page.height() / std::max(1, picture.height()));
        painter.setViewport(page.x(), page.y(), int(picture.width() * scale), int(picture.height() * scale));
        // With the window set to the picture's own rectangle, drawing at 0, 0 in picture pixels
        // fills the viewport.
        painter.setWindow(picture.rect());
        painter.drawPixmap(0, 0, picture);
    });
    Ui::PreparePrintPreview(&preview);
    preview.exec();
}
