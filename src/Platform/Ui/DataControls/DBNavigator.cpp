#include "Platform/Ui/DataControls/DBNavigator.h"

#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <algorithm>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/CellTyping.h"
#include "Platform/Ui/DataControls/NewRowActions.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Layout/FlowLayout.h"

namespace Ui {

namespace {

// The style's picture for a button. A style reads its pictures from their files each time it
// is asked, and every grid has a navigator: a screen with a few grids would read them dozens
// of times. Pictures are kept per style (by name: a style object may be replaced) and kind.
QIcon stylePicture(const QStyle *style, QStyle::StandardPixmap kind, const QWidget *button)
{
    // Never freed: pictures must not outlive the application object at the program's exit.
    static auto *kept = new QHash<QPair<QString, int>, QIcon>;
    const QPair<QString, int> key(style->name(), int(kind));
    auto it = kept->constFind(key);
    if (it == kept->constEnd())
        it = kept->insert(key, style->standardIcon(kind, nullptr, button));
    return *it;
}

} // namespace

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent)
{
    // From the first key typed into a cell of the rows, Post and Cancel are there to press.
    if (CellTyping *typing = CellTyping::instance()) {
        connect(typing, &CellTyping::keyWritten, this, [this](const Data::Dataset *rows) {
            if (m_source && rows == m_source->dataSet())
                for (Button button : {Button::Post, Button::Cancel})
                    m_buttons.value(button)->setEnabled(true);
        });
        connect(typing, &CellTyping::keyTaken, this, [this](const Data::Dataset *rows) {
            if (m_source && rows == m_source->dataSet())
                update();
        });
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // On a row that wraps, the pictures before a second line of buttons.
    setProperty(FlowLayout::ShrinksBeforeWrapping, true);
    // Each button has the style's picture beside its name; fitButtons shows one or the other.
    // The names are the site's words, the same on every bar ("Previous", "Save", not the
    // programmer's "Prior" and "Post"); the buttons' object names keep the button kinds.
    struct Entry {
        Button button;
        const char *kind;
        QString text;
        QStyle::StandardPixmap picture;
    };
    const QList<Entry> buttons = {
        {Button::First, "First", tr("First"), QStyle::SP_MediaSkipBackward},
        {Button::PriorPage, "PriorPage", tr("Previous Page"), QStyle::SP_MediaSeekBackward},
        {Button::Prior, "Prior", tr("Previous"), QStyle::SP_ArrowLeft},
        {Button::Next, "Next", tr("Next"), QStyle::SP_ArrowRight},
        {Button::NextPage, "NextPage", tr("Next Page"), QStyle::SP_MediaSeekForward},
        {Button::Last, "Last", tr("Last"), QStyle::SP_MediaSkipForward},
        {Button::Insert, "Insert", tr("New (Insert)"), QStyle::SP_FileIcon},
        {Button::Delete, "Delete", tr("Delete"), QStyle::SP_TrashIcon},
        {Button::Edit, "Edit", tr("Edit"), QStyle::SP_FileDialogDetailedView},
        {Button::Post, "Post", tr("Save"), QStyle::SP_DialogApplyButton},
        {Button::Cancel, "Cancel", tr("Cancel"), QStyle::SP_DialogCancelButton},
        {Button::Refresh, "Refresh", tr("Refresh"), QStyle::SP_BrowserReload},
        {Button::SaveBookmark, "SaveBookmark", tr("Save Bookmark"), QStyle::SP_DialogSaveButton},
        {Button::GotoBookmark, "GotoBookmark", tr("Go to Bookmark"), QStyle::SP_DialogOpenButton},
        {Button::Filter, "Filter", tr("Filter"), QStyle::SP_FileDialogContentsView},
        {Button::Append, "Append", tr("New (Append)"), QStyle::SP_FileDialogNewFolder},
        {Button::Custom, "Custom", tr("Custom"), QStyle::SP_CustomBase}};
    for (const Entry &entry : buttons) {
        auto *tool = new QToolButton(this);
        tool->setText(entry.text);
        tool->setToolTip(entry.text);
        if (entry.picture != QStyle::SP_CustomBase)
            m_pictures.insert(entry.button, int(entry.picture));
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tool->setAutoRaise(true);
        tool->setObjectName(QStringLiteral("Button") + QLatin1String(entry.kind));
        connect(tool, &QToolButton::clicked, this, [this, b = entry.button] { clickButton(b); });
        layout->addWidget(tool);
        m_buttons.insert(entry.button, tool);
    }
    // Append sits beside Insert, as the buttons are numbered.
    layout->removeWidget(m_buttons.value(Button::Append));
    layout->insertWidget(7, m_buttons.value(Button::Append));
    m_buttons.value(Button::Append)->hide();
    m_buttons.value(Button::Custom)->hide();
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("RecordInfo"));
    layout->addWidget(m_info);
    layout->addStretch(1);
    refreshPictures();
    update();
}

void DBNavigator::refreshPictures()
{
    const QColor background = palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    const bool dark = background.lightness() < 128;
    for (auto it = m_pictures.constBegin(); it != m_pictures.constEnd(); ++it) {
        QToolButton *tool = m_buttons.value(it.key());
        const QIcon own = stylePicture(style(), QStyle::StandardPixmap(it.value()), tool);
        if (!dark) {
            tool->setIcon(own);
            continue;
        }
        QIcon tinted;
        for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(32, 32)}) {
            QPixmap picture = own.pixmap(size);
            QPainter painter(&picture);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(picture.rect(), text);
            painter.end();
            tinted.addPixmap(picture);
        }
        tool->setIcon(tinted);
    }
}

void DBNavigator::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The names take another room in another font: measured again and fitted at once.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_namedWidths.clear();
        if (m_info) // made: the buttons are all there
            fitButtons(width());
    }
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        refreshPictures();
}

void DBNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitButtons(event->size().width());
}

int DBNavigator::namedWidth(Button button) const
{
    // Measured once per font and name: the buttons are fitted again at every change of one of
    // them, and a screen sets up several navigators a few buttons at a time. The button is
    // measured as it is drawn with its name, whichever it shows now.
    auto found = m_namedWidths.constFind(button);
    if (found == m_namedWidths.constEnd()) {
        const QToolButton *tool = m_buttons.value(button);
        const auto *box = static_cast<const QHBoxLayout *>(layout());
        QStyleOptionToolButton option;
        option.initFrom(tool);
        option.toolButtonStyle = Qt::ToolButtonTextOnly;
        option.text = tool->text();
        option.subControls = QStyle::SC_ToolButton;
        if (tool->autoRaise())
            option.state |= QStyle::State_AutoRaise;
        const QFontMetrics metrics = tool->fontMetrics();
        QSize text = metrics.size(Qt::TextShowMnemonic, tool->text());
        text.rwidth() += 2 * metrics.horizontalAdvance(QLatin1Char(' '));
        option.rect.setSize(text);
        const int width = tool->style()->sizeFromContents(QStyle::CT_ToolButton, &option, text, tool).width();
        found = m_namedWidths.insert(button, width + box->spacing());
    }
    return found.value();
}

int DBNavigator::namedRowWidth() const
{
    int named = m_info->isHidden() ? 0 : m_info->sizeHint().width();
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (!it.value()->isHidden())
            named += namedWidth(it.key());
    }
    return named;
}

QSize DBNavigator::sizeHint() const
{
    // The room the names take: a layout that has it gives it, and the names show whatever
    // the navigator showed before (its pictures, fitted while it was narrow). With less room
    // the navigator shows the pictures.
    return {namedRowWidth(), QWidget::sizeHint().height()};
}

QSize DBNavigator::minimumSizeHint() const
{
    const auto *box = static_cast<const QHBoxLayout *>(layout());
    int width = 0;
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const QToolButton *tool = it.value();
        if (tool->isHidden())
            continue;
        width += tool->icon().isNull() ? namedWidth(it.key())
                                       : tool->iconSize().width() + 2 * tool->style()->pixelMetric(QStyle::PM_ButtonMargin) + box->spacing();
    }
    if (m_info && !m_info->isHidden())
        width += m_info->minimumSizeHint().width() + box->spacing();
    return {width, QWidget::minimumSizeHint().height()};
}

void DBNavigator::fitButtons(int width)
{
    const int named = namedRowWidth();
    const auto show = [this](Qt::ToolButtonStyle style) {
        for (QToolButton *tool : std::as_const(m_buttons)) {
            if (tool->icon().isNull() || tool->toolButtonStyle() == style)
                continue;
            tool->setToolButtonStyle(style);
        }
    };
    const bool names = width >= named;
    show(names ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    // The names as the style draws them may take more than they were reckoned at: where they
    // and the count do not fit after all, the pictures take their place.
    if (names && layout()) {
        layout()->invalidate();
        if (layout()->minimumSize().width() > width)
            show(Qt::ToolButtonIconOnly);
    }
}

void DBNavigator::setDataSource(Data::DataSource *source)
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &Data::DataSource::dataChange, this, [this] { update(); });
        m_connections << connect(source, &Data::DataSource::stateChange, this, [this] { update(); });
    }
    update();
}

void DBNavigator::setShownRows(ShownRows rows)
{
    m_shownRows = std::move(rows);
    update();
}

DBNavigator::Place DBNavigator::place() const
{
    Data::Dataset *data = m_source ? m_source->dataSet() : nullptr;
    if (!data || !data->isActive())
        return {};
    const std::vector<int> *shown = m_shownRows ? m_shownRows() : nullptr;
    if (!shown)
        return {data->recNo(), data->recordCount()};
    const auto at = std::find(shown->cbegin(), shown->cend(), data->currentRow());
    return {at == shown->cend() ? 0 : int(at - shown->cbegin()) + 1, int(shown->size())};
}

bool DBNavigator::touchesHiddenRow(Button button) const
{
    // Deleting and editing go to the current row only where the user sees it: with a view's
    // filter hiding it, it would be a row they did not choose.
    return (button == Button::Delete || button == Button::Edit) && m_shownRows && m_shownRows() && place().row == 0;
}

bool DBNavigator::moveAmongShown(Button button)
{
    const std::vector<int> *shown = m_shownRows ? m_shownRows() : nullptr;
    if (!shown)
        return false;
    const Place at = place();
    if (at.count == 0)
        return true;
    // From a row the view does not show, every move goes to the first row it does.
    int to = 0;
    switch (button) {
    case Button::First: to = 0; break;
    case Button::PriorPage: to = at.row == 0 ? 0 : at.row - 1 - 10; break;
    case Button::Prior: to = at.row == 0 ? 0 : at.row - 2; break;
    case Button::Next: to = at.row == 0 ? 0 : at.row; break;
    case Button::NextPage: to = at.row == 0 ? 0 : at.row - 1 + 10; break;
    case Button::Last: to = at.count - 1; break;
    default: return false;
    }
    to = std::clamp(to, 0, at.count - 1);
    Data::Dataset *data = m_source->dataSet();
    const int record = shown->at(size_t(to));
    if (record >= 0 && record < data->recordCount() && record != data->currentRow())
        data->setRecNo(record + 1);
    return true;
}

void DBNavigator::setUnwrittenToPost(bool on)
{
    m_unwrittenToPost = on;
    update();
}

void DBNavigator::setButtonVisible(Button button, bool visible)
{
    m_buttons.value(button)->setVisible(visible);
    // Fitted at once, also out of sight: a navigator not yet shown still gives the layout around
    // it its size, and an unfitted row of buttons widened a ticket editor past a small screen.
    fitButtons(width());
}

bool DBNavigator::isButtonVisible(Button button) const
{
    return !m_buttons.value(button)->isHidden();
}

void DBNavigator::setInfoPanelVisible(bool visible)
{
    m_info->setVisible(visible);
    fitButtons(width());
    updateGeometry();
}

int DBNavigator::indexOf(Button button)
{
    switch (button) {
    case Button::Append: return 7;
    case Button::Custom: return 16;
    default: {
        const int value = int(button);
        return value >= int(Button::Delete) ? value + 1 : value;
    }
    }
}

void DBNavigator::setButtonHint(Button button, const QString &hint)
{
    // The button's name and its picture's tip are one word: a bar that shows the names when the
    // window is wide and the pictures when it is narrow says the same either way.
    QToolButton *tool = m_buttons.value(button);
    tool->setToolTip(hint);
    tool->setText(hint);
    m_namedWidths.remove(button);
    if (m_info)
        fitButtons(width());
}

void DBNavigator::clickButton(Button button)
{
    // Not offered to a handler either: a screen's own Delete would take the hidden row as well.
    if (touchesHiddenRow(button))
        return;
    try {
        bool done = false;
        emit buttonsButtonClick(indexOf(button), &done);
        if (!done)
            click(button);
    } catch (const std::exception &error) {
        ShowException(error);
    }
}

void DBNavigator::click(Button button)
{
    Data::Dataset *data = m_source ? m_source->dataSet() : nullptr;
    if (!data || !data->isActive())
        return;
    try {
        if (touchesHiddenRow(button))
            return;
        if (moveAmongShown(button)) {
            update();
            emit movedAmongShown();
            return;
        }
        switch (button) {
        case Button::First: data->first(); break;
        case Button::PriorPage: data->moveBy(-10); break;
        case Button::Prior: data->prior(); break;
        case Button::Next: data->next(); break;
        case Button::NextPage: data->moveBy(10); break;
        case Button::Last: data->last(); break;
        case Button::Insert: data->insert(); emit rowAdded(); break;
        case Button::Append: data->append(); emit rowAdded(); break;
        case Button::Delete:
            if (!m_confirmDelete || data->isEmpty() ||
                MessageDlg(tr("Delete record?"), MsgDlgType::Confirmation, mbOK | mbCancel) == mrOk)
                data->deleteRecord();
            break;
        case Button::Edit: data->edit(); break;
        case Button::Post: data->post(); break;
        case Button::Cancel: data->cancel(); break;
        case Button::Refresh: data->refresh(); break;
        default: break;
        }
    } catch (const VdError &) {
        update();
        throw;
    }
    update();
}

QString DBNavigator::placeText(int row, int count)
{
    return tr("Record %1 of %2").arg(row).arg(count);
}

void DBNavigator::update()
{
    Data::Dataset *data = m_source ? m_source->dataSet() : nullptr;
    const QString shown = m_info->text();
    const Place at = place();
    if (!data || !data->isActive())
        m_info->clear();
    else
        m_info->setText(placeText(at.row, at.count));
    // With no row shown there is nothing to move to, delete or edit.
    const bool inactive = !data || !data->isActive();
    for (Button button : {Button::First, Button::PriorPage, Button::Prior, Button::Next, Button::NextPage, Button::Last})
        m_buttons.value(button)->setEnabled(inactive || at.count > 0);
    for (Button button : {Button::Delete, Button::Edit})
        m_buttons.value(button)->setEnabled(inactive || at.row > 0);
    // Rows that take no new one offer no Insert: it would end only in their refusal.
    for (Button button : {Button::Insert, Button::Append})
        m_buttons.value(button)->setEnabled(inactive || TakesNewRows(data));
    // Post and Cancel have something to do only while the row is edited, or typed into in a cell
    // that has not handed its text over yet (or, where the owner writes them, changes left
    // unwritten).
    const bool unwritten = !inactive && m_unwrittenToPost && data->updatesPending();
    for (Button button : {Button::Post, Button::Cancel})
        m_buttons.value(button)->setEnabled(!inactive && (data->isEditing() || CellTyping::typedOver(data) || unwritten));
    // A longer count ("Record 1 of 2" after none) takes room the names of the buttons had: they
    // give it up for their pictures where the navigator is too narrow for both.
    if (m_info->text().size() != shown.size())
        fitButtons(width());
}

} // namespace Ui
