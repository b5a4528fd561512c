// The retail screen's layout on the monitor it is shown on, and its own additions put back after
// the operator resets the layout.
#include <QGuiApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Retail/Screens/FrameTicketRetail.h"

TRetailMonitorLayout RetailMonitorLayout(qreal dotsPerInch, int widthPixels)
{
    const int spacing = dotsPerInch <= 96 && widthPixels >= 1920 ? 12 : 0;
    // Captioned buttons only where the monitor has room for them at the standard density.
    const bool captions = qFuzzyCompare(dotsPerInch, 96.0) && widthPixels > 1919;
    return {spacing, captions ? 200 : 50, captions};
}

void TFrameTicketRetail::ApplyMonitorLayout(qreal dotsPerInch, int widthPixels)
{
    const TRetailMonitorLayout layout = RetailMonitorLayout(dotsPerInch, widthPixels);
    SetLayoutControlMargins(dxLayoutControlFrameLayout, layout.Spacing);
    // There are no picture glyphs: the narrow buttons keep their short word as the glyph.
    const std::pair<QPushButton *, QAction *> buttons[] = {
        {cxButtonUpdateGross2, ActionReadGross},
        {cxButtonUpdateTare2, ActionReadTare},
        {cxButtonUpdateItemGross2, ActionReadItemGross},
        {cxButtonUpdateItemTare2, ActionReadItemTare},
    };
    static const char *const shortCaptions[] = {"Gross", "Tare", "Gross", "Tare"};
    int i = 0;
    for (const auto &[button, action] : buttons) {
        button->setText(layout.ButtonCaptions ? action->text().remove(QLatin1Char('&')) : QLatin1String(shortCaptions[i]));
        button->setFixedWidth(layout.ButtonWidth);
        ++i;
    }
}

void TFrameTicketRetail::FrameResize()
{
    if (Ui::IsTerminating())
        return;
    QWidget *host = parentWidget() && parentWidget()->isWindow() ? parentWidget() : Ui::MainForm();
    QScreen *monitor = host && host->screen() ? host->screen() : QGuiApplication::primaryScreen();
    if (!monitor)
        return;
    ApplyMonitorLayout(monitor->logicalDotsPerInch(), monitor->size().width());
}

void TFrameTicketRetail::resizeEvent(QResizeEvent *event)
{
    TFrameLayout::resizeEvent(event);
    FrameResize();
}

void TFrameTicketRetail::ActionLayoutKeepCenteredExecute()
{
    FrameResize();
}

void TFrameTicketRetail::ActionLayoutResetExecute()
{
    const QSize ticketNavigator = cxDBNavigatorTicketInbound->size();
    const QSize itemNavigator = cxDBNavigatorTicketItem->size();
    TFrameLayout::ActionLayoutResetExecute();
    HideLayoutGroupBorders(dxLayoutControlFrameLayout);
    if (Data::Dataset *customers = _DataSourceCustomer->dataSet()) {
        dxLayoutItemShipToProvince->setCaption(customers->fieldByName(QStringLiteral("shipto_province"))->displayLabel() + QLatin1Char(':'));
        dxLayoutItemShipToPostalCode->setCaption(customers->fieldByName(QStringLiteral("shipto_postal_code"))->displayLabel() + QLatin1Char(':'));
    }
    cxDBNavigatorTicketInbound->resize(ticketNavigator);
    cxDBNavigatorTicketItem->resize(itemNavigator);
}
