/*
 * Builds the editor of material sources, with a General tab, a map location tab and a map group
 * beside them. The map group is a helper object without a share in the virtual calls, so this
 * class passes on to it the end of construction, a change of data source and a layout reset. In
 * each case the base class goes first.
 */
#include "MasterData/Editors/FrameEditorSource.h"

#include <QLineEdit>

#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Editors/Base/EditorMapGroup.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Layout/LayoutControl.h"

using namespace EditorControls;

TFrameEditorSource::TFrameEditorSource(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorSource"))
{
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    cxDBTextEditSource = AddTextEdit(this, general, QStringLiteral("cxDBTextEditSource"), QStringLiteral("Source:"), QStringLiteral("source"));
    cxDBTextEditDescription = AddTextEdit(this, general, QStringLiteral("cxDBTextEditDescription"), QStringLiteral("Description:"),
                                          QStringLiteral("description"));
    // The two edits are made inside the call, which hands them back through the pointers.
    AddMapLocationTab(this, tabs, &cxDBTextEditLatitude, &cxDBTextEditLongitude);
    FMapGroup = AddMapGroup(this);
    // A second pointer to the map group's own layout group, not another group.
    dxLayoutGroupFrameMap = FMapGroup->dxLayoutGroupFrameMap;
}

void TFrameEditorSource::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    FMapGroup->AfterConstruction();
}

void TFrameEditorSource::DataSourceChanged(Data::DataSource *dataSource)
{
    TFrameEditor::DataSourceChanged(dataSource);
    FMapGroup->DataSourceChanged(dataSource);
}

void TFrameEditorSource::ActionLayoutResetExecute()
{
    TFrameEditor::ActionLayoutResetExecute();
    // The map width is applied last, on top of the layout that the base reset leaves.
    FMapGroup->ApplyMapWidth();
}

void TFrameEditorSource::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    // A state change can arrive with no dataset attached; the edit then keeps its width.
    if (Data::Dataset *dataset = DataSourceFrameEditor->dataSet())
        FitControlToFieldWidth(cxDBTextEditSource, dataset->findField(QStringLiteral("source")), 0, 2);
}
