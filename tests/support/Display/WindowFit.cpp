#include "support/Display/WindowFit.h"

#include <QAbstractItemView>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTableView>
#include <QTreeView>

#include "support/Display/CaptionWords.h"
#include "support/Display/PrivateXServer.h"
#include "support/Display/RunOnX.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Controls/FittingTabBar.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Core/WindowManagerFrame.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridHeaderView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/CaptionSpan.h"
#include "Platform/Ui/Layout/PageButtonRow.h"
#include "Platform/Ui/Layout/WholeRowsInView.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/Pivot/PivotModel.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

namespace {

// What the program shortens a text with (QFontMetrics::elidedText); no caption of its own has it.
const QChar Ellipsis(0x2026);

// The widget as a fault names it: its object name, or its class within the nearest named widget.
QString NameOf(const QWidget *widget)
{
    // Qt's own parts of a widget carry names of Qt's ("qt_tabwidget_tabbar").
    const auto named = [](const QWidget *w) { return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")); };
    if (named(widget))
        return widget->objectName();
    QString name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (named(up))
            return name + QStringLiteral(" in ") + up->objectName();
    return name;
}

// A caption as it is drawn: without the marks of its shortcut letter.
QString ShownCaption(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// A text shortened in its middle, its start and end kept, whose tool tip gives it whole: the way
// a path longer than its row is shown. Not cut: the user reads the path where it stands.
bool WholeInItsToolTip(const QWidget *widget, const QString &text)
{
    QString shown = text;
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        shown = document.toPlainText();
    }
    const qsizetype mark = shown.indexOf(Ellipsis);
    if (mark <= 0 || mark >= shown.size() - 1 || shown.indexOf(Ellipsis, mark + 1) >= 0)
        return false;
    const QString head = shown.left(mark);
    const QString tail = shown.mid(mark + 1);
    for (const QString &line : widget->toolTip().split(QLatin1Char('\n')))
        if (line.size() > head.size() + tail.size() && line.startsWith(head) && line.endsWith(tail))
            return true;
    return false;
}

// The status bar's note of the last result (a mail sent or not, a file written) is one line that
// shows its first words and ends in an ellipsis where the bar has no room for more; the tip
// holds it whole, as it was told in its box.
bool ResultNoteWholeInItsToolTip(const QWidget *widget, const QString &text)
{
    if (!widget->inherits("Ui::StatusTextPanel") || !text.endsWith(Ellipsis) || text.indexOf(Ellipsis) != text.size() - 1)
        return false;
    const QString head = text.chopped(1).trimmed();
    return !head.isEmpty() && widget->toolTip().simplified().startsWith(head) && widget->toolTip().simplified().size() > head.size();
}

// Whether the layout item is a row of buttons alone (and the room between them), two at least,
// the button one of them.
bool IsRowOfButtonsWith(QLayoutItem *item, const QWidget *button)
{
    const QLayout *row = item->layout() ? item->layout() : item->widget() ? item->widget()->layout() : nullptr;
    if (!row)
        return false;
    int buttons = 0;
    bool holds = false;
    for (int index = 0; index < row->count(); ++index) {
        QLayoutItem *part = row->itemAt(index);
        if (part->spacerItem())
            continue;
        const QWidget *widget = part->widget();
        if (!qobject_cast<const QAbstractButton *>(widget))
            return false;
        if (!widget->isVisibleTo(widget->parentWidget()))
            continue;
        ++buttons;
        holds = holds || widget == button;
    }
    return holds && buttons >= 2;
}

// A row of buttons alone at the foot of a page that an area scrolls (New, Delete, Save, Undo
// under what the page shows): the page's own buttons, whether or not the page marks them so.
bool StandsInAFootRowOfButtons(const QWidget *button)
{
    for (const QWidget *up = button->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        const auto *area = qobject_cast<const QScrollArea *>(up->parentWidget() ? up->parentWidget()->parentWidget() : nullptr);
        if (!area || area->widget() != up)
            continue;
        QLayout *page = up->layout();
        for (int index = page ? page->count() - 1 : -1; index >= 0; --index) {
            QLayoutItem *item = page->itemAt(index);
            if (item->spacerItem() || (item->widget() && !item->widget()->isVisibleTo(up)))
                continue;
            return IsRowOfButtonsWith(item, button);
        }
        return false;
    }
    return false;
}

// A button the screen or dialog itself works with, as against one of its content (a field's
// Browse..., a group's own): a dialog's button box, a tool bar, the navigation bar's items, a
// list's navigator, a wizard's buttons and the ticket date filter's Refresh. A page may scroll
// its content up and down; these stand in view.
bool IsOwnCommand(const QWidget *button)
{
    if (StandsInAFootRowOfButtons(button))
        return true;
    for (const QWidget *up = button->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const QDialogButtonBox *>(up) || qobject_cast<const QToolBar *>(up) || qobject_cast<const Ui::NavBar *>(up)
            || qobject_cast<const Ui::DBNavigator *>(up) || qobject_cast<const Ui::PageButtonRow *>(up))
            return true;
        if (const auto *wizard = qobject_cast<const Ui::WizardControl *>(up)) {
            using Kind = Ui::WizardControl::Button;
            for (Kind kind : {Kind::Back, Kind::Next, Kind::Finish, Kind::Help, Kind::Cancel})
                if (wizard->button(kind) == button)
                    return true;
            for (int index = 0; wizard->customButton(index); ++index)
                if (wizard->customButton(index) == button)
                    return true;
            return false;
        }
        if (const auto *filter = qobject_cast<const TFrameTicketDateFilter *>(up))
            return button == filter->cxButtonRefresh1;
    }
    return false;
}

// A label's text as it reads: rich text without its marks.
QString ShownLabelText(const QLabel *label)
{
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return ShownCaption(text);
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The captions a widget shows for the user to read: a label's, a button's, a group's title, its
// tabs' texts, a header's column captions, a tile's caption. Values (a field's text, a list's
// rows) are the site's data, not the program's words.
QStringList CaptionsOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return {ShownLabelText(label)};
    if (const auto *tile = qobject_cast<const Ui::TileItem *>(widget))
        return {tile->text()};
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return {ShownCaption(button->text())};
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return {ShownCaption(group->title())};
    QStringList captions;
    if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
        for (int index = 0; index < tabs->count(); ++index)
            if (tabs->isTabVisible(index))
                captions << ShownCaption(tabs->tabText(index));
    } else if (const auto *header = qobject_cast<const QHeaderView *>(widget); header && header->model()) {
        for (int logical = 0; logical < header->count(); ++logical)
            if (!header->isSectionHidden(logical))
                captions << header->model()->headerData(logical, header->orientation()).toString();
    }
    return captions;
}

int WidestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

class FitCheck {
public:
    FitCheck(const QWidget *window, const QRect &screen) : m_window(window), m_screen(screen) {}

    QStringList faults()
    {
        checkSize();
        // An inspector looked at on its own.
        if (const auto *inspector = qobject_cast<const Ui::VerticalGrid *>(m_window))
            checkInspectorCaptions(inspector, QModelIndex());
        for (const QWidget *widget : m_window->findChildren<QWidget *>()) {
            if (widget->window() != m_window || !widget->isVisibleTo(m_window))
                continue;
            checkText(widget);
            checkWords(widget);
            checkPlace(widget);
            checkFieldInView(widget);
            checkCaptionInView(widget);
            // A scroll area over a drawn surface (a picture, a report page being designed) shows
            // data, as an item view does; one over controls is a page.
            if (const auto *area = qobject_cast<const QScrollArea *>(widget);
                area && area->horizontalScrollBar()->isVisible() && !(area->widget() && area->widget()->findChildren<QWidget *>().isEmpty()))
                add(QStringLiteral("scroll bar"), widget, QString(), QStringLiteral("the page scrolls sideways"));
        }
        for (const QString &caption : CaptionWordFaults(m_window->windowTitle()))
            add(QStringLiteral("words"), m_window, m_window->windowTitle(), caption);
        if (const QString bare = BareVerbTitleFault(m_window->windowTitle()); !bare.isEmpty())
            add(QStringLiteral("words"), m_window, m_window->windowTitle(), bare);
        for (const QString &caption : LowerCaseFieldCaptions(m_fieldCaptions))
            add(QStringLiteral("words"), m_window, caption, QStringLiteral("a field's caption in lower case among capitalised ones"));
        return m_faults;
    }

private:
    // The room windows have: the screen less what its panels take.
    QRect available() const
    {
        const QScreen *screen = m_window->screen();
        return screen && screen->geometry() == m_screen ? screen->availableGeometry() : m_screen;
    }

    // A window no larger than the room. One the window manager maximised fills the room with
    // what it shows; its border may stand past the screen's edge (openbox puts it a pixel past
    // each), which hides nothing.
    void checkSize()
    {
        const QRect room = available();
        const QRect frame = m_window->frameGeometry();
        const QRect client = m_window->geometry();
        if (m_window->isMaximized() && !m_window->isFullScreen()) {
            if (!room.contains(client))
                add(QStringLiteral("too large"), m_window, m_window->windowTitle(),
                    QStringLiteral("maximised, it shows %1 x %2 at %3,%4 beyond the room of %5 x %6 at %7,%8")
                        .arg(client.width()).arg(client.height()).arg(client.x()).arg(client.y())
                        .arg(room.width()).arg(room.height()).arg(room.x()).arg(room.y()));
        } else if (frame.width() > room.width() || frame.height() > room.height())
            add(QStringLiteral("too large"), m_window, m_window->windowTitle(),
                QStringLiteral("%1 x %2 on a screen of %3 x %4").arg(frame.width()).arg(frame.height()).arg(room.width()).arg(room.height()));
        else
            checkTitleBar(frame, client);
    }

    // A window narrower than its title: the window manager shortens the title in its middle
    // ("Saving...endrel"). The bar shows the title as Qt hands it over, the program's name after
    // it, in a bold face, beside the window's icon and its buttons, each about as wide as the
    // bar is high.
    void checkTitleBar(const QRect &frame, const QRect &client)
    {
        const int barHeight = client.top() - frame.top();
        if (barHeight <= 0)
            return;
        const QString title = Ui::TitleAsHanded(m_window);
        QFont bold = m_window->font();
        bold.setBold(true);
        const int needed = QFontMetrics(bold).horizontalAdvance(title) + 4 * barHeight;
        if (needed > frame.width())
            add(QStringLiteral("cut"), m_window, title, QStringLiteral("the title bar needs %1 px, the window is %2 wide").arg(needed).arg(frame.width()));
    }

    // The words of each caption the widget shows; the fields' captions are kept to be read
    // together, once the whole window is seen.
    void checkWords(const QWidget *widget)
    {
        for (const QString &caption : CaptionsOf(widget)) {
            for (const QString &fault : CaptionWordFaults(caption))
                add(QStringLiteral("words"), widget, caption, fault);
            if (qobject_cast<const QLabel *>(widget))
                m_fieldCaptions << caption;
        }
    }

    void add(const QString &kind, const QWidget *widget, const QString &text, const QString &detail)
    {
        m_faults << QStringLiteral("%1: %2 \"%3\" (%4)").arg(kind, NameOf(widget), text, detail);
    }

    void cutUnless(const QWidget *widget, const QString &text, int needed, int room)
    {
        if (text.contains(Ellipsis)) {
            if (!WholeInItsToolTip(widget, text) && !ResultNoteWholeInItsToolTip(widget, text))
                add(QStringLiteral("cut"), widget, text, QStringLiteral("shortened to fit"));
        } else if (needed > room)
            add(QStringLiteral("cut"), widget, text, QStringLiteral("needs %1 px, has %2").arg(needed).arg(room));
    }

    // A plain button that shows neither a caption nor a picture says nothing of what it does (a
    // picture missing from its list): the user sees an empty square. A colour's swatch, a button
    // its style sheet fills with the colour it stands for beside the colour's caption, shows it.
    void checkSaysSomething(const QWidget *widget)
    {
        const auto *button = qobject_cast<const QAbstractButton *>(widget);
        if (!button || (button->metaObject() != &QToolButton::staticMetaObject && button->metaObject() != &QPushButton::staticMetaObject))
            return;
        if (button->styleSheet().contains(QLatin1String("background-color")))
            return;
        const auto *tool = qobject_cast<const QToolButton *>(button);
        if (tool && tool->arrowType() != Qt::NoArrow)
            return;
        if (ShownCaption(button->text()).trimmed().isEmpty() && button->icon().isNull())
            add(QStringLiteral("blank"), button, button->toolTip(), QStringLiteral("no caption and no picture"));
    }

    void checkText(const QWidget *widget)
    {
        checkSaysSomething(widget);
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            checkLabel(label);
        else if (const auto *button = qobject_cast<const QPushButton *>(widget))
            checkPushButton(button);
        else if (const auto *tool = qobject_cast<const QToolButton *>(widget))
            checkToolButton(tool);
        else if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget))
            checkIndicatorButton(static_cast<const QAbstractButton *>(widget));
        else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            checkLineEdit(edit);
        else if (const auto *combo = qobject_cast<const QComboBox *>(widget); combo && !combo->isEditable())
            checkComboBox(combo);
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            checkGroupBox(group);
        else if (const auto *tabs = qobject_cast<const QTabBar *>(widget))
            checkTabBar(tabs);
        else if (const auto *header = qobject_cast<const QHeaderView *>(widget); header && header->orientation() == Qt::Horizontal)
            checkHeader(header);
        else if (const auto *tile = qobject_cast<const Ui::TileItem *>(widget))
            checkTile(tile);
        else if (const auto *inspector = qobject_cast<const Ui::VerticalGrid *>(widget)) {
            checkCells(inspector);
            checkInspectorCaptions(inspector, QModelIndex());
        } else if (qobject_cast<const QTableView *>(widget) || qobject_cast<const QTreeView *>(widget)) {
            checkCells(static_cast<const QAbstractItemView *>(widget));
            if (const auto *table = qobject_cast<const QTableView *>(widget))
                checkColumnsWithinSharedWidth(table);
            if (const auto *pivot = qobject_cast<const Ui::PivotGrid *>(widget->parentWidget()); pivot && pivot->table() == widget)
                checkPivotAmountsInSight(pivot);
        }
        else if (const auto *bar = qobject_cast<const QToolBar *>(widget))
            checkToolBar(bar);
        else if (const auto *gauge = qobject_cast<const Ui::GaugeControl *>(widget))
            checkGauge(gauge);
        else if (const auto *chart = qobject_cast<const QChartView *>(widget))
            checkChartTexts(chart);
    }

    // A chart draws its names and values in its scene, and shortens one it cannot place whole
    // within its plot to "No Mater...".
    void checkChartTexts(const QChartView *chart)
    {
        if (!chart->scene())
            return;
        for (const QGraphicsItem *item : chart->scene()->items()) {
            const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
            if (!text || !text->isVisible())
                continue;
            const QString shown = text->toPlainText();
            if (shown.endsWith(QStringLiteral("...")) || shown.contains(Ellipsis))
                add(QStringLiteral("cut"), chart, shown, QStringLiteral("a chart's text shortened to fit"));
        }
    }

    // A gauge shows a reading the operator weighs by: shown in part, by the panels around it or by
    // a page scrolled over it, its digits are cut (a six read as a zero). Wholly out of view it is
    // reached as any content is.
    void checkGauge(const Ui::GaugeControl *gauge)
    {
        const QRect whole(gauge->mapTo(m_window, QPoint(0, 0)), gauge->size());
        const QRect shown = visibleRect(gauge) & whole;
        const QString reading = gauge->scales().isEmpty() ? QString() : gauge->scales().first()->text();
        if (!shown.isEmpty() && shown != whole)
            add(QStringLiteral("cut"), gauge, reading,
                QStringLiteral("%1 x %2 px of the gauge shown, it has %3 x %4").arg(shown.width()).arg(shown.height()).arg(whole.width()).arg(whole.height()));
        else if (gauge->height() < gauge->minimumHeight() || gauge->width() < gauge->minimumWidth())
            add(QStringLiteral("cut"), gauge, reading,
                QStringLiteral("%1 x %2 px, needs %3 x %4").arg(gauge->width()).arg(gauge->height()).arg(gauge->minimumWidth()).arg(gauge->minimumHeight()));
    }

    // A tool bar too short for its buttons shows the rest only behind its extension arrow.
    void checkToolBar(const QToolBar *bar)
    {
        const auto *more = bar->findChild<const QToolButton *>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
        if (!more || !more->isVisibleTo(bar))
            return;
        for (QAction *action : bar->actions()) {
            const QWidget *button = bar->widgetForAction(action);
            if (action->isVisible() && !action->isSeparator() && button && !button->isVisibleTo(bar))
                add(QStringLiteral("hidden"), bar, ShownCaption(action->text()), QStringLiteral("behind the tool bar's extension arrow"));
        }
    }

    void checkLabel(const QLabel *label)
    {
        const QString text = label->text();
        if (text.isEmpty() || label->hasScaledContents())
            return;
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        const bool rich = label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (text.contains(Ellipsis) || needed > label->height())
                add(QStringLiteral("cut"), label, text, QStringLiteral("needs %1 px high, has %2").arg(needed).arg(label->height()));
            else
                checkLabelInView(label, QSize(room.width(), needed));
            return;
        }
        int needed = 0;
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(text);
            needed = qCeil(document.idealWidth());
        } else {
            needed = WidestLine(label->fontMetrics(), label->hasSelectedText() ? text : ShownCaption(text));
        }
        const int indent = label->indent() > 0 ? label->indent() : 0;
        cutUnless(label, text, needed + indent, room.width());
        const int lines = rich ? 1 : int(text.count(QLatin1Char('\n'))) + 1;
        const int high = label->fontMetrics().height() * lines;
        if (!text.contains(Ellipsis) && high > room.height() + 1)
            add(QStringLiteral("cut"), label, text, QStringLiteral("needs %1 px high, has %2").arg(high).arg(room.height()));
        else if (!text.contains(Ellipsis) && needed + indent <= room.width())
            checkLabelInView(label, QSize(needed + indent, high));
    }

    // A label tall enough for its lines is still cut when a panel around it (a tab page, a
    // frame, a row) ends before its text does; a page that scrolls up and down reaches the rest.
    void checkLabelInView(const QLabel *label, QSize needed)
    {
        const QRect room = label->contentsRect();
        const Qt::Alignment alignment = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        const QRect text = QStyle::alignedRect(label->layoutDirection(), alignment, needed.boundedTo(room.size()), room);
        const QRect whole(label->mapTo(m_window, text.topLeft()), text.size());
        bool scrolled = false;
        const QRect shown = visibleRect(label, &scrolled) & whole;
        if (whole.isEmpty() || shown == whole)
            return;
        if (scrolled) {
            // The letters start below the room the font keeps above its capitals.
            const QFontMetrics metrics = label->fontMetrics();
            const int aboveCapitals = std::clamp(metrics.ascent() - qCeil(metrics.capHeight()), 0, whole.height());
            checkPartlyScrolled(label, whole.adjusted(0, aboveCapitals, 0, 0), label->text());
            return;
        }
        // The panel that ends first names the place to mend.
        const QWidget *cutBy = label->parentWidget();
        for (const QWidget *up = cutBy; up && up != m_window; up = up->parentWidget())
            if (!QRect(up->mapTo(m_window, QPoint(0, 0)), up->size()).contains(whole)) {
                cutBy = up;
                break;
            }
        add(QStringLiteral("cut"), label, label->text(),
            QStringLiteral("%1 x %2 px of its text shown by %3, needs %4 x %5")
                .arg(shown.width()).arg(shown.height()).arg(NameOf(cutBy)).arg(whole.width()).arg(whole.height()));
    }

    void checkPushButton(const QPushButton *button)
    {
        const QString text = ShownCaption(button->text());
        if (text.isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.features = button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        int needed = WidestLine(button->fontMetrics(), text);
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        if (button->menu())
            needed += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
        cutUnless(button, text, needed, contents.width());
    }

    void checkToolButton(const QToolButton *button)
    {
        const QString text = ShownCaption(button->text());
        // A button set to show only its picture shows its caption where it has none.
        const bool pictureOnly = button->toolButtonStyle() == Qt::ToolButtonIconOnly && !button->icon().isNull();
        if (text.isEmpty() || pictureOnly || qobject_cast<const QTabBar *>(button->parentWidget()))
            return;
        int needed = WidestLine(button->fontMetrics(), text);
        if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !button->icon().isNull())
            needed += button->iconSize().width() + 4;
        int room = button->width() - 2 * 3;
        const int arrow = button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
        if (button->popupMode() == QToolButton::MenuButtonPopup)
            room -= arrow;
        // A menu dropped at any click draws its arrow in the button's corner, and the caption
        // stands in the middle: it keeps clear of the arrow on both sides.
        else if (button->popupMode() == QToolButton::InstantPopup && button->menu())
            room -= 2 * arrow;
        cutUnless(button, text, needed, room);
        // A name under its icon needs the icon's height and its lines'.
        if (button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon && button->sizeHint().height() > button->height())
            add(QStringLiteral("cut"), button, text, QStringLiteral("needs %1 px high, has %2").arg(button->sizeHint().height()).arg(button->height()));
    }

    void checkIndicatorButton(const QAbstractButton *button)
    {
        const QString text = ShownCaption(button->text());
        if (!text.isEmpty())
            cutUnless(button, text, button->sizeHint().width(), button->width());
    }

    void checkLineEdit(const QLineEdit *edit)
    {
        QString text = edit->displayText();
        // A date field shown blank (a range not chosen yet, a day the record has none of) is
        // measured with the widest day its format shows: the day it is given must fit.
        if (const auto *day = qobject_cast<const QDateTimeEdit *>(edit->parentWidget()); day && text.trimmed().isEmpty())
            text = widestDayText(day);
        if (text.isEmpty())
            text = edit->placeholderText();
        if (text.isEmpty())
            return;
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const QMargins margins = edit->textMargins();
        // The buttons of the field's actions (clear, browse) stand inside it, beside the text.
        int left = frame;
        int right = edit->width() - frame;
        for (const QToolButton *button : edit->findChildren<const QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!button->isVisibleTo(edit))
                continue;
            if (button->geometry().center().x() < edit->width() / 2)
                left = std::max(left, button->geometry().right() + 1);
            else
                right = std::min(right, button->geometry().left());
        }
        const int room = right - left - margins.left() - margins.right() - 2 * 2;
        // The cursor stands after the last letter.
        cutUnless(edit, text, edit->fontMetrics().horizontalAdvance(text) + 1, room);
    }

    // The text of the day of this year (at 23:58:58) that takes the most room in the field's format.
    static QString widestDayText(const QDateTimeEdit *field)
    {
        QString widest;
        int most = -1;
        const int year = QDate::currentDate().year();
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            const QString text = field->locale().toString(QDateTime(day, QTime(23, 58, 58)), field->displayFormat());
            if (const int width = field->fontMetrics().horizontalAdvance(text); width > most) {
                most = width;
                widest = text;
            }
        }
        return widest;
    }

    void checkComboBox(const QComboBox *combo)
    {
        const QString text = combo->currentText();
        if (text.isEmpty())
            return;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = combo->hasFrame();
        option.currentText = text;
        option.subControls = QStyle::SC_All;
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        int needed = combo->fontMetrics().horizontalAdvance(text);
        if (!combo->itemIcon(combo->currentIndex()).isNull())
            needed += combo->iconSize().width() + 4;
        cutUnless(combo, text, needed, field.width() - 2);
    }

    void checkGroupBox(const QGroupBox *group)
    {
        const QString title = ShownCaption(group->title());
        if (title.isEmpty())
            return;
        int needed = group->fontMetrics().horizontalAdvance(title) + 2 * 6;
        if (group->isCheckable())
            needed += group->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, group) + 6;
        cutUnless(group, title, needed, group->width());
    }

    void checkTabBar(const QTabBar *tabs)
    {
        const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        for (int index = 0; index < tabs->count(); ++index) {
            if (!tabs->isTabVisible(index))
                continue;
            const QString text = ShownCaption(tabs->tabText(index));
            const QRect tab = tabs->tabRect(index);
            const QTabBar::Shape shape = tabs->shape();
            const bool upright = shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest
                                 || shape == QTabBar::TriangularEast;
            const int length = upright ? tab.height() : tab.width();
            int needed = tabs->fontMetrics().horizontalAdvance(text) + space;
            if (!tabs->tabIcon(index).isNull())
                needed += tabs->iconSize().width() + 4;
            // A bar that narrows its tabs draws each caption in a room of its own; the others draw
            // a shortened text themselves: the test is then the room the tab was given.
            if (const auto *fitting = qobject_cast<const Ui::FittingTabBar *>(tabs); fitting && fitting->squeeze() > 0) {
                const int caption = tabs->fontMetrics().horizontalAdvance(text);
                if (const int room = fitting->captionRect(index).width(); caption > room + 1)
                    add(QStringLiteral("cut"), tabs, text, QStringLiteral("caption needs %1 px, has %2").arg(caption).arg(room));
            } else if (needed > length + 1)
                add(QStringLiteral("cut"), tabs, text, QStringLiteral("tab needs %1 px, has %2").arg(needed).arg(length));
            // A bar that a page scrolled up or down out of view is the content's, as a button
            // is; a tab its own bar cannot show stays a fault.
            bool scrolled = false;
            const QRect bar = visibleRect(tabs, &scrolled) & QRect(tabs->mapTo(m_window, QPoint(0, 0)), tabs->size() - arrowsRoom(tabs));
            QRect whole(tabs->mapTo(m_window, tab.topLeft()), tab.size());
            if (scrolled)
                whole = QRect(QPoint(whole.left(), std::max(whole.top(), bar.top())), QPoint(whole.right(), std::min(whole.bottom(), bar.bottom())));
            placeFaults(tabs, whole, bar & whole, text);
        }
    }

    // A bar too short for its tabs shows its scroll arrows over its far end: a tab that reaches
    // under them is shown only in part. The room they take, along the bar's length.
    static QSize arrowsRoom(const QTabBar *tabs)
    {
        const bool upright = tabs->shape() == QTabBar::RoundedWest || tabs->shape() == QTabBar::RoundedEast
                             || tabs->shape() == QTabBar::TriangularWest || tabs->shape() == QTabBar::TriangularEast;
        int nearest = upright ? tabs->height() : tabs->width();
        for (const QToolButton *arrow : tabs->findChildren<const QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
            if (arrow->isVisibleTo(tabs))
                nearest = std::min(nearest, upright ? arrow->y() : arrow->x());
        return upright ? QSize(0, tabs->height() - nearest) : QSize(tabs->width() - nearest, 0);
    }

    void checkHeader(const QHeaderView *header)
    {
        const auto *grid = qobject_cast<const Ui::GridHeaderView *>(header);
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int logical = 0; logical < header->count(); ++logical) {
            if (header->isSectionHidden(logical))
                continue;
            const int at = header->sectionViewportPosition(logical);
            const int size = header->sectionSize(logical);
            if (at + size <= 0 || at >= header->viewport()->width() || size <= 0)
                continue;
            if (grid) {
                bool cut = false;
                const QString shown = grid->shownText(logical, size, &cut);
                if (cut)
                    add(QStringLiteral("cut"), header, shown, QStringLiteral("column %1 shortened to fit").arg(logical));
                continue;
            }
            const QString text = header->model()->headerData(logical, Qt::Horizontal).toString();
            QFont font = header->font();
            if (const QVariant own = header->model()->headerData(logical, Qt::Horizontal, Qt::FontRole); own.isValid())
                font = own.value<QFont>();
            int needed = WidestLine(QFontMetrics(font), text) + 2 * margin;
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
                needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
            if (needed > size)
                add(QStringLiteral("cut"), header, text, QStringLiteral("column needs %1 px, has %2").arg(needed).arg(size));
        }
    }

    // The values of a list's rows in view, each against its column's width: the row's text, its
    // picture or check box and the cell's margins, as the list's delegate measures them.
    void checkCells(const QAbstractItemView *view)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        const auto *table = qobject_cast<const QTableView *>(view);
        const auto *tree = qobject_cast<const QTreeView *>(view);
        const QModelIndex root = view->rootIndex();
        const int columns = model->columnCount(root);
        const QRect shown = view->viewport()->rect();
        const auto columnHidden = [&](int column) { return table ? table->isColumnHidden(column) : tree->isColumnHidden(column); };
        // A row is found in view by a column it shows: a list's first column is often hidden
        // (its serial number), and a hidden cell has no place of its own.
        int placed = 0;
        while (placed < columns && columnHidden(placed))
            ++placed;
        if (placed == columns)
            return;
        for (int row = 0; row < model->rowCount(root); ++row) {
            if ((table && table->isRowHidden(row)) || (tree && tree->isRowHidden(row, root)))
                continue;
            const QRect place = view->visualRect(model->index(row, placed, root));
            if (place.top() > shown.bottom())
                break;
            if (place.bottom() < shown.top())
                continue;
            for (int column = 0; column < columns; ++column) {
                if (columnHidden(column))
                    continue;
                const QModelIndex cell = model->index(row, column, root);
                const QString text = cell.data(Qt::DisplayRole).toString();
                if (text.isEmpty() || !(model->flags(cell) & Qt::ItemIsEnabled))
                    continue;
                // A tree's cell starts after its row's indentation.
                const int width = table ? table->columnWidth(column) : tree->visualRect(cell).width();
                QStyleOptionViewItem option;
                option.initFrom(view);
                option.font = view->font();
                option.fontMetrics = view->fontMetrics();
                // A table that wraps its words within rows as high as their text shows a long
                // value over lines: whole while each word fits the column and the lines the row.
                const bool wraps = table && table->wordWrap() && table->textElideMode() == Qt::ElideNone;
                if (wraps) {
                    option.features |= QStyleOptionViewItem::WrapText;
                    option.rect = QRect(0, 0, width, table->rowHeight(row));
                }
                const QSize needed = view->itemDelegateForIndex(cell)->sizeHint(option, cell);
                // A long text that the list shortens where its room is short (a description
                // beside its code and figures) reads whole in its tooltip. Not a record's ID on a
                // screen with room for it: that is what the operator reads the row by.
                const QString caption = model->headerData(column, Qt::Horizontal).toString();
                if (needed.width() > width && shortensWhenNarrow(table, column) && !(namesARecord(caption) && roomForWholeIds()))
                    continue;
                if (needed.width() > width)
                    add(QStringLiteral("cut"), view, text,
                        QStringLiteral("column \"%1\" needs %2 px, has %3")
                            .arg(model->headerData(column, Qt::Horizontal).toString()).arg(needed.width()).arg(width));
                else if (wraps && needed.height() > table->rowHeight(row))
                    add(QStringLiteral("cut"), view, text,
                        QStringLiteral("row needs %1 px high, has %2").arg(needed.height()).arg(table->rowHeight(row)));
            }
        }
    }

    static const Ui::GridColumn *gridColumnOf(const QTableView *table, int column)
    {
        const auto *grid = table ? qobject_cast<const Ui::GridTableView *>(table->parentWidget()) : nullptr;
        return grid && grid->table() == table ? grid->column(column) : nullptr;
    }

    // A column whose caption names a record's ID ("Material ID", "Truck ID").
    static bool namesARecord(const QString &caption)
    {
        return caption == QLatin1String("ID") || caption.endsWith(QLatin1String(" ID"));
    }

    // A screen as large as an office's monitor has the room for the lists' IDs whole; a smaller
    // one may shorten them, whole in their tool tips.
    bool roomForWholeIds() const { return m_screen.width() >= OfficeScreen.width() && m_screen.height() >= OfficeScreen.height(); }

    static bool shortensWhenNarrow(const QTableView *table, int column)
    {
        const Ui::GridColumn *shown = gridColumnOf(table, column);
        return shown && shown->shortensWhenNarrow;
    }

    // A list whose columns share its width (a day's totals) is read without scrolling sideways:
    // a column that runs past its right edge shows its figures cut ("15.7" of "15.75") until the
    // user scrolls, and one beyond it shows nothing. One that keeps its columns' contents scrolls
    // sideways, as the lists beside it do, only once its texts that shorten are as short as they
    // go (a few letters, their caption) and its room still lacks.
    void checkColumnsWithinSharedWidth(const QTableView *table)
    {
        const auto *grid = qobject_cast<const Ui::GridTableView *>(table->parentWidget());
        if (!grid || grid->table() != table || !grid->options.columnAutoWidth || !table->model())
            return;
        const QHeaderView *header = table->horizontalHeader();
        const int room = table->viewport()->width();
        if (grid->options.columnAutoWidthKeepsContents && table->horizontalScrollBar()->isVisible()) {
            const auto *captions = static_cast<const Ui::GridHeaderView *>(header);
            const int fewLetters = 8 * table->fontMetrics().averageCharWidth();
            for (int logical = 0; logical < header->count(); ++logical) {
                const Ui::GridColumn *column = grid->column(logical);
                const int shortest = column ? std::max({int(column->minWidth), captions->wholeCaptionWidth(logical), fewLetters}) : 0;
                if (!header->isSectionHidden(logical) && column && column->shortensWhenNarrow && header->sectionSize(logical) > shortest) {
                    add(QStringLiteral("cut"), table, table->model()->headerData(logical, Qt::Horizontal).toString(),
                        QStringLiteral("the list scrolls sideways while this text could shorten from %1 px to %2").arg(header->sectionSize(logical)).arg(shortest));
                    return;
                }
            }
            return;
        }
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (header->isSectionHidden(logical))
                continue;
            const int end = header->sectionPosition(logical) + header->sectionSize(logical);
            if (end > room) {
                add(QStringLiteral("cut"), table, table->model()->headerData(logical, Qt::Horizontal).toString(),
                    QStringLiteral("the columns share the list's width, yet this one ends at %1 px of its %2: seen whole only by scrolling sideways")
                        .arg(end).arg(room));
                return;
            }
        }
    }

    // A summary read by its amounts: one whose leading columns (the invoice, its date and name)
    // fill its width shows no amount until the user scrolls sideways past them.
    void checkPivotAmountsInSight(const Ui::PivotGrid *pivot)
    {
        const QTableView *table = pivot->table();
        const int leading = pivot->model()->layout().leadingColumns;
        if (!table->model() || table->model()->rowCount() == 0 || leading >= table->model()->columnCount())
            return;
        const int at = table->columnViewportPosition(leading);
        const int room = table->viewport()->width();
        if (at + table->columnWidth(leading) > room)
            add(QStringLiteral("cut"), table, table->model()->headerData(leading, Qt::Horizontal).toString(),
                QStringLiteral("the first column of amounts ends at %1 px, the summary shows %2").arg(at + table->columnWidth(leading)).arg(room));
    }

    // An inspector's caption broken over lines where one line would leave its value three fifths
    // of the inspector's width: the captions took more room than they need (half the inspector)
    // and the value beside it less.
    void checkInspectorCaptions(const Ui::VerticalGrid *inspector, const QModelIndex &parent, int depth = 0)
    {
        const QAbstractItemModel *model = inspector->model();
        if (!model)
            return;
        const int room = inspector->viewport()->width();
        const int margin = inspector->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, inspector) + 1;
        for (int row = 0; row < model->rowCount(parent); ++row) {
            if (inspector->isRowHidden(row, parent))
                continue;
            const QModelIndex caption = model->index(row, 0, parent);
            const QRect place = inspector->visualRect(caption);
            const QString text = caption.data(Qt::DisplayRole).toString();
            if (!place.isEmpty() && place.intersects(inspector->viewport()->rect()) && !text.isEmpty()) {
                const QVariant font = caption.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : inspector->font());
                const int indent = (depth + (inspector->rootIsDecorated() ? 1 : 0)) * inspector->indentation();
                const int oneLine = metrics.horizontalAdvance(text) + 2 * margin + indent;
                // The caption's own lines, as the grid measures them (the row may be higher for its value).
                QStyleOptionViewItem option;
                option.initFrom(inspector);
                option.rect = place;
                const int lines = inspector->itemDelegateForIndex(caption)->sizeHint(option, caption).height() / metrics.lineSpacing();
                if (lines > 1 && oneLine <= room * 3 / 5)
                    add(QStringLiteral("broken"), inspector, text,
                        QStringLiteral("on %1 lines in %2 px; one line needs %3 of the inspector's %4").arg(lines).arg(inspector->columnWidth(0)).arg(oneLine).arg(room));
            }
            if (inspector->isExpanded(caption))
                checkInspectorCaptions(inspector, caption, depth + 1);
        }
    }

    // A tile's caption at its foot and, on a tile that cannot open, the hint why at its head:
    // each word within the tile's width, and the two within its height without meeting.
    void checkTile(const Ui::TileItem *tile)
    {
        const QString text = tile->text();
        const QRect room = tile->captionRect();
        const QFontMetrics metrics(tile->captionFont());
        if (!wordsFitTile(tile, text, metrics, room.width()))
            return;
        const int high = metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, text).height();
        if (high > room.height()) {
            add(QStringLiteral("cut"), tile, text, QStringLiteral("needs %1 px high, has %2").arg(high).arg(room.height()));
            return;
        }
        const QString hint = tile->unavailableHint();
        if (tile->isEnabled() || hint.isEmpty())
            return;
        const QRect hintRoom = tile->hintRect();
        const QFontMetrics hintMetrics(tile->fittedHintFont());
        if (!wordsFitTile(tile, hint, hintMetrics, hintRoom.width()))
            return;
        const int hintHigh = hintMetrics.boundingRect(hintRoom, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, hint).height();
        if (hintHigh > hintRoom.height() - high)
            add(QStringLiteral("cut"), tile, hint,
                QStringLiteral("needs %1 px high above the caption's %2, has %3").arg(hintHigh).arg(high).arg(hintRoom.height()));
    }

    bool wordsFitTile(const Ui::TileItem *tile, const QString &text, const QFontMetrics &metrics, int width)
    {
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (metrics.horizontalAdvance(word) > width) {
                add(QStringLiteral("cut"), tile, text, QStringLiteral("\"%1\" needs %2 px, has %3").arg(word).arg(metrics.horizontalAdvance(word)).arg(width));
                return false;
            }
        return true;
    }

    // The part of the widget that its window shows, in the window's coordinates: the widget
    // clipped by each widget around it. Clipping by a page that scrolls up and down (or by an
    // item view, whose rows scroll) is the content's and allowed; *scrolled says it happened.
    QRect visibleRect(const QWidget *widget, bool *scrolled = nullptr) const
    {
        QRect shown(widget->mapTo(m_window, QPoint(0, 0)), widget->size());
        for (const QWidget *up = widget->parentWidget(); up && up != m_window; up = up->parentWidget()) {
            const QRect before = shown;
            const QRect around(up->mapTo(m_window, QPoint(0, 0)), up->size());
            shown &= around;
            if (shown == before || !scrolled)
                continue;
            const auto *area = qobject_cast<const QAbstractScrollArea *>(up->parentWidget());
            if (!area || area->viewport() != up)
                continue;
            const bool upAndDown = before.left() >= around.left() && before.right() <= around.right();
            if (qobject_cast<const QAbstractItemView *>(area) || (upAndDown && area->verticalScrollBar()->isVisible()))
                *scrolled = true;
        }
        return shown;
    }

    // A page that scrolls up and down reaches what it holds, but where its view ends across a
    // caption or a value the user reads half of it (the tops of the letters, a field's upper
    // half): the page is to show it whole or not at all. The rows of an item view scroll as its
    // data's and are not looked at.
    void checkPartlyScrolled(const QWidget *widget, const QRect &whole, const QString &text)
    {
        for (const QWidget *up = widget->parentWidget(); up && up != m_window; up = up->parentWidget()) {
            const auto *area = qobject_cast<const QAbstractScrollArea *>(up->parentWidget());
            if (!area || area->viewport() != up)
                continue;
            const QRect in = QRect(up->mapTo(m_window, QPoint(0, 0)), up->size()) & whole;
            if (in == whole)
                continue;
            // A text wrapped over lines is read line by line: a view may end between two.
            if (const auto *label = qobject_cast<const QLabel *>(widget)) {
                const QList<std::pair<int, int>> lines = Ui::WholeRowsInView::textLines(label);
                if (!lines.isEmpty()) {
                    const int at = label->mapTo(m_window, QPoint(0, 0)).y();
                    for (const auto &[start, end] : lines) {
                        const QRect line(whole.left(), at + start, whole.width(), end - start);
                        const QRect lineIn = line & QRect(up->mapTo(m_window, QPoint(0, 0)), up->size());
                        if (!lineIn.isEmpty() && lineIn.height() < line.height())
                            add(QStringLiteral("cut"), widget, text,
                                QStringLiteral("a line %1 of %2 px high shown at the edge of %3's view").arg(lineIn.height()).arg(line.height()).arg(NameOf(area)));
                    }
                    return;
                }
            }
            // A field or a button may lose a pixel or two of its frame; a label's or a group's
            // letters not one.
            const int frame = qobject_cast<const QLabel *>(widget) || qobject_cast<const QGroupBox *>(widget) ? 0 : 2;
            if (!in.isEmpty() && in.height() < whole.height() - frame && !qobject_cast<const QAbstractItemView *>(area))
                add(QStringLiteral("cut"), widget, text,
                    QStringLiteral("%1 of %2 px high shown at the edge of %3's view").arg(in.height()).arg(whole.height()).arg(NameOf(area)));
            return;
        }
    }

    // A field's value, or a choice's caption, half under the edge of a page's view.
    void checkFieldInView(const QWidget *widget)
    {
        QString text;
        // An editable choice's field is the choice's own.
        if (const auto *edit = qobject_cast<const QLineEdit *>(widget); edit && !qobject_cast<const QComboBox *>(widget->parentWidget()))
            text = edit->displayText().isEmpty() ? edit->placeholderText() : edit->displayText();
        else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
            text = combo->currentText();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && !qobject_cast<const QTabBar *>(widget->parentWidget())
                 && !qobject_cast<const QAbstractItemView *>(widget->parentWidget()) && !IsOwnCommand(widget))
            text = ShownCaption(button->text()).isEmpty() ? button->toolTip() : ShownCaption(button->text());
        else
            return;
        const QRect whole(widget->mapTo(m_window, QPoint(0, 0)), widget->size());
        bool scrolled = false;
        if (const QRect shown = visibleRect(widget, &scrolled) & whole; scrolled && !shown.isEmpty() && shown != whole)
            checkPartlyScrolled(widget, whole, text);
    }

    // A panel's caption half under the edge of a page's view: a group's title, a tab, a list's
    // column headings.
    void checkCaptionInView(const QWidget *widget)
    {
        const QRect span = Ui::CaptionSpan(widget);
        if (span.isEmpty())
            return;
        const QStringList captions = CaptionsOf(widget);
        const auto *tabs = qobject_cast<const QTabBar *>(widget);
        for (int index = 0; index < (tabs ? tabs->count() : 1); ++index) {
            if (tabs && !tabs->isTabVisible(index))
                continue;
            const QRect part = tabs ? tabs->tabRect(index) & span : span;
            const QString text = tabs ? ShownCaption(tabs->tabText(index)) : captions.join(QLatin1Char(' '));
            const QRect whole(widget->mapTo(m_window, part.topLeft()), part.size());
            bool scrolled = false;
            if (const QRect shown = visibleRect(widget, &scrolled) & whole; scrolled && !shown.isEmpty() && shown != whole)
                checkPartlyScrolled(widget, whole, text);
        }
    }

    void checkPlace(const QWidget *widget)
    {
        const auto *button = qobject_cast<const QAbstractButton *>(widget);
        if (!button || qobject_cast<const QTabBar *>(widget->parentWidget()))
            return;
        bool scrolled = false;
        const QRect shown = visibleRect(widget, &scrolled);
        const QRect whole(widget->mapTo(m_window, QPoint(0, 0)), widget->size());
        QString text = ShownCaption(button->text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (text.isEmpty())
            text = button->toolTip();
        // The screen's own buttons are not content: one the page scrolls out of view, or part
        // of it, is reached only by scrolling.
        if (scrolled && shown != whole && IsOwnCommand(widget)) {
            add(QStringLiteral("scrolled away"), widget, text,
                QStringLiteral("%1 of %2 px shown; the rest only by scrolling %3")
                    .arg(shown.width() * shown.height()).arg(whole.width() * whole.height()).arg(NameOf(scrollingArea(widget))));
            return;
        }
        placeFaults(widget, scrolled ? shown : whole, shown, text);
    }

    // The nearest scroll area around the widget that scrolls up and down.
    static const QWidget *scrollingArea(const QWidget *widget)
    {
        for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
            if (const auto *area = qobject_cast<const QAbstractScrollArea *>(up); area && area->verticalScrollBar()->isVisible())
                return area;
        return widget->window();
    }

    // A button's place: wholly inside the window's visible area and on the screen.
    void placeFaults(const QWidget *widget, const QRect &whole, const QRect &shown, const QString &text)
    {
        if (whole.isEmpty())
            return;
        if (shown != whole)
            add(QStringLiteral("hidden"), widget, text, QStringLiteral("%1 of %2 px shown").arg(shown.width() * shown.height()).arg(whole.width() * whole.height()));
        const QRect global(m_window->mapToGlobal(whole.topLeft()), whole.size());
        if (!m_screen.contains(global))
            add(QStringLiteral("off screen"), widget, text, QStringLiteral("at %1,%2 %3 x %4").arg(global.x()).arg(global.y()).arg(global.width()).arg(global.height()));
    }

    const QWidget *m_window;
    QRect m_screen;
    QStringList m_faults;
    QStringList m_fieldCaptions;
};

} // namespace

// A layout carried out can ask its parent's for another, hence a few rounds.
void SettlePendingLayouts()
{
    for (int round = 0; round < 4; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QStringList WindowFitFaults(const QWidget *window, const QRect &screen)
{
    SettlePendingLayouts();
    return FitCheck(window, screen).faults();
}

QStringList ShownWindowsFitFaults(const QRect &screen)
{
    QStringList faults;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::ToolTip || window->windowType() == Qt::Popup)
            continue;
        const QString title = window->windowTitle().isEmpty() ? NameOf(window) : window->windowTitle();
        for (const QString &fault : WindowFitFaults(window, screen))
            faults << title + QStringLiteral(": ") + fault;
    }
    return faults;
}

QSize ScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

ScreenSizeRun RunCurrentTestOnScreen(QSize screen)
{
    const PrivateXServer x(PrivateXServer::WindowManager::Openbox, screen);
    if (x.display().isEmpty()) {
        ScreenSizeRun run;
        run.output = x.errorText();
        return run;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    return RunCurrentTestInChild(environment);
}
