/*
 * Passes the request on through the screen hook, with no window code here.
 */
#include "Grids/DatasetGridView.h"

void ShowDatasetGridWindow(const QString &caption, Data::DataSource *source, const QString &settingsName)
{
    TDatasetGridWindow::call(caption, source, settingsName);
}
