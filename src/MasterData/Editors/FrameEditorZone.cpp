#include "MasterData/Editors/FrameEditorZone.h"

#include <QComboBox>
#include <QLineEdit>

#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Layout/LayoutControl.h"

using namespace EditorControls;

TFrameEditorZone::TFrameEditorZone(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorZone"))
{
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    Ui::LayoutGroup *idRow = AddRow(general, QStringLiteral("dxLayoutGroupZoneID"), QStringLiteral("Zone ID"));
    cxDBTextEditZone = AddTextEdit(this, idRow, QStringLiteral("cxDBTextEditZone"), QStringLiteral("Zone ID:"), QStringLiteral("zone"));
    AddNote(idRow, QStringLiteral("dxLayoutLabeledItemAutoGen"), QStringLiteral("If Zone ID is empty, an ID will be generated automatically"));
    dxLayoutLabeledItemAutoGen = qobject_cast<Ui::LayoutItem *>(dxLayoutControl1->findItem(QStringLiteral("dxLayoutLabeledItemAutoGen")));
    dxLayoutLabeledItemAutoGen->setVisible(false);
    cxDBLookupComboBoxVehicleType = AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBoxVehicleType"),
                                                   QStringLiteral("Vehicle Type:"), QStringLiteral("vehicle_type"), false);
    cxDBLookupComboBoxDescription = AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBoxDescription"),
                                                   QStringLiteral("Description:"), QStringLiteral("description"));
    cxDBLookupComboBoxParentName = AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBoxParentName"),
                                                  QStringLiteral("Category:"), QStringLiteral("parent_name"));
    Pricing = AddPricingTab(this, tabs, true);
}

void TFrameEditorZone::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    if (!dataset)
        return;
    ShowAutoIdNote(this, dxLayoutLabeledItemAutoGen);
    if (dataset->state() != Data::DatasetState::Browse)
        return;
    const Data::Field *zone = dataset->findField(QStringLiteral("zone"));
    FitControlToFieldWidth(cxDBTextEditZone, zone, 0, 2);
    FitControlToFieldWidth(cxDBLookupComboBoxVehicleType, dataset->findField(QStringLiteral("vehicle_type")), 0, 2);
    FitControlToFieldWidth(cxDBLookupComboBoxParentName, dataset->findField(QStringLiteral("parent_name")), 0, 2);
    FitControlToFieldWidth(cxDBLookupComboBoxDescription, dataset->findField(QStringLiteral("description")),
                           zone ? zone->displayWidth() * 2 : 0, 2);
}
