#pragma once

#include <QCache>
#include <QListView>
#include <QPixmap>
#include <QPointer>

namespace Data {
class DataSource;
class DatasetModel;
} // namespace Data

namespace Ui {

class GridLayoutView;

// The image row of a layout view: every record as a card of the view's items, side by side
// in one row that scrolls sideways, the current card being the dataset's current record. Image
// items show their picture stretched proportionally into the item's box; the cards cannot be
// edited, and an empty dataset shows the view's no-data text.
class GridLayoutRecordRow : public QListView {
    Q_OBJECT
public:
    explicit GridLayoutRecordRow(GridLayoutView *view);
    void setDataSource(Data::DataSource *source);
    // The items' fields again, after the view's items changed.
    void itemsChanged();
    // The size of one card.
    QSize cardSize() const;
    // The picture of an image item of a card, shrunk to the item's box; cached by content.
    QPixmap thumbnail(const QByteArray &bytes, QSize box) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void followDataSet();

    GridLayoutView *m_view;
    QPointer<Data::DataSource> m_source;
    Data::DatasetModel *m_model;
    mutable QCache<QByteArray, QPixmap> m_thumbnails;
};

} // namespace Ui
