#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QFrame;
class QItemSelectionModel;
class QScrollArea;
class QTimer;
class QToolButton;

namespace Data {
class Dataset;
class DatasetModel;
} // namespace Data

namespace Ui {

// The records of a card view shown side by side as cards: in one row or column, in rows or
// columns that wrap, or as a carousel whose front card is its top record. A click on a card
// makes its record the dataset's current row; spinning the carousel only changes which card is
// in front. Each card is a widget of its own, named after the view and its row, showing its
// items as "Caption: value" lines.
class GridRecordCards : public QWidget {
    Q_OBJECT
public:
    enum class Arrangement { SingleRow, MultiRow, SingleColumn, MultiColumn, Carousel };
    struct Item {
        QString fieldName;
        QString caption;
        bool searched = true;
    };

    explicit GridRecordCards(QWidget *parent = nullptr);
    ~GridRecordCards() override;

    void setDataSet(Data::Dataset *dataset);
    void setItems(const QList<Item> &items);
    Arrangement arrangement() const { return m_arrangement; }
    void setArrangement(Arrangement arrangement);
    void setScrollBarPolicies(Qt::ScrollBarPolicy horizontal, Qt::ScrollBarPolicy vertical);

    // Carousel: how many cards show at most, the scale (percent) of the nearest and of the
    // farthest card behind the front one, and how transparent those cards are (0 opaque, 255
    // clear).
    void setCarouselOptions(int recordCount, int startScale, int endScale, int alphaLevel);

    int recordCount() const;
    // The record in front (carousel) or shown first (the others); -1 without records.
    int topRecordIndex() const { return m_top; }
    void setTopRecordIndex(int row);
    // The dataset's current row; -1 without records.
    int focusedRecordIndex() const;
    void focusRecord(int row);
    // Turns the carousel by steps cards (positive: the next record comes to the front).
    void spin(int steps);

    // Cards whose searched items contain the text (case aside) are marked; empty marks none.
    void setHighlightText(const QString &text);
    bool isHighlighted(int row) const;

    QFrame *card(int row) const;
    // Paint events of the card area since it was made (each re-read of the list costs one).
    int paintCount() const { return m_paints; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Area;
    void rebuild();
    void rebuildIfPending();
    void buildCards();
    void arrange();
    void arrangeCarousel();
    void arrangeFlow();
    // A card with the room around its lines given up (tight) or as it is drawn by default.
    static void setTight(QFrame *card, bool tight);
    void refreshCard(int row);
    QString cardText(int row) const;
    void markCards();

    Arrangement m_arrangement = Arrangement::Carousel;
    QPointer<Data::Dataset> m_dataset;
    Data::DatasetModel *m_model;
    QItemSelectionModel *m_selection;
    QList<Item> m_items;
    QScrollArea *m_scroll;
    Area *m_area;
    QToolButton *m_spinBack;
    QToolButton *m_spinOn;
    QList<QFrame *> m_cards;
    // Set while hidden after the list changed: the cards are made when they are first shown or
    // asked for, so a hidden card view over a long list costs nothing.
    bool m_cardsStale = false;
    int m_top = -1;
    int m_carouselCount = 15;
    int m_startScale = 60;
    int m_endScale = 20;
    int m_alpha = 0;
    QString m_highlight;
    int m_paints = 0;
    QTimer *m_rebuildTimer;
};

} // namespace Ui
