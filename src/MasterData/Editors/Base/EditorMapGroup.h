#pragma once

#include <QObject>
#include <QPointer>

class QLabel;
class TFrameEditor;
class TFrameMap;
namespace Data {
class DataSource;
class Field;
} // namespace Data
namespace Ui {
class LayoutGroup;
class LayoutItem;
class LayoutSplitterItem;
} // namespace Ui

// The collapsible "Map" group that the place editors (customers, companies, carriers,
// destinations, sources) show beside the editor: its first expansion makes the map frame over
// the editor's data source, which then shows each record's place as the user scrolls. The map is
// (layout control width div 100) × 35 pixels wide, narrower where the editor's tabs need the
// room; where the width leaves the map or the tabs too little, the open map goes below the
// editor. Whether the group is expanded is kept with the editor's files.
class TEditorMapGroup : public QObject {
    Q_OBJECT
public:
    explicit TEditorMapGroup(TFrameEditor *editor);
    ~TEditorMapGroup() override;

    // After the editor's own AfterConstruction: a group restored expanded makes its map now.
    void AfterConstruction();
    // The editor was bound to another data source (or none).
    void DataSourceChanged(Data::DataSource *dataSource);
    // Writes the map's centre into the record's location, posting a record being edited; a
    // record being inserted keeps the values unposted. Nothing without a map.
    void SaveCenterPoint();
    // The map's place and width rule, when the map exists.
    void ApplyMapWidth();
    TFrameMap *FrameMap() const;

    // Divides the record from the map.
    Ui::LayoutSplitterItem *dxLayoutSplitterItem1;
    Ui::LayoutGroup *dxLayoutGroupFrameMap;
    Ui::LayoutItem *dxLayoutItemFrameMap;
    QLabel *cxLabelDummy;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dxLayoutGroupFrameMapExpanded();
    void DataSourceFrameEditorDataChange(Data::Field *field);

    TFrameEditor *FEditor;
    // Placed in the layout, which frees it with the editor when the editor goes first.
    QPointer<TFrameMap> FFrameMap;
};
