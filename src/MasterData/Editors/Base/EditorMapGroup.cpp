#include "MasterData/Editors/Base/EditorMapGroup.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>

#include "MasterData/Editors/Base/FrameEditor.h"
#include "Media/Screens/Map/FrameMap.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Core/PropertiesStore.h"

TEditorMapGroup::TEditorMapGroup(TFrameEditor *editor) : QObject(editor), FEditor(editor)
{
    setObjectName(QStringLiteral("EditorMapGroup"));
    // Beside the editor, not under it.
    Ui::LayoutGroup *root = editor->dxLayoutControl1Group_Root;
    root->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutSplitterItem1 = root->addSplitter(QStringLiteral("dxLayoutSplitterItem1"));
    dxLayoutGroupFrameMap = root->addGroup(QStringLiteral("dxLayoutGroupFrameMap"), QStringLiteral("Map"));
    dxLayoutGroupFrameMap->setExpandButton(true);
    dxLayoutGroupFrameMap->setExpanded(false);
    dxLayoutGroupFrameMap->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    cxLabelDummy = new QLabel(QStringLiteral("This will be replaced by a TFrameMap"), editor);
    cxLabelDummy->setObjectName(QStringLiteral("cxLabelDummy"));
    dxLayoutItemFrameMap = dxLayoutGroupFrameMap->addItem(QStringLiteral("dxLayoutItemFrameMap"), QStringLiteral("Map"), cxLabelDummy);
    dxLayoutItemFrameMap->setCaptionVisible(false);
    cxLabelDummy->hide();
    connect(dxLayoutGroupFrameMap, &Ui::LayoutGroup::expandedChanged, this, [this](bool expanded) {
        if (expanded)
            dxLayoutGroupFrameMapExpanded();
        // Open below the editor on a narrow screen, closed beside it again.
        QMetaObject::invokeMethod(this, &TEditorMapGroup::ApplyMapWidth, Qt::QueuedConnection);
    });
    connect(editor->DataSourceFrameEditor, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *, Data::Field *field) { DataSourceFrameEditorDataChange(field); });
    // Kept with the editor's view switches, which are written whenever the editor goes.
    editor->cxPropertiesStore1->addProperty(dxLayoutGroupFrameMap, QStringLiteral("Expanded"), "expanded");
    editor->installEventFilter(this);
}

TEditorMapGroup::~TEditorMapGroup()
{
    delete FFrameMap;
}

TFrameMap *TEditorMapGroup::FrameMap() const
{
    return FFrameMap;
}

void TEditorMapGroup::AfterConstruction()
{
    if (dxLayoutGroupFrameMap->isExpanded())
        dxLayoutGroupFrameMapExpanded();
}

void TEditorMapGroup::dxLayoutGroupFrameMapExpanded()
{
    if (FFrameMap)
        return;
    // The hourglass while the map is made; the previous cursor afterwards, also on failure.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    FFrameMap = new TFrameMap(nullptr);
    dxLayoutItemFrameMap->replaceControl(FFrameMap);
    cxLabelDummy->hide();
    FFrameMap->SetDataSource(FEditor->DataSourceFrameEditor);
    if (FEditor->DataSourceFrameEditor->dataSet())
        DataSourceFrameEditorDataChange(nullptr);
    // Once the layout has placed the map (its rebuild waits for the event loop).
    QMetaObject::invokeMethod(this, &TEditorMapGroup::ApplyMapWidth, Qt::QueuedConnection);
}

void TEditorMapGroup::DataSourceChanged(Data::DataSource *dataSource)
{
    if (FFrameMap)
        FFrameMap->SetDataSource(dataSource ? FEditor->DataSourceFrameEditor : nullptr);
}

void TEditorMapGroup::DataSourceFrameEditorDataChange(Data::Field *field)
{
    Data::Dataset *dataset = FEditor->DataSourceFrameEditor->dataSet();
    if (field || !FFrameMap || !dataset || dataset->state() != Data::DatasetState::Browse || dataset->controlsDisabled())
        return;
    // A record without both coordinates is not shown at longitude or latitude 0: the map looks
    // for its address instead.
    Data::Field *latitude = dataset->findField(QStringLiteral("location_latitude"));
    Data::Field *longitude = dataset->findField(QStringLiteral("location_longitude"));
    if (latitude && longitude && !latitude->isNull() && !longitude->isNull())
        FFrameMap->SetLocationFromFields(latitude, longitude);
}

void TEditorMapGroup::SaveCenterPoint()
{
    Data::Dataset *dataset = FEditor->DataSourceFrameEditor->dataSet();
    if (!FFrameMap || !dataset)
        return;
    FEditor->cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Edit);
    if (Data::Field *latitude = dataset->findField(QStringLiteral("location_latitude")))
        latitude->setAsFloat(FFrameMap->GetCenterLatitude());
    if (Data::Field *longitude = dataset->findField(QStringLiteral("location_longitude")))
        longitude->setAsFloat(FFrameMap->GetCenterLongitude());
    if (FEditor->DataSourceFrameEditor->state() == Data::DatasetState::Edit)
        FEditor->cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Post);
}

void TEditorMapGroup::ApplyMapWidth()
{
    if (!FFrameMap)
        return;
    Ui::LayoutGroup *root = FEditor->dxLayoutControl1Group_Root;
    const int whole = FEditor->dxLayoutControl1->width();
    // The splitter's handle and the margins of the groups around the map and the editor's tabs.
    const int around = 32;
    // The map's search row and links whole: the frame's least width lets them scroll.
    const int least = FFrameMap->sizeHint().width() + around;
    // The editor keeps the width its tabs ask, so that none of them hides behind the bar's arrows.
    int editor = 0;
    if (const auto *tabs = FEditor->dxLayoutControl1->findChild<QTabWidget *>(QStringLiteral("dxLayoutControl1GroupEditControls")))
        editor = tabs->tabBar()->sizeHint().width() + around;
    // And the least its own controls take.
    if (const auto *panes = FEditor->dxLayoutControl1->findChild<QSplitter *>(root->objectName() + QStringLiteral("Panes")); panes && panes->count() > 0)
        editor = std::max(editor, panes->widget(0)->minimumSizeHint().width() + panes->handleWidth());
    // Where the map beside the editor would leave either too little, the open map goes below it.
    const bool beside = !dxLayoutGroupFrameMap->isExpanded() || whole - editor >= least;
    const auto direction = beside ? Ui::LayoutGroup::Direction::Horizontal : Ui::LayoutGroup::Direction::Vertical;
    if (root->direction() != direction)
        root->setDirection(direction);
    // Closed, the group takes its caption's width again, as before the map first opened, and the
    // editor the rest.
    if (!dxLayoutGroupFrameMap->isExpanded())
        dxLayoutSplitterItem1->setPosition(0);
    else if (beside)
        dxLayoutSplitterItem1->setPosition(std::max(std::min(whole / 100 * 35, whole - editor), least));
    else
        dxLayoutSplitterItem1->setPosition(std::max(FFrameMap->minimumSizeHint().height(), FEditor->dxLayoutControl1->height() / 2));
}

bool TEditorMapGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FEditor && event->type() == QEvent::Resize)
        ApplyMapWidth();
    return QObject::eventFilter(watched, event);
}
