#include "MasterData/Editors/FrameEditorDestination.h"

#include <QLineEdit>
#include <QPushButton>

#include "MasterData/Editors/FrameEditorControls.h"
#include "Platform/Ui/LayoutControl.h"

using namespace EditorControls;

TFrameEditorDestination::TFrameEditorDestination(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorDestination"))
{
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    cxDBTextEditDescription = AddTextEdit(this, general, QStringLiteral("cxDBTextEditDescription"), QStringLiteral("Description:"),
                                          QStringLiteral("description"));
    AddMapLocationTab(this, tabs, &cxDBTextEditLatitude, &cxDBTextEditLongitude);
    // Saving the map's centre needs the map frame; the button stays out of the layout until then.
    cxButtonGetMapCenterpoint = new QPushButton(QStringLiteral("Save Map Centerpoint"), this);
    cxButtonGetMapCenterpoint->setObjectName(QStringLiteral("cxButtonGetMapCenterpoint"));
    cxButtonGetMapCenterpoint->setEnabled(false);
    cxButtonGetMapCenterpoint->hide();
    dxLayoutGroupFrameMap = AddMapGroup(this);
}

void TFrameEditorDestination::DataSourceChanged(Data::DataSource *dataSource)
{
    TFrameEditor::DataSourceChanged(dataSource);
    cxButtonGetMapCenterpoint->setEnabled(dataSource != nullptr);
}
