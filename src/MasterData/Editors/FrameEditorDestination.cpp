/*
 * Builds the form for a destination, with a description, a location tab and a map whose centre can
 * be stored as the location. The map work is passed on to the map group, which must hear of the
 * second construction stage, new data sources and layout resets.
 */
#include "MasterData/Editors/FrameEditorDestination.h"

#include <QLineEdit>
#include <QPushButton>

#include "MasterData/Editors/Base/EditorMapGroup.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Layout/LayoutControl.h"

using namespace EditorControls;

TFrameEditorDestination::TFrameEditorDestination(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorDestination"))
{
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    cxDBTextEditDescription = AddTextEdit(this, general, QStringLiteral("cxDBTextEditDescription"), QStringLiteral("Description:"),
                                          QStringLiteral("description"));
    AddMapLocationTab(this, tabs, &cxDBTextEditLatitude, &cxDBTextEditLongitude);
    cxButtonGetMapCenterpoint = new QPushButton(QStringLiteral("Save Map Centerpoint"), this);
    cxButtonGetMapCenterpoint->setObjectName(QStringLiteral("cxButtonGetMapCenterpoint"));
    // Stays disabled until DataSourceChanged delivers a source, as there is no record to write to
    // before that.
    cxButtonGetMapCenterpoint->setEnabled(false);
    // The group was made by AddMapLocationTab and is found again by name; the cast gives null if
    // that name is not a group.
    if (auto *location = qobject_cast<Ui::LayoutGroup *>(dxLayoutControl1->findItem(QStringLiteral("dxLayoutGroupMapLocation"))))
        location->addItem(QStringLiteral("dxLayoutItemGetMapCenterpoint"), QStringLiteral("Save Map Centerpoint"), cxButtonGetMapCenterpoint)
            ->setCaptionVisible(false);
    FMapGroup = AddMapGroup(this);
    dxLayoutGroupFrameMap = FMapGroup->dxLayoutGroupFrameMap;
    connect(cxButtonGetMapCenterpoint, &QPushButton::clicked, this, &TFrameEditorDestination::cxButtonGetMapCenterpointClick);
}

void TFrameEditorDestination::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    FMapGroup->AfterConstruction();
}

// A value still being typed is committed first, so it cannot later overwrite the saved centre.
// Errors are shown here and do not escape into Qt's event loop.
void TFrameEditorDestination::cxButtonGetMapCenterpointClick()
{
    CommitFocusedEditor();
    try {
        FMapGroup->SaveCenterPoint();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

void TFrameEditorDestination::ActionLayoutResetExecute()
{
    TFrameEditor::ActionLayoutResetExecute();
    // Reapplied after the base class has reset the layout.
    FMapGroup->ApplyMapWidth();
}

void TFrameEditorDestination::DataSourceChanged(Data::DataSource *dataSource)
{
    TFrameEditor::DataSourceChanged(dataSource);
    cxButtonGetMapCenterpoint->setEnabled(dataSource != nullptr);
    FMapGroup->DataSourceChanged(dataSource);
}
