/*
 * Shows the records of a dataset as painted cards in one sideways row. The model has one column
 * for each visible item, and the delegate finds an item's cell by its position among those items,
 * so itemsChanged() must run whenever the items or their visibility change. Card size and painting
 * both rely on itemBox(), which keeps the drawing inside the card. Signals of the data source lead
 * to followDataSet(), which moves the model to another dataset when the source has got one.
 */
#include "Platform/Ui/Grid/GridLayoutRecordRow.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QStyledItemDelegate>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/DatasetModel.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Ui/Grid/GridLayoutView.h"

namespace Ui {

namespace {

constexpr int cardPadding = 4;
constexpr int textLineSpacing = 2;

bool isImage(const GridColumn *item)
{
    return item->properties.editClass == EditPropertiesClass::Image;
}

// The position in this list is also the model's column number, for the delegate as for
// itemsChanged().
QList<GridColumn *> shownItems(const GridLayoutView *view)
{
    QList<GridColumn *> shown;
    for (GridColumn *item : view->items())
        if (item->visible)
            shown << item;
    return shown;
}

// An item without a width gets 128, and an image without a height becomes square: 0 by 0 gives 128
// by 128. A text takes one line of the font, whatever height its item has.
QSize itemBox(const GridColumn *item, const QFontMetrics &metrics)
{
    const int width = item->width > 0 ? item->width : 128;
    if (isImage(item))
        return {width, item->height > 0 ? item->height : width};
    return {width, metrics.height()};
}

// Paints a card: each item in turn from the top, images in their box, texts on one line.
class CardDelegate : public QStyledItemDelegate {
public:
    CardDelegate(GridLayoutRecordRow *row, GridLayoutView *view) : QStyledItemDelegate(row), m_row(row), m_view(view) {}

    // The same for each index, as setUniformItemSizes(true) in the row requires.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return m_row->cardSize(); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const bool current = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, current ? option.palette.highlight() : option.palette.base());
        const QColor text = (current ? option.palette.highlightedText() : option.palette.text()).color();
        int top = option.rect.top() + cardPadding;
        const QList<GridColumn *> items = shownItems(m_view);
        for (int column = 0; column < items.size(); ++column) {
            const QSize box = itemBox(items.at(column), option.fontMetrics);
            const QRect area(option.rect.left() + cardPadding, top, box.width(), box.height());
            // The list hands over the index of one column only; the other fields of the record are
            // reached as siblings in the same row.
            const QModelIndex cell = index.sibling(index.row(), column);
            if (isImage(items.at(column))) {
                // The edit role supplies the picture's bytes, while texts below use the display
                // role.
                const QPixmap picture = m_row->thumbnail(cell.data(Qt::EditRole).toByteArray(), box);
                if (!picture.isNull()) {
                    QRect target(QPoint(), picture.size());
                    target.moveCenter(area.center());
                    painter->drawPixmap(target, picture);
                }
            } else {
                painter->setPen(text);
                painter->drawText(area, Qt::AlignHCenter | Qt::AlignVCenter,
                                  option.fontMetrics.elidedText(cell.data(Qt::DisplayRole).toString(), Qt::ElideRight, box.width()));
            }
            // Moves on even where no picture was drawn, so the same item stands at the same height
            // on each card.
            top += box.height() + textLineSpacing;
        }
        painter->restore();
    }

private:
    GridLayoutRecordRow *m_row;
    GridLayoutView *m_view;
};

} // namespace

GridLayoutRecordRow::GridLayoutRecordRow(GridLayoutView *view)
    : QListView(view), m_view(view), m_model(new Data::DatasetModel(this)), m_thumbnails(64)
{
    setObjectName(QStringLiteral("RecordRow"));
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setUniformItemSizes(true);
    setSpacing(2);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new CardDelegate(this, view));
    setModel(m_model);
    // Must come after setModel(), which is what creates the selection model for this model.
    m_model->followCurrent(selectionModel());
    itemsChanged();
}

void GridLayoutRecordRow::setDataSource(Data::DataSource *source)
{
    // Without this, a former source would go on calling followDataSet().
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    // Runs before the null check so that taking the source away also takes the dataset out of the
    // model.
    followDataSet();
    if (!source)
        return;
    // The source may be given its dataset later.
    connect(source, &Data::DataSource::stateChange, this, &GridLayoutRecordRow::followDataSet);
    connect(source, &Data::DataSource::dataChange, this, &GridLayoutRecordRow::followDataSet);
}

void GridLayoutRecordRow::followDataSet()
{
    Data::Dataset *dataset = m_source ? m_source->dataSet() : nullptr;
    // Both signals also come when the dataset is still the same; returning here spares the model a
    // reset each time.
    if (m_model->dataSet() == dataset)
        return;
    m_model->setDataSet(dataset);
    m_model->followCurrent(selectionModel());
}

void GridLayoutRecordRow::itemsChanged()
{
    QStringList names;
    for (const GridColumn *item : shownItems(m_view))
        names << item->fieldName;
    m_model->setColumnFieldNames(names);
    m_model->followCurrent(selectionModel());
    // The card size follows from the visible items, so the cards must be laid out again.
    doItemsLayout();
}

// The widest item sets the width and the heights add up. A text of 100 by 16 over an image of 128
// by 128 gives 128 + 8 = 136 across and 18 + 130 + 8 - 2 = 154 down; the 2 is the spacing after
// the last item.
QSize GridLayoutRecordRow::cardSize() const
{
    int width = 0;
    int height = 0;
    for (const GridColumn *item : shownItems(m_view)) {
        const QSize box = itemBox(item, fontMetrics());
        width = qMax(width, box.width());
        height += box.height() + textLineSpacing;
    }
    return {width + 2 * cardPadding, height + 2 * cardPadding - textLineSpacing};
}

QPixmap GridLayoutRecordRow::thumbnail(const QByteArray &bytes, QSize box) const
{
    if (bytes.isEmpty())
        return {};
    // The box belongs to the key because the stored pixmap is already scaled: the same bytes in
    // another box need another entry. Records with identical pictures share one.
    const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1) + QByteArray::number(box.width()) + 'x'
                           + QByteArray::number(box.height());
    if (QPixmap *cached = m_thumbnails.object(key))
        return *cached;
    const QImage picture = ReadPicture(bytes);
    // Bytes that give no picture are not cached; the delegate then leaves the box empty.
    if (picture.isNull())
        return {};
    // Proportional stretch: a small picture keeps its size, a large one shrinks into the box.
    const QSize size = picture.width() > box.width() || picture.height() > box.height() ? picture.size().scaled(box, Qt::KeepAspectRatio)
                                                                                           : picture.size();
    auto *scaled = new QPixmap(QPixmap::fromImage(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // Copied before the insert, since the cache then owns the pointer and may delete the pixmap at
    // any insert. With a box of 128 by 128, a picture of 400 by 200 is stored as 128 by 64, and
    // one of 50 by 40 unchanged.
    const QPixmap result = *scaled;
    m_thumbnails.insert(key, scaled);
    return result;
}

void GridLayoutRecordRow::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (m_model->rowCount() > 0 || m_view->noDataText.isEmpty())
        return;
    // A scroll area's contents are painted on its viewport, so the painter must open there and not
    // on the widget itself.
    QPainter painter(viewport());
    painter.setPen(palette().placeholderText().color());
    painter.drawText(viewport()->rect(), Qt::AlignCenter, m_view->noDataText);
}

} // namespace Ui
