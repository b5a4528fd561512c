/*
 * Answers a height-for-width question with the layout's least height, or with QWidget's answer
 * when no layout depends on width.
 */
#include "Platform/Ui/Controls/ScrollPage.h"

#include <QLayout>

namespace Ui {

ScrollPage::ScrollPage(QWidget *parent) : QWidget(parent) {}

int ScrollPage::heightForWidth(int width) const
{
    if (layout() && layout()->hasHeightForWidth())
        return layout()->totalMinimumHeightForWidth(width);
    return QWidget::heightForWidth(width);
}

} // namespace Ui
