#include "support/Display/ControlTextFit.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QtMath>
#include <algorithm>

#include "Platform/Ui/Controls/FittingTabBar.h"
#include "Platform/Ui/Grid/Table/GridHeaderView.h"
#include "support/Display/FitTexts.h"

namespace Fit {

// A plain button that shows neither a caption nor a picture says nothing of what it does (a
// picture missing from its list): the user sees an empty square. A colour's swatch, a button
// its style sheet fills with the colour it stands for beside the colour's caption, shows it.
void ControlTextFit::checkSaysSomething(const QWidget *widget)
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
        m_report.add(QStringLiteral("blank"), button, button->toolTip(), QStringLiteral("no caption and no picture"));
}

// A tool bar too short for its buttons shows the rest only behind its extension arrow.
void ControlTextFit::checkToolBar(const QToolBar *bar)
{
    const auto *more = bar->findChild<const QToolButton *>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
    if (!more || !more->isVisibleTo(bar))
        return;
    for (QAction *action : bar->actions()) {
        const QWidget *button = bar->widgetForAction(action);
        if (action->isVisible() && !action->isSeparator() && button && !button->isVisibleTo(bar))
            m_report.add(QStringLiteral("hidden"), bar, ShownCaption(action->text()), QStringLiteral("behind the tool bar's extension arrow"));
    }
}

void ControlTextFit::checkLabel(const QLabel *label)
{
    const QString text = label->text();
    if (text.isEmpty() || label->hasScaledContents())
        return;
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const bool rich = label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (text.contains(Ellipsis) || needed > label->height())
            m_report.add(QStringLiteral("cut"), label, text, QStringLiteral("needs %1 px high, has %2").arg(needed).arg(label->height()));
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
    m_report.cutUnless(label, text, needed + indent, room.width());
    const int lines = rich ? 1 : int(text.count(QLatin1Char('\n'))) + 1;
    const int high = label->fontMetrics().height() * lines;
    if (!text.contains(Ellipsis) && high > room.height() + 1)
        m_report.add(QStringLiteral("cut"), label, text, QStringLiteral("needs %1 px high, has %2").arg(high).arg(room.height()));
    else if (!text.contains(Ellipsis) && needed + indent <= room.width())
        checkLabelInView(label, QSize(needed + indent, high));
}

// A label tall enough for its lines is still cut when a panel around it (a tab page, a
// frame, a row) ends before its text does; a page that scrolls up and down reaches the rest.
void ControlTextFit::checkLabelInView(const QLabel *label, QSize needed)
{
    const QRect room = label->contentsRect();
    const Qt::Alignment alignment = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    const QRect text = QStyle::alignedRect(label->layoutDirection(), alignment, needed.boundedTo(room.size()), room);
    const QRect whole(label->mapTo(m_report.window(), text.topLeft()), text.size());
    bool scrolled = false;
    const QRect shown = m_report.visibleRect(label, &scrolled) & whole;
    if (whole.isEmpty() || shown == whole)
        return;
    if (scrolled) {
        // The letters start below the room the font keeps above its capitals.
        const QFontMetrics metrics = label->fontMetrics();
        const int aboveCapitals = std::clamp(metrics.ascent() - qCeil(metrics.capHeight()), 0, whole.height());
        m_place.checkPartlyScrolled(label, whole.adjusted(0, aboveCapitals, 0, 0), label->text());
        return;
    }
    // The panel that ends first names the place to mend.
    const QWidget *cutBy = label->parentWidget();
    for (const QWidget *up = cutBy; up && up != m_report.window(); up = up->parentWidget())
        if (!QRect(up->mapTo(m_report.window(), QPoint(0, 0)), up->size()).contains(whole)) {
            cutBy = up;
            break;
        }
    m_report.add(QStringLiteral("cut"), label, label->text(),
        QStringLiteral("%1 x %2 px of its text shown by %3, needs %4 x %5")
            .arg(shown.width()).arg(shown.height()).arg(NameOf(cutBy)).arg(whole.width()).arg(whole.height()));
}

void ControlTextFit::checkPushButton(const QPushButton *button)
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
    m_report.cutUnless(button, text, needed, contents.width());
}

void ControlTextFit::checkToolButton(const QToolButton *button)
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
    m_report.cutUnless(button, text, needed, room);
    // A name under its icon needs the icon's height and its lines'.
    if (button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon && button->sizeHint().height() > button->height())
        m_report.add(QStringLiteral("cut"), button, text, QStringLiteral("needs %1 px high, has %2").arg(button->sizeHint().height()).arg(button->height()));
}

void ControlTextFit::checkIndicatorButton(const QAbstractButton *button)
{
    const QString text = ShownCaption(button->text());
    if (!text.isEmpty())
        m_report.cutUnless(button, text, button->sizeHint().width(), button->width());
}

void ControlTextFit::checkLineEdit(const QLineEdit *edit)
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
    m_report.cutUnless(edit, text, edit->fontMetrics().horizontalAdvance(text) + 1, room);
}

// The text of the day of this year (at 23:58:58) that takes the most room in the field's format.
QString ControlTextFit::widestDayText(const QDateTimeEdit *field)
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

void ControlTextFit::checkComboBox(const QComboBox *combo)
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
    m_report.cutUnless(combo, text, needed, field.width() - 2);
}

void ControlTextFit::checkGroupBox(const QGroupBox *group)
{
    const QString title = ShownCaption(group->title());
    if (title.isEmpty())
        return;
    int needed = group->fontMetrics().horizontalAdvance(title) + 2 * 6;
    if (group->isCheckable())
        needed += group->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, group) + 6;
    m_report.cutUnless(group, title, needed, group->width());
}

void ControlTextFit::checkTabBar(const QTabBar *tabs)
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
                m_report.add(QStringLiteral("cut"), tabs, text, QStringLiteral("caption needs %1 px, has %2").arg(caption).arg(room));
        } else if (needed > length + 1)
            m_report.add(QStringLiteral("cut"), tabs, text, QStringLiteral("tab needs %1 px, has %2").arg(needed).arg(length));
        // A bar that a page scrolled up or down out of view is the content's, as a button
        // is; a tab its own bar cannot show stays a fault.
        bool scrolled = false;
        const QRect bar = m_report.visibleRect(tabs, &scrolled) & QRect(tabs->mapTo(m_report.window(), QPoint(0, 0)), tabs->size() - arrowsRoom(tabs));
        QRect whole(tabs->mapTo(m_report.window(), tab.topLeft()), tab.size());
        if (scrolled)
            whole = QRect(QPoint(whole.left(), std::max(whole.top(), bar.top())), QPoint(whole.right(), std::min(whole.bottom(), bar.bottom())));
        m_place.placeFaults(tabs, whole, bar & whole, text);
    }
}

// A bar too short for its tabs shows its scroll arrows over its far end: a tab that reaches
// under them is shown only in part. The room they take, along the bar's length.
QSize ControlTextFit::arrowsRoom(const QTabBar *tabs)
{
    const bool upright = tabs->shape() == QTabBar::RoundedWest || tabs->shape() == QTabBar::RoundedEast
                         || tabs->shape() == QTabBar::TriangularWest || tabs->shape() == QTabBar::TriangularEast;
    int nearest = upright ? tabs->height() : tabs->width();
    for (const QToolButton *arrow : tabs->findChildren<const QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (arrow->isVisibleTo(tabs))
            nearest = std::min(nearest, upright ? arrow->y() : arrow->x());
    return upright ? QSize(0, tabs->height() - nearest) : QSize(tabs->width() - nearest, 0);
}

void ControlTextFit::checkHeader(const QHeaderView *header)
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
                m_report.add(QStringLiteral("cut"), header, shown, QStringLiteral("column %1 shortened to fit").arg(logical));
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
            m_report.add(QStringLiteral("cut"), header, text, QStringLiteral("column needs %1 px, has %2").arg(needed).arg(size));
    }
}

} // namespace Fit
