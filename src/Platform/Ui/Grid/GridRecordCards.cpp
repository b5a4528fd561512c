#include "Platform/Ui/Grid/GridRecordCards.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include "Platform/Data/Dataset/DatasetModel.h"
#include "Platform/Ui/Core/ScaledFont.h"
#include "Platform/Ui/Layout/WholeRowsInView.h"

namespace Ui {

namespace {

constexpr int Gap = 8;
constexpr int CardWidth = 300;

// The height a card needs at the cards' width: a long value wraps onto more lines there than
// the card's preferred shape shows.
int heightAtCardWidth(const QWidget *card)
{
    return card->hasHeightForWidth() ? qMax(card->sizeHint().height(), card->heightForWidth(CardWidth)) : card->sizeHint().height();
}

} // namespace

// The surface the cards sit on; it counts its paints for the views that must not repaint more
// than once per change.
class GridRecordCards::Area : public QWidget {
public:
    explicit Area(GridRecordCards *owner) : QWidget(owner), m_owner(owner) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The carousel fills the viewport: its cards move with the viewport's size.
        if (m_owner->m_arrangement == Arrangement::Carousel)
            m_owner->arrange();
    }

    void paintEvent(QPaintEvent *) override
    {
        ++m_owner->m_paints;

        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
    }

private:
    GridRecordCards *m_owner;
};

GridRecordCards::GridRecordCards(QWidget *parent) : QWidget(parent)
{
    m_model = new Data::DatasetModel(this);
    m_selection = new QItemSelectionModel(m_model, this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spinBack = new QToolButton(this);
    m_spinBack->setObjectName(QStringLiteral("CarouselSpinBack"));
    m_spinBack->setArrowType(Qt::LeftArrow);
    m_spinBack->setToolTip(tr("Previous"));
    m_spinBack->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_spinOn = new QToolButton(this);
    m_spinOn->setObjectName(QStringLiteral("CarouselSpinOn"));
    m_spinOn->setArrowType(Qt::RightArrow);
    m_spinOn->setToolTip(tr("Next"));
    m_spinOn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_area = new Area(this);
    m_scroll->setWidget(m_area);
    // Cards lower than the view scroll by whole lines of text, none shown half at the foot.
    WholeRowsInView::keep(m_scroll);
    // The cards follow the room the scroll area leaves them, which changes after the view's own
    // size (a scroll bar shown or hidden, the layout below settled).
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_spinBack);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_spinOn);
    connect(m_spinBack, &QToolButton::clicked, this, [this] { spin(-1); });
    connect(m_spinOn, &QToolButton::clicked, this, [this] { spin(1); });
    // A change that resets the list more than once (read again, then moved back to the row the
    // driver had) is one rebuild and one paint, when the event loop comes round.
    m_rebuildTimer = new QTimer(this);
    m_rebuildTimer->setSingleShot(true);
    m_rebuildTimer->setInterval(0);
    connect(m_rebuildTimer, &QTimer::timeout, this, &GridRecordCards::rebuild);
    for (auto signal : {&QAbstractItemModel::modelReset})
        connect(m_model, signal, m_rebuildTimer, qOverload<>(&QTimer::start));
    connect(m_model, &QAbstractItemModel::rowsInserted, m_rebuildTimer, qOverload<>(&QTimer::start));
    connect(m_model, &QAbstractItemModel::rowsRemoved, m_rebuildTimer, qOverload<>(&QTimer::start));
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        if (m_rebuildTimer->isActive() || m_cardsStale)
            return;
        for (int row = from.row(); row <= to.row(); ++row)
            refreshCard(row);
    });
    connect(m_selection, &QItemSelectionModel::currentRowChanged, this, [this] { markCards(); });
    setArrangement(Arrangement::Carousel);
}

GridRecordCards::~GridRecordCards() = default;

void GridRecordCards::setDataSet(Data::Dataset *dataset)
{
    m_dataset = dataset;
    m_model->setDataSet(dataset);
    m_model->followCurrent(m_selection);
    rebuild();
}

void GridRecordCards::setItems(const QList<Item> &items)
{
    m_items = items;
    QStringList names;
    for (const Item &item : items)
        names << item.fieldName;
    m_model->setColumnFieldNames(names);
    rebuild();
}

void GridRecordCards::setArrangement(Arrangement arrangement)
{
    m_arrangement = arrangement;
    const bool carousel = arrangement == Arrangement::Carousel;
    m_spinBack->setVisible(carousel);
    m_spinOn->setVisible(carousel);
    m_scroll->setWidgetResizable(carousel);
    arrange();
}

void GridRecordCards::setScrollBarPolicies(Qt::ScrollBarPolicy horizontal, Qt::ScrollBarPolicy vertical)
{
    m_scroll->setHorizontalScrollBarPolicy(horizontal);
    m_scroll->setVerticalScrollBarPolicy(vertical);
}

void GridRecordCards::setCarouselOptions(int recordCount, int startScale, int endScale, int alphaLevel)
{
    m_carouselCount = qMax(1, recordCount);
    m_startScale = qBound(1, startScale, 100);
    m_endScale = qBound(1, endScale, 100);
    m_alpha = qBound(0, alphaLevel, 255);
    arrange();
}

int GridRecordCards::recordCount() const
{
    return m_model->rowCount();
}

void GridRecordCards::setTopRecordIndex(int row)
{
    rebuildIfPending();
    const int rows = int(m_cards.size());
    if (rows == 0)
        return;
    row = ((row % rows) + rows) % rows;
    if (row == m_top)
        return;
    m_top = row;
    arrange();
    if (m_arrangement != Arrangement::Carousel && card(row))
        m_scroll->ensureWidgetVisible(card(row), Gap, Gap);
}

int GridRecordCards::focusedRecordIndex() const
{
    return m_dataset && m_dataset->isActive() && !m_dataset->isEmpty() ? m_dataset->recNo() - 1 : -1;
}

void GridRecordCards::focusRecord(int row)
{
    rebuildIfPending();
    if (row < 0 || row >= recordCount())
        return;
    m_selection->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    markCards();
}

void GridRecordCards::spin(int steps)
{
    if (recordCount() > 0)
        setTopRecordIndex(m_top + steps);
}

void GridRecordCards::setHighlightText(const QString &text)
{
    m_highlight = text;
    markCards();
}

bool GridRecordCards::isHighlighted(int row) const
{
    if (m_highlight.isEmpty())
        return false;
    for (int column = 0; column < m_items.size(); ++column)
        if (m_items.at(column).searched
            && m_model->index(row, column).data().toString().contains(m_highlight, Qt::CaseInsensitive))
            return true;
    return false;
}

QFrame *GridRecordCards::card(int row) const
{
    // Asking for a card is what showing it would do: the cards of the list as it is now.
    if (m_cardsStale)
        const_cast<GridRecordCards *>(this)->buildCards();
    return m_cards.value(row);
}

void GridRecordCards::rebuildIfPending()
{
    if (m_rebuildTimer->isActive())
        rebuild();
    if (m_cardsStale)
        buildCards();
}

void GridRecordCards::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_cardsStale)
        buildCards();
}

void GridRecordCards::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void GridRecordCards::wheelEvent(QWheelEvent *event)
{
    if (m_arrangement != Arrangement::Carousel)
        return QWidget::wheelEvent(event);
    spin(event->angleDelta().y() < 0 ? 1 : -1);
    event->accept();
}

bool GridRecordCards::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Resize && m_arrangement != Arrangement::Carousel && static_cast<QResizeEvent *>(event)->oldSize().height() != m_scroll->viewport()->height())
            arrange();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const int row = int(m_cards.indexOf(static_cast<QFrame *>(watched)));
        if (row >= 0) {
            focusRecord(row);
            if (m_arrangement == Arrangement::Carousel)
                setTopRecordIndex(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The list was read again: new cards, one arrangement and one paint. A view out of sight (the
// card level of a ticket grid, a wizard page not shown) only notes it: a card per row is a
// widget, and a day's list may hold thousands.
void GridRecordCards::rebuild()
{
    m_rebuildTimer->stop();
    if (!isVisible()) {
        qDeleteAll(m_cards);
        m_cards.clear();
        m_cardsStale = true;
        return;
    }
    buildCards();
}

void GridRecordCards::buildCards()
{
    m_cardsStale = false;
    qDeleteAll(m_cards);
    m_cards.clear();
    const int rows = recordCount();
    for (int row = 0; row < rows; ++row) {
        auto *frame = new QFrame(m_area);
        frame->setObjectName(QStringLiteral("%1Card%2").arg(objectName()).arg(row));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(frame);
        auto *label = new QLabel(frame);
        label->setMargin(6);
        label->setObjectName(frame->objectName() + QStringLiteral("Text"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
        frame->installEventFilter(this);
        m_cards << frame;
        refreshCard(row);
    }
    if (rows == 0)
        m_top = -1;
    else if (m_top < 0 || m_top >= rows)
        m_top = qMax(0, focusedRecordIndex());
    markCards();
    arrange();
    m_area->update();
}

void GridRecordCards::refreshCard(int row)
{
    QFrame *frame = m_cards.value(row);
    if (!frame)
        return;
    const QString text = cardText(row);
    frame->setProperty("text", text);
    if (auto *label = frame->findChild<QLabel *>())
        label->setText(text);
}

QString GridRecordCards::cardText(int row) const
{
    QStringList lines;
    for (int column = 0; column < m_items.size(); ++column)
        lines << QStringLiteral("%1: %2").arg(m_items.at(column).caption, m_model->index(row, column).data().toString());
    return lines.join(QLatin1Char('\n'));
}

void GridRecordCards::markCards()
{
    const int focused = focusedRecordIndex();
    for (int row = 0; row < m_cards.size(); ++row) {
        QFrame *frame = m_cards.at(row);
        QPalette palette = frame->palette();
        const QColor background = isHighlighted(row) ? QColor(0xff, 0xf0, 0x9a) : this->palette().color(QPalette::Window);
        palette.setColor(QPalette::Window, background);
        frame->setPalette(palette);
        frame->setLineWidth(row == focused ? 3 : 1);
        frame->setFrameShadow(row == focused ? QFrame::Sunken : QFrame::Raised);
    }
}

void GridRecordCards::arrange()
{
    if (m_cards.isEmpty())
        return;
    if (m_arrangement == Arrangement::Carousel)
        arrangeCarousel();
    else
        arrangeFlow();
}

void GridRecordCards::setTight(QFrame *card, bool tight)
{
    QLayout *lines = card->layout();
    auto *text = card->findChild<QLabel *>();
    if (!lines || !text)
        return;
    if (tight)
        lines->setContentsMargins(1, 1, 1, 1);
    else
        lines->unsetContentsMargins();
    text->setMargin(tight ? 1 : 6);
}

void GridRecordCards::arrangeFlow()
{
    const auto tallest = [this] {
        int height = 0;
        for (const QFrame *frame : m_cards)
            height = qMax(height, heightAtCardWidth(frame));
        return height;
    };
    for (QFrame *frame : m_cards) {
        frame->setGraphicsEffect(nullptr);
        frame->setFont(font());
        frame->setMinimumSize(0, 0);
        frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setTight(frame, false);
    }
    const QSize viewport = m_scroll->viewport()->size() + QSize(0, WholeRowsInView::footRoom(m_scroll));
    QSize size(CardWidth, tallest());
    // In a view lower than its cards (a list with the keyboard below it on a 600 pixel screen)
    // the cards give up the room around their lines, then take a smaller font, so that each
    // shows all its lines rather than be cut at its foot.
    const int room = viewport.height() - 2 * Gap;
    if (room > 0 && size.height() > room) {
        for (QFrame *frame : m_cards)
            setTight(frame, true);
        size.setHeight(tallest());
        for (int percent = 90; size.height() > room && percent >= 60; percent -= 10) {
            const QFont smaller = ScaledFont(font(), percent / 100.0);
            for (QFrame *frame : m_cards)
                frame->setFont(smaller);
            size.setHeight(tallest());
        }
    }
    const int count = int(m_cards.size());
    int perLine = 1;
    if (m_arrangement == Arrangement::MultiRow)
        perLine = qMax(1, (viewport.width() - Gap) / (size.width() + Gap));
    else if (m_arrangement == Arrangement::MultiColumn)
        perLine = qMax(1, (viewport.height() - Gap) / (size.height() + Gap));
    else
        perLine = count;
    const bool rowsFirst = m_arrangement == Arrangement::SingleRow || m_arrangement == Arrangement::MultiRow;
    int extentX = 0;
    int extentY = 0;
    for (int i = 0; i < count; ++i) {
        const int along = i % perLine;
        const int across = i / perLine;
        const int column = rowsFirst ? along : across;
        const int line = rowsFirst ? across : along;
        const QRect place(Gap + column * (size.width() + Gap), Gap + line * (size.height() + Gap), size.width(), size.height());
        m_cards.at(i)->setGeometry(place);
        m_cards.at(i)->show();
        extentX = qMax(extentX, place.right() + Gap);
        extentY = qMax(extentY, place.bottom() + Gap);
    }
    m_area->resize(extentX, extentY);
}

// The front card at full size in the middle; the others behind it on an ellipse, alternately
// to the right and to the left, smaller and fainter the farther back they are.
void GridRecordCards::arrangeCarousel()
{
    const int rows = int(m_cards.size());
    const int shown = qMin(rows, m_carouselCount);
    const QSize viewport = m_scroll->viewport()->size();
    QFrame *sample = m_cards.value(qBound(0, m_top, rows - 1));
    sample->setFont(ScaledFont(font(), 1.3));
    sample->setMinimumSize(0, 0);
    sample->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int baseHeight = qMax(80, sample->sizeHint().height());
    // In a view lower than the front card (a list on a 600 pixel screen) the whole wheel shrinks
    // with its font, so that the front card shows all its lines instead of being cut at the top
    // and bottom.
    const double fit = qBound(0.4, double(viewport.height() - 2 * Gap) / baseHeight, 1.0);
    const QPointF centre(viewport.width() / 2.0, viewport.height() / 2.0);
    const double radiusX = qMax(0.0, viewport.width() / 2.0 - CardWidth / 2.0 - Gap);
    for (QFrame *frame : m_cards)
        frame->hide();
    struct Placed {
        int row;
        double depth;
        QRect place;
    };
    QList<Placed> placed;
    for (int k = 0; k < shown; ++k) {
        // k = 0 is the front card; 1, 2 ... alternate right and left of it.
        const int offset = k == 0 ? 0 : (k % 2 == 1 ? (k + 1) / 2 : -(k / 2));
        const int row = ((m_top + offset) % rows + rows) % rows;
        // A few cards stand apart as on a wheel of six; more share the wheel evenly.
        const double angle = 2.0 * M_PI * offset / qMax(6, shown);
        const double depth = (1.0 - qCos(angle)) / 2.0;
        const double scale = k == 0 ? 1.0 : (m_startScale + (m_endScale - m_startScale) * depth) / 100.0;
        const QSize size(qMax(40, int(CardWidth * scale * fit)), qMax(24, int(baseHeight * scale * fit)));
        const QPointF at(centre.x() + radiusX * qSin(angle), centre.y() - viewport.height() / 6.0 * depth);
        QRect place(QPoint(0, 0), size);
        place.moveCenter(at.toPoint());
        placed << Placed{row, k == 0 ? -1.0 : depth, place};
    }
    std::sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) { return a.depth > b.depth; });
    for (const Placed &p : placed) {
        QFrame *frame = m_cards.at(p.row);
        // The front card reads from a step back; the others shrink with their card.
        frame->setFont(ScaledFont(font(), 1.3 * (p.depth >= 0 ? double(p.place.width()) / CardWidth : fit)));
        // A smaller card keeps all its lines: its height follows its text at the smaller font.
        QRect place = p.place;
        QLayout *lines = frame->layout();
        const auto pad = [frame](bool tight) { setTight(frame, tight); };
        pad(false);
        const auto heightFor = [&](int width) { return lines && lines->hasHeightForWidth() ? lines->totalHeightForWidth(width) : frame->sizeHint().height(); };
        int needed = heightFor(place.width());
        // A front card still taller than the view at its smallest font (a list of six lines with
        // the keyboard below it on a 600 pixel screen) gives up the room around its lines before
        // it is cut.
        if (p.depth < 0 && needed > viewport.height() - 2 * Gap) {
            pad(true);
            needed = heightFor(place.width());
        }
        // A front card whose long lines wrap past the view's height widens into the room beside
        // it rather than be cut at the top and bottom.
        const int widest = qMin(2 * CardWidth, viewport.width() - 2 * Gap);
        if (p.depth < 0 && needed > viewport.height() - 2 * Gap && place.width() < widest) {
            const QPoint centre = place.center();
            while (needed > viewport.height() - 2 * Gap && place.width() < widest) {
                place.setWidth(qMin(widest, place.width() + Gap));
                needed = heightFor(place.width());
            }
            place.moveCenter(centre);
        }
        if (needed > place.height()) {
            const QPoint centre = place.center();
            place.setHeight(needed);
            place.moveCenter(centre);
        }
        frame->setFixedSize(place.size());
        frame->move(place.topLeft());
        if (p.depth >= 0 && m_alpha > 0) {
            auto *effect = new QGraphicsOpacityEffect(frame);
            effect->setOpacity(1.0 - m_alpha / 255.0);
            frame->setGraphicsEffect(effect);
        } else {
            frame->setGraphicsEffect(nullptr);
        }
        frame->show();
        frame->raise();
    }
}

} // namespace Ui
