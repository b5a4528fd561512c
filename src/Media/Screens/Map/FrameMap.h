#pragma once

#include <QFrame>
#include <QUrl>
#include <QPointer>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QNetworkAccessManager;
class QPushButton;
class QToolButton;
namespace Data {
class DataSource;
class Field;
} // namespace Data
namespace Ui {
class ActionList;
class LayoutControl;
class LayoutGroup;
class LayoutItem;
class MapControl;
class MapGeocoder;
class MapTileLayer;
class MarkupLabel;
struct MapGeocodeResponse;
} // namespace Ui

// Where the current record of a table lies: a map with one pushpin at the record's coordinates,
// an address search that moves the map to the record's address when it has none yet, and "Save
// Location", which stores the map's centre point in the record. It follows the data source it is
// bound to, so the map moves as the user scrolls through the records. Tiles and address search
// come from the site's own services (the "Map" group of the application settings); with none set
// up nothing is fetched and the map shows a plain background with the pushpin.
class TFrameMap : public QFrame {
    Q_OBJECT
public:
    // Tiles and searches go through the network access given, or else the program's shared one.
    explicit TFrameMap(QWidget *owner = nullptr, QNetworkAccessManager *network = nullptr);
    ~TFrameMap() override;

    void SetDataSource(Data::DataSource *dataSource);
    Data::DataSource *GetDataSource() const { return FDataSource; }
    // Shows the location in the two fields when both are given (an empty value reads as 0).
    void SetLocationFromFields(Data::Field *latitude, Data::Field *longitude);
    // Zooms to the ±0.005° box around the place and puts the centre and the pushpin on it.
    void SetLocation(double latitude, double longitude);
    double GetCenterLatitude() const;
    double GetCenterLongitude() const;
    void SearchByAddress(const QString &text);
    // Shows the current record as a scroll to it would: at its coordinates when it has both,
    // else found by its address.
    void ShowCurrentRecord();
    // The place page of the web map for the centre point.
    QUrl WebMapAddress() const;
    // Gives up the address search waited for, as its Cancel does; false where none waits.
    bool CancelTheSearch();

    // The program's network access for map tiles and address search, with a disk cache in the
    // user's cache folder that honours the servers' cache headers.
    static QNetworkAccessManager *SharedNetworkAccess();

    // The frame's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1;
    // The outer group "Map"; a host that frames the map itself turns its border off.
    Ui::LayoutGroup *dxLayoutGroup1;
    Ui::LayoutGroup *dxLayoutGroupSearch;
    Ui::LayoutGroup *dxLayoutGroupButtons;
    Ui::LayoutItem *dxLayoutItemSearchByAddress;
    Ui::LayoutItem *dxLayoutItemSaveCenterPoint;
    // The map.
    Ui::MapControl *dxMapControl1;
    // The map's picture tiles.
    Ui::MapTileLayer *dxMapControl1ImageTileLayer1;
    Ui::MapTileLayer *dxMapControl1ImageTileLayerLabelsRoad;
    Ui::MapTileLayer *dxMapControl1ImageTileLayerTraffic;
    Ui::MapTileLayer *dxMapControl1ImageTileLayerWeather;
    // Finds the place of an address.
    Ui::MapGeocoder *dxMapControl1AzureMapGeocodeProvider1;
    QComboBox *cxComboBoxSearch;
    QToolButton *cxButtonSearch;
    // Shown while a search waits on the service: gives it up.
    QPushButton *cxButtonSearchCancel;
    Ui::LayoutItem *dxLayoutItemButtonSearchCancel;
    QToolButton *cxButtonMapView;
    QMenu *PopupMenuMapView;
    // Searches the map for the address.
    QPushButton *cxButton2;
    // "Save Location".
    QPushButton *cxButton1;
    Ui::MarkupLabel *dxFormattedLabel1;

    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionMapSearch;
    QAction *ActionMapViewArea;
    QAction *ActionMapViewRoad;
    QAction *ActionMapViewHybrid;
    QAction *ActionViewTraffic;
    QAction *ActionViewWeather;
    QAction *ActionMapShowNavigator;
    QAction *ActionMapSearchByAddress;
    QAction *ActionMapSaveCenterPoint;

public slots:
    void ActionMapSearchExecute();
    void ActionMapViewAreaExecute();
    void ActionMapViewRoadExecute();
    void ActionMapViewHybridExecute();
    void ActionViewTrafficExecute();
    void ActionViewWeatherExecute();
    void ActionMapShowNavigatorExecute();
    void ActionMapSearchByAddressExecute();
    void ActionMapSaveCenterPointExecute();
    void dxFormattedLabel1PropertiesHyperlinkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createActions();
    void createLayout();
    void applyServiceSettings();
    void DataSourceDataChange(Data::Field *field);
    void dxMapControl1AzureMapGeocodeProvider1Response(const Ui::MapGeocodeResponse &answer);
    void cxComboBoxSearchPropertiesChange();
    // The words beside the box while a search waits, and its Cancel.
    void showSearching(bool waiting);
    void cxButtonSearchCancelClick();
    // The base layer's tileset and whether the road labels are drawn over it.
    void showView(Ui::MapTileLayer *base, bool labels);
    QString tileTemplate(const QString &tileset) const;
    // "Save Location" stores the map's centre: it is offered only once the centre is a place
    // somebody chose (the record's coordinates, a search's answer, the map dragged there).
    void offerSaveLocation(bool placeChosen);
    void mapCenterMoved();

    QNetworkAccessManager *FNetwork;
    QString FSearchText;
    double FLatitude = 0;
    double FLongitude = 0;
    // Where the centre stood when "Save Location" was last offered or withdrawn: a resize that
    // keeps the centre chooses nothing.
    double FOfferedLatitude = 0;
    double FOfferedLongitude = 0;
    // The frame's own data source, following the dataset of the one it was given.
    Data::DataSource *FDataSource;
    QPointer<Data::Field> FFieldLatitude;
    QPointer<Data::Field> FFieldLongitude;
    QPointer<Data::Field> FFieldAddr1;
    QPointer<Data::Field> FFieldCity;
    QPointer<Data::Field> FFieldProvince;
    QPointer<Data::Field> FFieldPostalCode;
    QPointer<Data::Field> FFieldDescription;
    // The tileset each tile layer shows ("Road", "Satellite", ...).
    QString FBaseTileset;
};
