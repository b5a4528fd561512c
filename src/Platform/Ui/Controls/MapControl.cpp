/*
 * Shows a tiled map that the user can drag and zoom, drawing only from images already in memory.
 * Changes of centre, zoom, template, layer visibility or size lead to requestVisibleTiles(), which
 * rebuilds the queue from the tiles now in view. startQueued() moves queue entries to the network
 * while connections are free, and tileFinished() files each result in its layer, starts the next
 * entries and repaints. Positions are pixels of a square world whose side doubles with each zoom
 * level; project() and unproject() convert to and from degrees.
 */
#include "Platform/Ui/Controls/MapControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace Ui {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Side of the square world in pixels: at zoom 2 there are 4 tiles of 256 pixels a side, so 1024.
double worldSize(int zoom)
{
    return double(MapControl::TileSize) * double(1 << zoom);
}

// The projection runs to infinity at the poles; at this limit the world becomes exactly as high as
// it is wide.
double clampLatitude(double latitude)
{
    return std::clamp(latitude, -MapControl::MaxLatitude, MapControl::MaxLatitude);
}

// 190 becomes fmod(370, 360) - 180 = -170. For -190 the remainder is -10, which is lifted to 350
// and gives 170.
double wrapLongitude(double longitude)
{
    // Values in range go back untouched, so 180 stays 180 and does not turn into -180.
    if (longitude >= -180 && longitude <= 180)
        return longitude;
    longitude = std::fmod(longitude + 180, 360);
    return (longitude < 0 ? longitude + 360 : longitude) - 180;
}

// The coordinates as the corner shows them: plain numbers, whatever the user's locale.
QString coordinateText(const GeoPoint &point)
{
    // Seven significant digits, so 52.520008 reads 52.52001.
    return QStringLiteral("%1, %2").arg(QString::number(point.latitude, 'g', 7), QString::number(point.longitude, 'g', 7));
}

} // namespace

MapTileLayer::MapTileLayer(MapControl *map, const QString &name) : QObject(map), m_map(map)
{
    setObjectName(name);
}

// Forgetting the loading keys too lets the same places be asked for again under the new template.
// Replies of the old template stay in flight and keep their connections until they end;
// tileFinished() then discards their images.
void MapTileLayer::setUrlTemplate(const QString &urlTemplate)
{
    if (urlTemplate == m_template)
        return;
    m_template = urlTemplate;
    m_tiles.clear();
    m_failed.clear();
    m_loading.clear();
    m_map->viewChanged();
}

// A hidden layer keeps its loaded tiles. Rebuilding the queue drops its waiting requests, or adds
// the missing tiles when it is shown again.
void MapTileLayer::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_map->viewChanged();
}

MapControl::MapControl(QNetworkAccessManager *network, QWidget *parent) : QWidget(parent), m_network(network)
{
    setObjectName(QStringLiteral("MapControl"));
    setMinimumSize(160, 80);
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);

    m_navigationPanel = new QWidget(this);
    m_navigationPanel->setObjectName(QStringLiteral("NavigationPanel"));
    // The panel has no ground of its own; paintEvent() of the map paints a translucent one beneath
    // it.
    m_navigationPanel->setAutoFillBackground(false);
    // Without its own cursor the panel would inherit the map's open hand.
    m_navigationPanel->setCursor(Qt::ArrowCursor);
    auto *row = new QHBoxLayout(m_navigationPanel);
    row->setContentsMargins(8, 6, 8, 6);
    m_zoomOut = new QToolButton(m_navigationPanel);
    m_zoomOut->setObjectName(QStringLiteral("ButtonZoomOut"));
    m_zoomOut->setText(QStringLiteral("\u2212"));
    m_zoomOut->setToolTip(QStringLiteral("Zoom Out"));
    m_zoomIn = new QToolButton(m_navigationPanel);
    m_zoomIn->setObjectName(QStringLiteral("ButtonZoomIn"));
    m_zoomIn->setText(QStringLiteral("+"));
    m_zoomIn->setToolTip(QStringLiteral("Zoom In"));
    for (QToolButton *button : {m_zoomOut, m_zoomIn})
        button->setFixedSize(30, 30);
    m_zoomText = new QLabel(m_navigationPanel);
    m_zoomText->setObjectName(QStringLiteral("LabelZoomLevel"));
    row->addWidget(m_zoomOut);
    row->addWidget(m_zoomIn);
    row->addWidget(m_zoomText);
    row->addStretch();
    // userMoved() comes first, so that a later resize does not fit an old region again and undo
    // the user's zoom.
    connect(m_zoomIn, &QToolButton::clicked, this, [this] {
        userMoved();
        setZoomLevel(m_zoom + 1);
    });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] {
        userMoved();
        setZoomLevel(m_zoom - 1);
    });
    // Needed once here, because setZoomLevel() writes the label only when the level changes.
    m_zoomText->setText(QStringLiteral("Zoom %1").arg(m_zoom));
}

MapControl::~MapControl()
{
    // Replies still out end here; none of them reaches a tile layer afterwards.
    const QList<QNetworkReply *> replies = m_inFlight.keys();
    m_inFlight.clear();
    for (QNetworkReply *reply : replies) {
        // Disconnected before abort(), which emits finished during the call: the handler would
        // otherwise be entered while the map is being destroyed.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

// Applies to requests started from now on and asks for nothing itself. Set the key before the
// templates, since a template on a visible layer may start requests at once.
void MapControl::setSubscriptionKey(const QString &key, const QString &headerName)
{
    m_key = key;
    m_keyHeader = headerName.trimmed();
}

// The map owns the layer as its QObject parent. Nothing is requested yet, because a new layer has
// no template.
MapTileLayer *MapControl::addTileLayer(const QString &name)
{
    auto *layer = new MapTileLayer(this, name);
    m_layers << layer;
    return layer;
}

// Zooms about the centre point, which stays as it is. Levels out of range are clamped, so a
// request for 25 gives 19.
void MapControl::setZoomLevel(int level)
{
    level = std::clamp(level, MinZoomLevel, MaxZoomLevel);
    if (level == m_zoom)
        return;
    m_zoom = level;
    m_zoomText->setText(QStringLiteral("Zoom %1").arg(m_zoom));
    viewChanged();
}

// {90, 190} is stored as {85.0511, -170}. The signal is emitted even when the point is the same as
// before, and after the view has been updated, so listeners read the new state.
void MapControl::setCenterPoint(const GeoPoint &center)
{
    m_center = {clampLatitude(center.latitude), wrapLongitude(center.longitude)};
    viewChanged();
    emit centerPointChanged();
}

void MapControl::zoomToRegion(const GeoPoint &topLeft, const GeoPoint &bottomRight)
{
    m_fitRegion = std::make_pair(topLeft, bottomRight);
    fitRegion();
}

// Needs m_fitRegion to be set. Levels are tried from the largest down: 10 degrees of longitude
// take 228 pixels at zoom 5 and 455 at zoom 6, so a view 320 pixels wide gets 5, provided the
// height fits as well.
void MapControl::fitRegion()
{
    const auto [topLeft, bottomRight] = *m_fitRegion;
    const QSize view = size().isEmpty() ? sizeHint() : size();
    // Stands when the region is too large for the view at every level.
    int level = MinZoomLevel;
    for (int zoom = MaxZoomLevel; zoom >= MinZoomLevel; --zoom) {
        const QPointF from = project({clampLatitude(topLeft.latitude), topLeft.longitude}, zoom);
        const QPointF to = project({clampLatitude(bottomRight.latitude), bottomRight.longitude}, zoom);
        if (std::abs(to.x() - from.x()) <= view.width() && std::abs(to.y() - from.y()) <= view.height()) {
            level = zoom;
            break;
        }
    }
    // Set directly and not through setZoomLevel(), which would request tiles for the new level
    // around the old centre.
    m_zoom = level;
    m_zoomText->setText(QStringLiteral("Zoom %1").arg(m_zoom));
    setCenterPoint({(topLeft.latitude + bottomRight.latitude) / 2, (topLeft.longitude + bottomRight.longitude) / 2});
}

void MapControl::userMoved()
{
    m_fitRegion.reset();
}

// The corners are not wrapped or clamped. A view 1280 pixels wide at zoom 2, centred on longitude
// 0, spans 450 degrees, from -225 to 225. drawGraticule() relies on this to draw across the
// world's edge.
std::pair<GeoPoint, GeoPoint> MapControl::visibleRegion() const
{
    const QPointF origin = topLeftPixel();
    return {unproject(origin, m_zoom), unproject(origin + QPointF(width(), height()), m_zoom)};
}

void MapControl::setPushpin(const GeoPoint &location)
{
    m_pushpin = {clampLatitude(location.latitude), wrapLongitude(location.longitude)};
    m_hasPushpin = true;
    update();
}

void MapControl::setNavigationPanelVisible(bool visible)
{
    m_navigationVisible = visible;
    m_navigationPanel->setVisible(visible);
    update();
}

// Longitude maps linearly to x; y follows the Mercator formula and grows southwards. {0, 0} at
// zoom 2 is (512, 512). The longitude is deliberately left unwrapped, so 190 lands to the right of
// the world's edge rather than at its left side.
QPointF MapControl::project(const GeoPoint &point, int zoom)
{
    const double size = worldSize(zoom);
    const double latitude = clampLatitude(point.latitude) * Pi / 180;
    const double x = (point.longitude + 180) / 360 * size;
    const double y = (1 - std::log(std::tan(latitude) + 1 / std::cos(latitude)) / Pi) / 2 * size;
    return {x, y};
}

// The inverse of project(): pixel (768, 512) at zoom 2 gives latitude 0, longitude 90. Pixels
// outside the world give values out of range, which setCenterPoint() brings back.
GeoPoint MapControl::unproject(const QPointF &pixel, int zoom)
{
    const double size = worldSize(zoom);
    const double n = Pi - 2 * Pi * pixel.y() / size;
    return {std::atan(std::sinh(n)) * 180 / Pi, pixel.x() / size * 360 - 180};
}

// May be negative: at zoom 2, centred on {0, 0}, a view of 1280 by 600 starts at (-128, 212).
QPointF MapControl::topLeftPixel() const
{
    return project(m_center, m_zoom) - QPointF(width() / 2.0, height() / 2.0);
}

// For that origin of (-128, 212) the columns are -1 to 4 and the rows 0 to 3. floor() matters
// here, as a plain cast would turn -0.5 into column 0. Rows are cut to the world, which does not
// repeat north or south.
std::array<int, 4> MapControl::visibleTiles() const
{
    const QPointF origin = topLeftPixel();
    const int count = 1 << m_zoom;
    return {int(std::floor(origin.x() / TileSize)), int(std::floor((origin.x() + width() - 1) / TileSize)),
            std::max(0, int(std::floor(origin.y() / TileSize))), std::min(count - 1, int(std::floor((origin.y() + height() - 1) / TileSize)))};
}

void MapControl::viewChanged()
{
    requestVisibleTiles();
    update();
}

// The key is percent-encoded, so characters such as & or / in it cannot split the address.
QString MapControl::tileUrl(const MapTileLayer *layer, const MapTileLayer::TileKey &key) const
{
    QString url = layer->m_template;
    url.replace(QLatin1String("{z}"), QString::number(key.z));
    url.replace(QLatin1String("{x}"), QString::number(key.x));
    url.replace(QLatin1String("{y}"), QString::number(key.y));
    url.replace(QLatin1String("{key}"), QString::fromLatin1(QUrl::toPercentEncoding(m_key)));
    return url;
}

void MapControl::requestVisibleTiles()
{
    // Only waiting requests are dropped. Those in flight run on, and their tiles are kept for when
    // the view returns.
    m_queue.clear();
    if (!m_network || width() <= 0 || height() <= 0)
        return;
    const QPointF origin = topLeftPixel();
    const int count = 1 << m_zoom;
    const auto [firstX, lastX, firstY, lastY] = visibleTiles();
    QList<std::pair<double, MapTileLayer::TileKey>> tiles;
    const QPointF middle = origin + QPointF(width() / 2.0, height() / 2.0);
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            const QPointF tileMiddle((x + 0.5) * TileSize, (y + 0.5) * TileSize);
            // The % operator keeps the sign, hence the second step: column -1 of 4 gives -1, then
            // 3, which is the easternmost column.
            const int wrapped = ((x % count) + count) % count;
            tiles.append({QLineF(middle, tileMiddle).length(), {m_zoom, wrapped, y}});
        }
    }
    // The stable sort keeps tiles at equal distance in row order. Each layer then queues its whole
    // list before the next layer does.
    std::stable_sort(tiles.begin(), tiles.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (MapTileLayer *layer : std::as_const(m_layers)) {
        if (!layer->m_visible || !layer->hasSource())
            continue;
        // In a view wider than the world, columns -1 and 3 of zoom 2 are the same tile; this set
        // has it queued once.
        QSet<MapTileLayer::TileKey> queued;
        for (const auto &tile : std::as_const(tiles)) {
            const MapTileLayer::TileKey &key = tile.second;
            if (layer->m_tiles.contains(key) || layer->m_failed.contains(key) || layer->m_loading.contains(key) || queued.contains(key))
                continue;
            queued.insert(key);
            m_queue.append({layer, key});
        }
    }
    startQueued();
}

// Called after the queue is rebuilt and after each reply, so up to MaxConnections requests run
// while entries wait.
void MapControl::startQueued()
{
    while (m_inFlight.size() < MaxConnections && !m_queue.isEmpty()) {
        const Request request = m_queue.takeFirst();
        MapTileLayer *layer = request.layer;
        // The layer may have been deleted, or changed, since the entry was queued; such an entry
        // is skipped without using a connection.
        if (!layer || !layer->m_visible || !layer->hasSource())
            continue;
        QNetworkRequest networkRequest{QUrl(tileUrl(layer, request.key))};
        if (!m_keyHeader.isEmpty() && !m_key.isEmpty())
            networkRequest.setRawHeader(m_keyHeader.toLatin1(), m_key.toUtf8());
        networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        QNetworkReply *reply = m_network->get(networkRequest);
        // The reply carries the template it was asked under, which tileFinished() compares with
        // the layer's current one.
        reply->setProperty("tileTemplate", layer->m_template);
        layer->m_loading.insert(request.key);
        m_inFlight.insert(reply, request);
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            const auto found = m_inFlight.find(reply);
            if (found == m_inFlight.end())
                return;
            // Copied, because erasing the entry ends the life of the stored value. The entry goes
            // before tileFinished() runs, so that startQueued() there finds the connection free.
            const Request request = found.value();
            m_inFlight.erase(found);
            tileFinished(reply, request);
        });
    }
}

void MapControl::tileFinished(QNetworkReply *reply, const Request &request)
{
    // Deleted later, since this runs inside the reply's own signal.
    reply->deleteLater();
    MapTileLayer *layer = request.layer;
    // A tile of a template that has since changed belongs to no layer any more.
    if (layer && reply->property("tileTemplate").toString() == layer->m_template) {
        layer->m_loading.remove(request.key);
        QImage image;
        // An answer without a network error that is not a readable image, such as an HTML page,
        // counts as failed too. The key thus moves from the loading set into just one of the other
        // two.
        if (reply->error() == QNetworkReply::NoError && image.loadFromData(reply->readAll()))
            layer->m_tiles.insert(request.key, image);
        else
            layer->m_failed.insert(request.key);
    }
    // Also runs for a discarded reply, because its connection is free again.
    startQueued();
    update();
}

// Paints from back to front and requests nothing. The graticule lies under the tiles, so it shows
// where a tile is absent or transparent.
void MapControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xEC, 0xE9, 0xE1));
    drawGraticule(painter);
    for (const MapTileLayer *layer : std::as_const(m_layers)) {
        if (layer->m_visible && layer->hasSource())
            drawTiles(painter, layer);
    }
    drawPushpin(painter);
    drawCoordinates(painter);
    if (m_navigationVisible) {
        const QRect panel = m_navigationPanel->geometry();
        painter.fillRect(panel, QColor(255, 255, 255, 190));
        painter.setPen(QColor(0, 0, 0, 60));
        painter.drawLine(panel.topLeft(), panel.topRight());
    }
}

void MapControl::drawGraticule(QPainter &painter) const
{
    // Lines at the finest round step that keeps them at least 80 pixels apart.
    static const double steps[] = {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30};
    const double degreesPerPixel = 360.0 / worldSize(m_zoom);
    // Also the step when none reaches 80 pixels. At zoom 2 a pixel is 0.352 degrees, so 15 degrees
    // take 43 pixels and 30 take 85; at zoom 1 even 30 take only 43.
    double step = 30;
    for (double candidate : steps) {
        if (candidate / degreesPerPixel >= 80) {
            step = candidate;
            break;
        }
    }
    const QPointF origin = topLeftPixel();
    const auto [topLeft, bottomRight] = visibleRegion();
    painter.save();
    painter.setPen(QPen(QColor(0xC4, 0xBE, 0xB0), 1));
    // Starts at the multiple of the step at or left of the view's edge: from -225 with step 30, at
    // -240.
    for (double longitude = std::floor(topLeft.longitude / step) * step; longitude <= bottomRight.longitude; longitude += step) {
        const double x = project({0, longitude}, m_zoom).x() - origin.x();
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
    for (double latitude = std::floor(bottomRight.latitude / step) * step; latitude <= topLeft.latitude; latitude += step) {
        // project() would clamp such a latitude and draw its line on the world's edge.
        if (std::abs(latitude) > MaxLatitude)
            continue;
        const double y = project({latitude, 0}, m_zoom).y() - origin.y();
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
    painter.restore();
}

void MapControl::drawTiles(QPainter &painter, const MapTileLayer *layer) const
{
    const QPointF origin = topLeftPixel();
    const int count = 1 << m_zoom;
    const auto [firstX, lastX, firstY, lastY] = visibleTiles();
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            // The key is wrapped exactly as in requestVisibleTiles(), or loaded tiles would not be
            // found. The position uses the unwrapped column, so the world repeats sideways.
            const auto found = layer->m_tiles.constFind({m_zoom, ((x % count) + count) % count, y});
            if (found != layer->m_tiles.constEnd())
                painter.drawImage(QRectF(x * TileSize - origin.x(), y * TileSize - origin.y(), TileSize, TileSize), found.value());
        }
    }
}

void MapControl::drawPushpin(QPainter &painter) const
{
    if (!m_hasPushpin)
        return;
    // The pushpin's place is the tip of the shape, not its middle; the head is a circle of radius
    // 12 centred 26 pixels above it.
    const QPointF tip = project(m_pushpin, m_zoom) - topLeftPixel();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pin;
    pin.moveTo(tip);
    pin.cubicTo(tip + QPointF(-4, -10), tip + QPointF(-12, -16), tip + QPointF(-12, -26));
    // Angles run counter-clockwise from three o'clock, so this goes from the left side over the
    // top to the right, joining the two curves.
    pin.arcTo(QRectF(tip.x() - 12, tip.y() - 38, 24, 24), 180, -180);
    pin.cubicTo(tip + QPointF(12, -16), tip + QPointF(4, -10), tip);
    painter.setPen(QPen(QColor(0x7A, 0x10, 0x10), 1.5));
    painter.setBrush(QColor(0xD3, 0x2F, 0x2F));
    painter.drawPath(pin);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(tip.x(), tip.y() - 26), 4.5, 4.5);
    painter.restore();
}

void MapControl::drawCoordinates(QPainter &painter) const
{
    // The pushpin's place takes precedence; without one the centre of the view is shown.
    const QString text = coordinateText(m_hasPushpin ? m_pushpin : m_center);
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect box(width() - metrics.horizontalAdvance(text) - 16, 6, metrics.horizontalAdvance(text) + 10, metrics.height() + 6);
    painter.fillRect(box, QColor(255, 255, 255, 200));
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.drawText(box, Qt::AlignCenter, text);
}

void MapControl::placeNavigationPanel()
{
    m_navigationPanel->setGeometry(0, height() - NavigationPanelHeight, width(), NavigationPanelHeight);
}

void MapControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeNavigationPanel();
    // A place shown before the map had its size is fitted to the size it has now; the centre
    // point stays as it was set.
    if (m_fitRegion) {
        // fitRegion() moves the centre to the middle of the region, so a centre set after
        // zoomToRegion() would be lost without this copy.
        const GeoPoint center = m_center;
        fitRegion();
        setCenterPoint(center);
    }
    // Without a region to fit, nothing above has asked for the tiles that a larger view uncovers.
    requestVisibleTiles();
}

void MapControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    userMoved();
    m_dragging = true;
    m_dragFrom = event->position().toPoint();
    // Each move is measured from this starting pixel, so rounding does not add up over a long
    // drag.
    m_dragCenterPixel = project(m_center, m_zoom);
    setCursor(Qt::ClosedHandCursor);
}

void MapControl::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    const QPointF moved = event->position() - QPointF(m_dragFrom);
    // The map follows the pointer, so the centre goes the other way: 100 pixels to the right at
    // zoom 2 takes it from longitude 0 to about -35.2.
    setCenterPoint(unproject(m_dragCenterPixel - moved, m_zoom));
}

void MapControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
}

void MapControl::wheelEvent(QWheelEvent *event)
{
    // One notch of a usual wheel is 120, so -240 zooms out by two levels; the division drops any
    // remainder.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        userMoved();
        setZoomLevel(m_zoom + steps);
    }
    // Accepted even without a step, so that a scrolling parent does not move along.
    event->accept();
}

} // namespace Ui
