#include "Grids/Screens/RecordPopupWindow.h"

#include <QDialog>
#include <QVBoxLayout>
#include <memory>

#include "Grids/RecordPopupDialog.h"
#include "Grids/Screens/FrameLayoutDBVGrid.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace {

void showInspector(const TInitVerticalGridProc &setUp, QObject *component, const QString &componentName)
{
    QDialog window;
    window.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setSizeGripEnabled(true);
    window.setWindowTitle(QStringLiteral("Inspector"));
    std::unique_ptr<TFrameLayoutDBVGrid> frame(Ui::Create<TFrameLayoutDBVGrid>(&window));
    if (setUp)
        setUp(frame->cxDBVerticalGrid1, component, componentName);
    frame->SetDataSource(frame->cxDBVerticalGrid1->dataSource());
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame.get());
    SetSizeToWorkAreaPercent(&window, 100, 60, nullptr);
    window.exec();
    layout->removeWidget(frame.get());
    frame->setParent(nullptr);
}

} // namespace

void InstallInspectorWindow()
{
    TInspectorDialog::install(showInspector);
}
