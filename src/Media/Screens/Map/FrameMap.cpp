#include "Media/Screens/Map/FrameMap.h"

#include <cmath>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Ui/Controls/MenuArrowRoom.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MapControl.h"
#include "Platform/Ui/Controls/MapGeocoder.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Store/AppSettings.h"

namespace {

const QString NoSearchServiceHint = QStringLiteral("No address search service is set up.");
// What the search box itself says, short enough for the box of a map beside an editor; its tool
// tip says the whole.
const QString NoSearchServicePlaceholder = QStringLiteral("No search service");
const QString NoTileServiceHint = QStringLiteral("No map tile service is set up for this view.");
const QString NoCoordinatesMessage = QStringLiteral("The address search answered without coordinates.");

bool hasValue(const Data::Field *field)
{
    return field && !field->isNull() && !field->asString().trimmed().isEmpty();
}

double valueOf(const Data::Field *field)
{
    return hasValue(field) ? field->asFloat() : 0.0;
}

Ui::LayoutGroup *plainRow(Ui::LayoutGroup *parent, const QString &name, const QString &caption)
{
    Ui::LayoutGroup *row = parent->addGroup(name, caption);
    row->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    row->setCaptionVisible(false);
    row->setShowBorder(false);
    return row;
}

Ui::LayoutItem *plainItem(Ui::LayoutGroup *group, const QString &name, const QString &caption, QWidget *control)
{
    Ui::LayoutItem *item = group->addItem(name, caption, control);
    item->setCaptionVisible(false);
    return item;
}

} // namespace

QNetworkAccessManager *TFrameMap::SharedNetworkAccess()
{
    static QNetworkAccessManager *network = [] {
        auto *manager = new QNetworkAccessManager(qApp);
        auto *cache = new QNetworkDiskCache(manager);
        cache->setCacheDirectory(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("map-tiles")));
        cache->setMaximumCacheSize(200LL * 1024 * 1024);
        manager->setCache(cache);
        return manager;
    }();
    return network;
}

TFrameMap::TFrameMap(QWidget *owner, QNetworkAccessManager *network)
    : QFrame(owner), FNetwork(network ? network : SharedNetworkAccess()), FDataSource(new Data::DataSource(static_cast<QObject *>(nullptr)))
{
    setObjectName(QStringLiteral("FrameMap"));
    FDataSource->setObjectName(QStringLiteral("DataSourceFrameMap"));
    createActions();
    createLayout();
    applyServiceSettings();

    HideLayoutGroupBorders(dxLayoutControl1);
    dxLayoutGroup1->setShowBorder(false);
    cxComboBoxSearch->setEditText(QString());
    FSearchText.clear();
    // The map starts in the road view with the navigation panel; the actions are only checked.
    ActionMapViewRoad->setChecked(true);
    ActionMapShowNavigator->setChecked(true);
    FBaseTileset = QStringLiteral("Road");
    dxMapControl1ImageTileLayer1->setUrlTemplate(tileTemplate(FBaseTileset));
}

TFrameMap::~TFrameMap()
{
    disconnect(FDataSource, nullptr, this, nullptr);
    FDataSource->setDataSet(nullptr);
    delete FDataSource;
}

void TFrameMap::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionMapSearch = ActionList1->add(QStringLiteral("ActionMapSearch"), QStringLiteral("Search"), QStringLiteral("Find Location"));
    ActionMapViewArea = ActionList1->add(QStringLiteral("ActionMapViewArea"), QStringLiteral("Satellite"));
    ActionMapViewRoad = ActionList1->add(QStringLiteral("ActionMapViewRoad"), QStringLiteral("Road"));
    ActionMapViewHybrid = ActionList1->add(QStringLiteral("ActionMapViewHybrid"), QStringLiteral("Hybrid"));
    ActionViewTraffic = ActionList1->add(QStringLiteral("ActionViewTraffic"), QStringLiteral("Traffic"));
    ActionViewWeather = ActionList1->add(QStringLiteral("ActionViewWeather"), QStringLiteral("Weather"));
    ActionMapShowNavigator = ActionList1->add(QStringLiteral("ActionMapShowNavigator"), QStringLiteral("Show Navigator"));
    ActionMapSearchByAddress = ActionList1->add(QStringLiteral("ActionMapSearchByAddress"), QStringLiteral("Search By Address"));
    ActionMapSaveCenterPoint = ActionList1->add(QStringLiteral("ActionMapSaveCenterPoint"), QStringLiteral("Save Center Point"));
    auto *views = new QActionGroup(this);
    for (QAction *action : {ActionMapViewArea, ActionMapViewRoad, ActionMapViewHybrid}) {
        action->setCheckable(true);
        views->addAction(action);
    }
    for (QAction *action : {ActionViewTraffic, ActionViewWeather, ActionMapShowNavigator})
        action->setCheckable(true);

    const auto guarded = [this](QAction *action, void (TFrameMap::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { Ui::RunShowingErrors([this, handler] { (this->*handler)(); }); });
    };
    guarded(ActionMapSearch, &TFrameMap::ActionMapSearchExecute);
    guarded(ActionMapViewArea, &TFrameMap::ActionMapViewAreaExecute);
    guarded(ActionMapViewRoad, &TFrameMap::ActionMapViewRoadExecute);
    guarded(ActionMapViewHybrid, &TFrameMap::ActionMapViewHybridExecute);
    guarded(ActionViewTraffic, &TFrameMap::ActionViewTrafficExecute);
    guarded(ActionViewWeather, &TFrameMap::ActionViewWeatherExecute);
    guarded(ActionMapShowNavigator, &TFrameMap::ActionMapShowNavigatorExecute);
    guarded(ActionMapSearchByAddress, &TFrameMap::ActionMapSearchByAddressExecute);
    guarded(ActionMapSaveCenterPoint, &TFrameMap::ActionMapSaveCenterPointExecute);
}

void TFrameMap::createLayout()
{
    dxMapControl1 = new Ui::MapControl(FNetwork, this);
    dxMapControl1->setObjectName(QStringLiteral("dxMapControl1"));
    dxMapControl1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    dxMapControl1ImageTileLayer1 = dxMapControl1->addTileLayer(QStringLiteral("dxMapControl1ImageTileLayer1"));
    dxMapControl1ImageTileLayerLabelsRoad = dxMapControl1->addTileLayer(QStringLiteral("dxMapControl1ImageTileLayerLabelsRoad"));
    dxMapControl1ImageTileLayerTraffic = dxMapControl1->addTileLayer(QStringLiteral("dxMapControl1ImageTileLayerTraffic"));
    dxMapControl1ImageTileLayerWeather = dxMapControl1->addTileLayer(QStringLiteral("dxMapControl1ImageTileLayerWeather"));
    for (Ui::MapTileLayer *overlay : {dxMapControl1ImageTileLayerLabelsRoad, dxMapControl1ImageTileLayerTraffic, dxMapControl1ImageTileLayerWeather})
        overlay->setVisible(false);
    dxMapControl1AzureMapGeocodeProvider1 = new Ui::MapGeocoder(FNetwork, this);
    dxMapControl1AzureMapGeocodeProvider1->setObjectName(QStringLiteral("dxMapControl1AzureMapGeocodeProvider1"));
    connect(dxMapControl1AzureMapGeocodeProvider1, &Ui::MapGeocoder::response, this,
            [this](const Ui::MapGeocodeResponse &answer) { dxMapControl1AzureMapGeocodeProvider1Response(answer); });

    cxComboBoxSearch = new QComboBox(this);
    cxComboBoxSearch->setObjectName(QStringLiteral("cxComboBoxSearch"));
    cxComboBoxSearch->setEditable(true);
    cxComboBoxSearch->setInsertPolicy(QComboBox::NoInsert);
    cxComboBoxSearch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cxComboBoxSearch->setMinimumContentsLength(8);
    cxComboBoxSearch->lineEdit()->installEventFilter(this);
    connect(cxComboBoxSearch, &QComboBox::editTextChanged, this, [this] { cxComboBoxSearchPropertiesChange(); });
    // An earlier search chosen from the list runs again.
    connect(cxComboBoxSearch, &QComboBox::activated, this, [this](int index) { SearchByAddress(cxComboBoxSearch->itemText(index)); });
    auto *results = new QLabel(QStringLiteral("Results"), this);
    results->setObjectName(QStringLiteral("cxLabelResults"));
    cxButtonSearch = new QToolButton(this);
    cxButtonSearch->setObjectName(QStringLiteral("cxButtonSearch"));
    cxButtonSearch->setDefaultAction(ActionMapSearch);
    cxButtonSearch->setToolTip(QStringLiteral("Find Location"));
    cxButtonSearchCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cxButtonSearchCancel->setObjectName(QStringLiteral("cxButtonSearchCancel"));
    cxButtonSearchCancel->setToolTip(QStringLiteral("Stop waiting for the address search"));
    connect(cxButtonSearchCancel, &QPushButton::clicked, this, [this] { cxButtonSearchCancelClick(); });
    PopupMenuMapView = new QMenu(this);
    PopupMenuMapView->setObjectName(QStringLiteral("PopupMenuMapView"));
    PopupMenuMapView->addActions({ActionMapViewArea, ActionMapViewRoad, ActionMapViewHybrid});
    PopupMenuMapView->addSeparator();
    PopupMenuMapView->addActions({ActionViewTraffic, ActionViewWeather});
    PopupMenuMapView->addSeparator();
    PopupMenuMapView->addAction(ActionMapShowNavigator);
    cxButtonMapView = new QToolButton(this);
    cxButtonMapView->setObjectName(QStringLiteral("cxButtonMapView"));
    cxButtonMapView->setText(QStringLiteral("View"));
    cxButtonMapView->setMenu(PopupMenuMapView);
    cxButtonMapView->setPopupMode(QToolButton::InstantPopup);
    Ui::LeaveRoomForMenuArrow(cxButtonMapView);
    cxButton2 = new QPushButton(ActionMapSearchByAddress->text(), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    connect(cxButton2, &QPushButton::clicked, ActionMapSearchByAddress, &QAction::trigger);
    cxButton1 = new QPushButton(QStringLiteral("Save Location"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setToolTip(ActionMapSaveCenterPoint->text());
    connect(cxButton1, &QPushButton::clicked, ActionMapSaveCenterPoint, &QAction::trigger);
    dxFormattedLabel1 = new Ui::MarkupLabel(QStringLiteral("[URL]View on Google Maps[/URL]"), this);
    dxFormattedLabel1->setObjectName(QStringLiteral("dxFormattedLabel1"));
    dxFormattedLabel1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(dxFormattedLabel1, &Ui::MarkupLabel::ownerLinkActivated, this, [this] {
        try {
            dxFormattedLabel1PropertiesHyperlinkClick();
        } catch (const std::exception &error) {
            Ui::ShowException(error);
        }
    });

    auto *frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    frameLayout->addWidget(dxLayoutControl1);
    dxLayoutControl1->beginUpdate();
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    dxLayoutGroup1 = root->addGroup(QStringLiteral("dxLayoutGroup1"), QStringLiteral("Map"));
    dxLayoutGroup1->setCaptionVisible(false);
    dxLayoutGroup1->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    Ui::LayoutGroup *top = dxLayoutGroupSearch = plainRow(dxLayoutGroup1, QStringLiteral("dxLayoutGroupSearch"), QStringLiteral("Search Row"));
    top->addItem(QStringLiteral("dxLayoutItemSearch"), QStringLiteral("Search:"), cxComboBoxSearch);
    plainItem(top, QStringLiteral("dxLayoutItemResults"), QStringLiteral("Results"), results);
    plainItem(top, QStringLiteral("dxLayoutItemButtonSearch"), QStringLiteral("Find Location"), cxButtonSearch);
    dxLayoutItemButtonSearchCancel = plainItem(top, QStringLiteral("dxLayoutItemButtonSearchCancel"), QStringLiteral("Cancel"), cxButtonSearchCancel);
    dxLayoutItemButtonSearchCancel->setVisible(false);
    plainItem(top, QStringLiteral("dxLayoutItemButtonMapView"), QStringLiteral("View"), cxButtonMapView);
    plainItem(dxLayoutGroup1, QStringLiteral("dxLayoutItemMap"), QStringLiteral("Map"), dxMapControl1);
    Ui::LayoutGroup *bottom = dxLayoutGroupButtons = plainRow(dxLayoutGroup1, QStringLiteral("dxLayoutGroupButtons"), QStringLiteral("Button Row"));
    plainItem(bottom, QStringLiteral("dxLayoutItemWebMap"), QStringLiteral("Web Map"), dxFormattedLabel1);
    dxLayoutItemSearchByAddress = plainItem(bottom, QStringLiteral("dxLayoutItemSearchByAddress"), QStringLiteral("Search By Address"), cxButton2);
    dxLayoutItemSaveCenterPoint = plainItem(bottom, QStringLiteral("dxLayoutItemSaveCenterPoint"), QStringLiteral("Save Location"), cxButton1);
    dxLayoutItemSearchByAddress->setVisible(false);
    dxLayoutItemSaveCenterPoint->setVisible(false);
    offerSaveLocation(false);
    connect(dxMapControl1, &Ui::MapControl::centerPointChanged, this, [this] { mapCenterMoved(); });
    dxLayoutControl1->clearUndoHistory();
    dxLayoutControl1->endUpdate();
}

// The templates and the key of the site's services. A view or overlay without a template is
// off; without a search service the search asks nothing and says why.
void TFrameMap::applyServiceSettings()
{
    const TAppSettings *settings = GetAppSettings();
    dxMapControl1->setSubscriptionKey(settings->SubscriptionKey, settings->KeyHeader);
    dxMapControl1AzureMapGeocodeProvider1->setSubscriptionKey(settings->SubscriptionKey, settings->KeyHeader);
    dxMapControl1AzureMapGeocodeProvider1->setUrlTemplate(settings->GeocodeUrl);
    dxMapControl1ImageTileLayerLabelsRoad->setUrlTemplate(tileTemplate(QStringLiteral("LabelsRoad")));
    dxMapControl1ImageTileLayerTraffic->setUrlTemplate(tileTemplate(QStringLiteral("TrafficAbsolute")));
    dxMapControl1ImageTileLayerWeather->setUrlTemplate(tileTemplate(QStringLiteral("WeatherRadar")));
    const auto offer = [](QAction *action, bool available) {
        action->setEnabled(available);
        action->setToolTip(available ? action->text() : NoTileServiceHint);
    };
    offer(ActionMapViewRoad, !tileTemplate(QStringLiteral("Road")).isEmpty());
    offer(ActionMapViewArea, !tileTemplate(QStringLiteral("Satellite")).isEmpty());
    offer(ActionMapViewHybrid, !tileTemplate(QStringLiteral("Satellite")).isEmpty() && !tileTemplate(QStringLiteral("LabelsRoad")).isEmpty());
    offer(ActionViewTraffic, dxMapControl1ImageTileLayerTraffic->hasSource());
    offer(ActionViewWeather, dxMapControl1ImageTileLayerWeather->hasSource());
    // Without a search service the search is off and says why where it stands: a box that takes
    // an address and a button that do nothing read as a fault.
    const bool searchable = dxMapControl1AzureMapGeocodeProvider1->isAvailable();
    for (QAction *search : {ActionMapSearch, ActionMapSearchByAddress})
        search->setEnabled(searchable);
    // The layout gives its controls the enabled state of their items; the results' word beside
    // the box greys with it, as no search will fill it.
    for (const char *item : {"dxLayoutItemSearch", "dxLayoutItemResults", "dxLayoutItemButtonSearch", "dxLayoutItemSearchByAddress"})
        if (Ui::LayoutItemBase *place = dxLayoutControl1->findItem(QLatin1String(item)))
            place->setEnabled(searchable);
    cxComboBoxSearch->setEnabled(searchable);
    cxComboBoxSearch->lineEdit()->setPlaceholderText(searchable ? QString() : NoSearchServicePlaceholder);
    cxComboBoxSearch->setMinimumContentsLength(searchable ? 8 : int(NoSearchServicePlaceholder.size()));
    ActionMapSearch->setToolTip(searchable ? ActionMapSearch->text() : NoSearchServiceHint);
    cxButtonSearch->setToolTip(searchable ? QStringLiteral("Find Location") : NoSearchServiceHint);
    cxComboBoxSearch->setToolTip(searchable ? QString() : NoSearchServiceHint);
    cxButton2->setToolTip(searchable ? QString() : NoSearchServiceHint);
}

QString TFrameMap::tileTemplate(const QString &tileset) const
{
    const TAppSettings *settings = GetAppSettings();
    if (tileset == QLatin1String("Road"))
        return settings->TileUrlRoad.trimmed();
    if (tileset == QLatin1String("Satellite"))
        return settings->TileUrlSatellite.trimmed();
    if (tileset == QLatin1String("LabelsRoad"))
        return settings->TileUrlLabelsRoad.trimmed();
    if (tileset == QLatin1String("TrafficAbsolute"))
        return settings->TileUrlTraffic.trimmed();
    if (tileset == QLatin1String("WeatherRadar"))
        return settings->TileUrlWeather.trimmed();
    return QString();
}

// A narrow map (beside an editor) puts what does not fit in a row on the next line.
void TFrameMap::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const bool narrow = width() < 420;
    for (Ui::LayoutGroup *row : {dxLayoutGroupSearch, dxLayoutGroupButtons}) {
        if (row->wrapsItems() != narrow)
            row->setWrapItems(narrow);
    }
}

// ---- binding and records ----

void TFrameMap::SetDataSource(Data::DataSource *dataSource)
{
    for (QPointer<Data::Field> *field : {&FFieldLatitude, &FFieldLongitude, &FFieldAddr1, &FFieldCity, &FFieldProvince, &FFieldPostalCode,
                                         &FFieldDescription})
        *field = nullptr;
    disconnect(FDataSource, &Data::DataSource::dataChange, this, nullptr);
    if (dataSource) {
        connect(FDataSource, &Data::DataSource::dataChange, this, [this](Data::DataSource *, Data::Field *field) {
            try {
                DataSourceDataChange(field);
            } catch (const std::exception &error) {
                Ui::ShowException(error);
            }
        });
        FDataSource->setDataSet(dataSource->dataSet());
    } else {
        FDataSource->setDataSet(nullptr);
    }
    Data::Dataset *dataset = FDataSource->dataSet();
    const bool modifiable = dataset && dataset->isActive() && dataset->canModify();
    dxLayoutItemSearchByAddress->setVisible(modifiable);
    dxLayoutItemSaveCenterPoint->setVisible(modifiable);
    if (!modifiable)
        return;
    FFieldLatitude = dataset->findField(QStringLiteral("location_latitude"));
    FFieldLongitude = dataset->findField(QStringLiteral("location_longitude"));
    FFieldAddr1 = dataset->findField(QStringLiteral("addr1"));
    FFieldCity = dataset->findField(QStringLiteral("city"));
    FFieldProvince = dataset->findField(QStringLiteral("province"));
    FFieldPostalCode = dataset->findField(QStringLiteral("postal_code"));
    FFieldDescription = dataset->findField(QStringLiteral("description"));
}

void TFrameMap::DataSourceDataChange(Data::Field *field)
{
    Data::Dataset *dataset = FDataSource->dataSet();
    if (field || !dataset || dataset->state() != Data::DatasetState::Browse)
        return;
    if (FFieldDescription)
        cxComboBoxSearch->setEditText(FFieldDescription->asString());
    if (hasValue(FFieldLatitude) && hasValue(FFieldLongitude)) {
        SetLocation(FFieldLatitude->asFloat(), FFieldLongitude->asFloat());
        return;
    }
    // The map still stands where the previous record put it: that is not this record's place.
    offerSaveLocation(false);
    ActionMapSearchByAddress->trigger();
}

void TFrameMap::ShowCurrentRecord()
{
    DataSourceDataChange(nullptr);
}

void TFrameMap::SetLocationFromFields(Data::Field *latitude, Data::Field *longitude)
{
    if (latitude && longitude)
        SetLocation(valueOf(latitude), valueOf(longitude));
}

void TFrameMap::SetLocation(double latitude, double longitude)
{
    FLatitude = latitude;
    FLongitude = longitude;
    dxMapControl1->zoomToRegion({latitude + 0.005, longitude - 0.005}, {latitude - 0.005, longitude + 0.005});
    dxMapControl1->setCenterPoint({latitude, longitude});
    dxMapControl1->setPushpin({latitude, longitude});
    offerSaveLocation(true);
}

void TFrameMap::offerSaveLocation(bool placeChosen)
{
    FOfferedLatitude = GetCenterLatitude();
    FOfferedLongitude = GetCenterLongitude();
    ActionMapSaveCenterPoint->setEnabled(placeChosen);
    dxLayoutItemSaveCenterPoint->setEnabled(placeChosen);
    cxButton1->setEnabled(placeChosen);
}

void TFrameMap::mapCenterMoved()
{
    constexpr double SamePlace = 1e-9;
    if (std::abs(GetCenterLatitude() - FOfferedLatitude) > SamePlace || std::abs(GetCenterLongitude() - FOfferedLongitude) > SamePlace)
        offerSaveLocation(true);
}

double TFrameMap::GetCenterLatitude() const
{
    return dxMapControl1->centerPoint().latitude;
}

double TFrameMap::GetCenterLongitude() const
{
    return dxMapControl1->centerPoint().longitude;
}

void TFrameMap::SearchByAddress(const QString &text)
{
    cxComboBoxSearch->setEditText(text);
    ActionMapSearch->trigger();
}

// ---- search ----

void TFrameMap::cxComboBoxSearchPropertiesChange()
{
    FSearchText = cxComboBoxSearch->currentText();
}

bool TFrameMap::eventFilter(QObject *watched, QEvent *event)
{
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (watched == cxComboBoxSearch->lineEdit() && keyEvent) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter searches when it is let go; the box itself does nothing with it, so that
            // Shift+Enter does not pick an earlier search either.
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if (event->type() == QEvent::KeyRelease && modifiers == Qt::NoModifier)
                ActionMapSearch->trigger();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TFrameMap::ActionMapSearchExecute()
{
    FSearchText = FSearchText.trimmed();
    if (FSearchText.isEmpty() || !dxMapControl1AzureMapGeocodeProvider1->isAvailable())
        return;
    if (cxComboBoxSearch->findText(FSearchText) < 0)
        cxComboBoxSearch->insertItem(0, FSearchText);
    if (dxMapControl1AzureMapGeocodeProvider1->search(FSearchText))
        showSearching(true);
}

// The service is asked beside the window: the words beside the box say what is waited for and
// Cancel gives the wait up; the answer arrives as a signal when it comes.
void TFrameMap::showSearching(bool waiting)
{
    dxLayoutItemButtonSearchCancel->setVisible(waiting);
    if (!waiting)
        return;
    if (auto *results = findChild<QLabel *>(QStringLiteral("cxLabelResults")))
        results->setText(QStringLiteral("Searching for \"%1\"...").arg(FSearchText));
}

bool TFrameMap::CancelTheSearch()
{
    // The Cancel offered while a search is waited for (its item, which the layout shows soon).
    if (!dxLayoutItemButtonSearchCancel->isVisible())
        return false;
    cxButtonSearchCancelClick();
    return true;
}

void TFrameMap::cxButtonSearchCancelClick()
{
    dxMapControl1AzureMapGeocodeProvider1->cancel();
    showSearching(false);
    if (auto *results = findChild<QLabel *>(QStringLiteral("cxLabelResults")))
        results->setText(QStringLiteral("Search cancelled"));
}

void TFrameMap::ActionMapSearchByAddressExecute()
{
    if (!FDataSource->dataSet())
        return;
    QString text;
    for (const Data::Field *field : {FFieldAddr1.data(), FFieldCity.data(), FFieldProvince.data(), FFieldPostalCode.data(), FFieldDescription.data()}) {
        if (field)
            text += field->asString() + QLatin1Char(' ');
    }
    cxComboBoxSearch->setEditText(text);
    ActionMapSearch->trigger();
}

// Each answer moves the map when it arrives. An answer without two coordinates is told as a
// failed one and leaves the map where it is; so does one that found nothing.
void TFrameMap::dxMapControl1AzureMapGeocodeProvider1Response(const Ui::MapGeocodeResponse &answer)
{
    showSearching(dxMapControl1AzureMapGeocodeProvider1->searchesInFlight() > 0);
    if (!answer.success) {
        if (auto *results = findChild<QLabel *>(QStringLiteral("cxLabelResults")))
            results->setText(QStringLiteral("Results"));
        Ui::MessageDlg(answer.errorMessage, Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    // What the search found is said beside the box, a search that found nothing too: the map
    // and its pin staying where they were is no answer. Not in a box: the map also searches by
    // itself for each record without coordinates it is moved to.
    if (auto *results = findChild<QLabel *>(QStringLiteral("cxLabelResults")))
        results->setText(answer.featureCount == 0 ? QStringLiteral("No place found for \"%1\"").arg(FSearchText)
                                                  : QStringLiteral("Results: %1").arg(answer.featureCount));
    if (answer.featureCount == 0)
        return;
    if (answer.firstCoordinates.size() < 2) {
        Ui::MessageDlg(NoCoordinatesMessage, Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    SetLocation(answer.firstCoordinates.at(1), answer.firstCoordinates.at(0));
}

// ---- saving the centre point ----

void TFrameMap::ActionMapSaveCenterPointExecute()
{
    Data::Dataset *dataset = FDataSource->dataSet();
    if (!dataset || !ActionMapSaveCenterPoint->isEnabled())
        return;
    if (dataset->state() != Data::DatasetState::Edit && dataset->state() != Data::DatasetState::Insert)
        dataset->edit();
    if (FFieldLatitude)
        FFieldLatitude->setAsFloat(GetCenterLatitude());
    if (FFieldLongitude)
        FFieldLongitude->setAsFloat(GetCenterLongitude());
    // A record being inserted is the editor's to post.
    if (FDataSource->state() == Data::DatasetState::Edit)
        dataset->post();
}

// ---- views ----

void TFrameMap::showView(Ui::MapTileLayer *base, bool labels)
{
    base->setUrlTemplate(tileTemplate(FBaseTileset));
    dxMapControl1ImageTileLayerLabelsRoad->setVisible(labels);
}

void TFrameMap::ActionMapViewRoadExecute()
{
    FBaseTileset = QStringLiteral("Road");
    showView(dxMapControl1ImageTileLayer1, false);
}

void TFrameMap::ActionMapViewAreaExecute()
{
    FBaseTileset = QStringLiteral("Satellite");
    showView(dxMapControl1ImageTileLayer1, false);
}

void TFrameMap::ActionMapViewHybridExecute()
{
    FBaseTileset = QStringLiteral("Satellite");
    showView(dxMapControl1ImageTileLayer1, true);
}

void TFrameMap::ActionViewTrafficExecute()
{
    dxMapControl1ImageTileLayerTraffic->setUrlTemplate(tileTemplate(QStringLiteral("TrafficAbsolute")));
    dxMapControl1ImageTileLayerTraffic->setVisible(ActionViewTraffic->isChecked());
}

void TFrameMap::ActionViewWeatherExecute()
{
    dxMapControl1ImageTileLayerWeather->setUrlTemplate(tileTemplate(QStringLiteral("WeatherRadar")));
    dxMapControl1ImageTileLayerWeather->setVisible(ActionViewWeather->isChecked());
}

void TFrameMap::ActionMapShowNavigatorExecute()
{
    dxMapControl1->setNavigationPanelVisible(ActionMapShowNavigator->isChecked());
}

// ---- web map ----

QUrl TFrameMap::WebMapAddress() const
{
    return MapServicePlaceUrl(GetCenterLatitude(), GetCenterLongitude());
}

void TFrameMap::dxFormattedLabel1PropertiesHyperlinkClick()
{
    Ui::MarkupLabel::openTarget(WebMapAddress().toString(), this);
}
