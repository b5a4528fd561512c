#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <array>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QToolButton;
class QLabel;

// A map on Web Mercator tiles of the XYZ scheme ("…/{z}/{x}/{y}.png"), as a site's own tile
// server gives them: tile layers drawn one over the other, an item layer with one pushpin and a
// navigation panel. Without a template a layer fetches nothing; the map then shows a plain
// background with a graticule, so the pushpin and the coordinates still tell where a place lies.
namespace Ui {

struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

class MapControl;

// One layer of tiles from one URL template. "{z}", "{x}" and "{y}" take the tile's place; "{key}"
// takes the map's subscription key. Tiles are kept in memory once loaded; a tile that failed is
// left blank and not asked for again.
class MapTileLayer : public QObject {
    Q_OBJECT
public:
    MapTileLayer(MapControl *map, const QString &name);

    QString urlTemplate() const { return m_template; }
    // A new template forgets the tiles of the old one.
    void setUrlTemplate(const QString &urlTemplate);
    bool hasSource() const { return !m_template.isEmpty(); }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

private:
    friend class MapControl;
    struct TileKey {
        int z, x, y;
        bool operator==(const TileKey &other) const { return z == other.z && x == other.x && y == other.y; }
    };
    friend size_t qHash(const TileKey &key, size_t seed) { return qHashMulti(seed, key.z, key.x, key.y); }

    MapControl *m_map;
    QString m_template;
    bool m_visible = true;
    QHash<TileKey, QImage> m_tiles;
    QSet<TileKey> m_failed;
    QSet<TileKey> m_loading;
};

class MapControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int TileSize = 256;
    static constexpr int MaxConnections = 8;
    static constexpr int MinZoomLevel = 1;
    static constexpr int MaxZoomLevel = 19;
    static constexpr double MaxLatitude = 85.0511;
    static constexpr int NavigationPanelHeight = 44;

    // The network access the tiles go through; the caller keeps it alive as long as the map.
    explicit MapControl(QNetworkAccessManager *network, QWidget *parent = nullptr);
    ~MapControl() override;

    // The subscription key for "{key}" in the templates, or sent in the request header named,
    // when a header name is given.
    void setSubscriptionKey(const QString &key, const QString &headerName);

    // Layers are drawn in the order they were added.
    MapTileLayer *addTileLayer(const QString &name);
    QList<MapTileLayer *> tileLayers() const { return m_layers; }

    int zoomLevel() const { return m_zoom; }
    void setZoomLevel(int level);
    GeoPoint centerPoint() const { return m_center; }
    // Latitudes beyond ±85.0511° are clamped, longitudes wrapped into ±180°.
    void setCenterPoint(const GeoPoint &center);
    // The largest zoom level at which the rectangle fits the view, centred on it. Until the user
    // moves or zooms the map, the rectangle is fitted again when the view changes its size (a
    // map not shown yet has no size of its own).
    void zoomToRegion(const GeoPoint &topLeft, const GeoPoint &bottomRight);
    // The part of the world the view shows: its top-left and bottom-right corners.
    std::pair<GeoPoint, GeoPoint> visibleRegion() const;

    GeoPoint pushpin() const { return m_pushpin; }
    void setPushpin(const GeoPoint &location);
    bool hasPushpin() const { return m_hasPushpin; }

    bool isNavigationPanelVisible() const { return m_navigationVisible; }
    void setNavigationPanelVisible(bool visible);

    // Tiles asked for and not yet answered, and those waiting for a free connection.
    int requestsInFlight() const { return int(m_inFlight.size()); }
    int requestsQueued() const { return int(m_queue.size()); }

    // Pixel position in the world at a zoom level, and back.
    static QPointF project(const GeoPoint &point, int zoom);
    static GeoPoint unproject(const QPointF &pixel, int zoom);

    // Small: the map takes the room its place gives it (a layout that wraps asks its items for
    // their preferred heights).
    QSize sizeHint() const override { return {320, 100}; }

signals:
    void centerPointChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class MapTileLayer;
    struct Request {
        QPointer<MapTileLayer> layer;
        MapTileLayer::TileKey key;
    };
    QPointF topLeftPixel() const;
    // The columns and rows of the tiles in view: first and last x, first and last y (x may run
    // past the world's edge, where it wraps).
    std::array<int, 4> visibleTiles() const;
    // Asks for the visible tiles that are missing, those of the view's centre first; what was
    // queued for a view no longer shown is dropped.
    void requestVisibleTiles();
    void startQueued();
    void tileFinished(QNetworkReply *reply, const Request &request);
    QString tileUrl(const MapTileLayer *layer, const MapTileLayer::TileKey &key) const;
    void drawGraticule(QPainter &painter) const;
    void drawTiles(QPainter &painter, const MapTileLayer *layer) const;
    void drawPushpin(QPainter &painter) const;
    void drawCoordinates(QPainter &painter) const;
    void viewChanged();
    void placeNavigationPanel();
    void fitRegion();
    // The user zoomed or moved the map: a region asked for earlier is no longer kept in view.
    void userMoved();

    QNetworkAccessManager *m_network;
    QString m_key;
    QString m_keyHeader;
    QList<MapTileLayer *> m_layers;
    int m_zoom = 2;
    GeoPoint m_center;
    GeoPoint m_pushpin;
    bool m_hasPushpin = false;
    bool m_navigationVisible = true;
    QWidget *m_navigationPanel;
    QToolButton *m_zoomIn;
    QToolButton *m_zoomOut;
    QLabel *m_zoomText;
    QList<Request> m_queue;
    QHash<QNetworkReply *, Request> m_inFlight;
    std::optional<std::pair<GeoPoint, GeoPoint>> m_fitRegion;
    bool m_dragging = false;
    QPoint m_dragFrom;
    QPointF m_dragCenterPixel;
};

} // namespace Ui
