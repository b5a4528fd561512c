/*
 * Builds the carrier form as tabs over the base editor's record and places the drivers' grid in
 * one of them. The constructor creates the controls and ties the edits to their columns by field
 * name; AfterConstruction then binds the province list and restores the grid's layout. When a data
 * source arrives, the base class handles it first, then the address captions are taken from the
 * field labels and the map group is told. State changes of the record drive the automatic ID note
 * and the width of the ID box. The grid belongs to a frame that stays hidden, which is why the
 * destructor has to reunite the two.
 */
#include "MasterData/Editors/FrameEditorCarrier.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Editors/Base/EditorMapGroup.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"

using namespace EditorControls;

TFrameEditorCarrier::TFrameEditorCarrier(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorCarrier"))
{
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    Ui::LayoutGroup *idRow = AddRow(general, QStringLiteral("dxLayoutGroupCarrierID"), QStringLiteral("Carrier ID"));
    cxDBTextEditCarrierID = AddTextEdit(this, idRow, QStringLiteral("cxDBTextEditCarrierID"), QStringLiteral("Carrier ID:"), QStringLiteral("carrier_id"));
    AddNote(idRow, QStringLiteral("dxLayoutLabeledItemAutoGen"), QStringLiteral("If Carrier ID is empty, an ID will be generated automatically"));
    // The note is looked up by the name given to it one line earlier, so the two names must stay
    // equal. It starts hidden and is left to ShowAutoIdNote on the record's state changes.
    dxLayoutLabeledItemAutoGen = FindItem(this, QStringLiteral("dxLayoutLabeledItemAutoGen"));
    dxLayoutLabeledItemAutoGen->setVisible(false);
    Address = AddAddress(this, general);
    Ui::LayoutGroup *contact = AddTab(tabs, QStringLiteral("dxLayoutGroupPrimaryContact"), QStringLiteral("Primary Contact"));
    Contact = AddContact(this, contact);
    dxLayoutGroupDrivers = AddTab(tabs, QStringLiteral("dxLayoutGroupDrivers"), QStringLiteral("Drivers"));
    // The drivers' grid keeps its files in a folder of its own, shared by every carrier editor.
    FFrameQGridDriver = new TFrameQGrid(this, QStringLiteral("FFrameQGridDriver"));
    // Just the frame's grid goes into the tab; the frame itself stays hidden as its owner and
    // keeper of settings.
    FFrameQGridDriver->hide();
    FFrameQGridDriver->SetSettingsFolder(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(QStringLiteral("FFrameQGridDriver")));
    Ui::GridTableView *view = FFrameQGridDriver->cxGridFrameQGridDBTableView1;
    view->options.deleting = true;
    view->options.groupByBox = false;
    // Deleting a driver asks first unless the connection settings say otherwise. With no database
    // module or no settings the left side is true, so the question is on and the null pointer is
    // not followed; with settings whose ConfirmDelete is false, it is off.
    view->navigator()->setConfirmDelete(!(DMDatabase && DMDatabase->GetConnectionSettings()) ||
                                        DMDatabase->GetConnectionSettings()->ConfirmDelete);
    view->setNavigatorVisible(true);
    // The options above are plain assignments, so this call comes after the last of them to have
    // the view take them up.
    view->optionsChanged();
    WithholdWithRecord(view);
    dxLayoutGroupDrivers->addItem(QStringLiteral("dxLayoutItemGridDriver"), QString(), FFrameQGridDriver->cxGridFrameQGrid)->setCaptionVisible(false);
    Ui::LayoutGroup *location = AddTab(tabs, QStringLiteral("dxLayoutGroupLocation"), QStringLiteral("Location"));
    cxDBTextEditLatitude = AddTextEdit(this, location, QStringLiteral("cxDBTextEditLatitude"), QStringLiteral("Latitude:"), QStringLiteral("location_latitude"));
    cxDBTextEditLongitude = AddTextEdit(this, location, QStringLiteral("cxDBTextEditLongitude"), QStringLiteral("Longitude:"),
                                        QStringLiteral("location_longitude"));
    FMapGroup = AddMapGroup(this);
    dxLayoutGroupFrameMap = FMapGroup->dxLayoutGroupFrameMap;
}

TFrameEditorCarrier::~TFrameEditorCarrier()
{
    // The grid was placed in the tab, apart from its frame. It is made the frame's child again
    // first, so that deleting the frame on the next line deletes both together and the layout is
    // not left to destroy a grid whose frame is gone.
    FFrameQGridDriver->cxGridFrameQGrid->setParent(FFrameQGridDriver);
    delete FFrameQGridDriver;
}

void TFrameEditorCarrier::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    BindLookupItem(Address.Province, GetDMSystem()->cxEditRepositorySystemComboBoxProvince);
    // Needs the settings folder chosen in the constructor, as the layout is read for this grid.
    FFrameQGridDriver->RestoreLayout();
    FMapGroup->AfterConstruction();
}

void TFrameEditorCarrier::DataSourceChanged(Data::DataSource *dataSource)
{
    TFrameEditor::DataSourceChanged(dataSource);
    // Without a data source there are no field labels to read, so the captions stay as they are;
    // the map group below is still told, also of null.
    if (dataSource) {
        CaptionFromFieldLabel(this, Address.Province, QStringLiteral("province"));
        CaptionFromFieldLabel(this, Address.PostalCode, QStringLiteral("postal_code"));
    }
    FMapGroup->DataSourceChanged(dataSource);
}

void TFrameEditorCarrier::ActionLayoutResetExecute()
{
    // The base class resets the layout first. Captions taken from field labels and the map's width
    // are put on afterwards, or the reset would leave the form without them.
    TFrameEditor::ActionLayoutResetExecute();
    CaptionFromFieldLabel(this, Address.Province, QStringLiteral("province"));
    CaptionFromFieldLabel(this, Address.PostalCode, QStringLiteral("postal_code"));
    FMapGroup->ApplyMapWidth();
}

void TFrameEditorCarrier::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    // With no dataset there is neither a record state nor a field to measure, so the note and the
    // ID box keep their last look.
    if (!dataset)
        return;
    ShowAutoIdNote(this, dxLayoutLabeledItemAutoGen);
    FitControlToFieldWidth(cxDBTextEditCarrierID, dataset->findField(QStringLiteral("carrier_id")), 0, 2);
}
