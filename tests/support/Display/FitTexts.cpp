/*
 * Turns widgets into the plain strings that the fit checks measure and report, and decides when a
 * shortened text still counts as whole. CaptionsOf picks the reading by widget type and passes
 * most texts through ShownCaption, labels by way of ShownLabelText. The functions keep no state
 * and change no widget.
 */
#include "support/Display/FitTexts.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTextDocument>

#include "Platform/Ui/Navigation/TileControl.h"

namespace Fit {

QString NameOf(const QWidget *widget)
{
    // Qt's own parts of a widget carry names of Qt's ("qt_tabwidget_tabbar").
    const auto named = [](const QWidget *w) { return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")); };
    if (named(widget))
        return widget->objectName();
    // An unnamed QLabel inside "orders" becomes "QLabel in orders"; with no named ancestor the
    // class name stands alone.
    QString name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (named(up))
            return name + QStringLiteral(" in ") + up->objectName();
    return name;
}

QString ShownCaption(QString text)
{
    // The doubled mark is set aside as \x01 first, or removing the single ones would take it too:
    // "Save && &Close" reads "Save & Close".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

bool WholeInItsToolTip(const QWidget *widget, const QString &text)
{
    QString shown = text;
    // The tool tip is compared with the letters as read, so markup has to go before the text is
    // split.
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        shown = document.toPlainText();
    }
    // Exactly one ellipsis with text on both sides passes; none, a second one, or one at either
    // end fails.
    const qsizetype mark = shown.indexOf(Ellipsis);
    if (mark <= 0 || mark >= shown.size() - 1 || shown.indexOf(Ellipsis, mark + 1) >= 0)
        return false;
    const QString head = shown.left(mark);
    const QString tail = shown.mid(mark + 1);
    // One line of the tool tip must match by itself. It has to be longer than head and tail
    // together, so that the two cannot overlap: "C:/da" and "/a.txt" (5 + 6) match
    // "C:/data/in/a.txt" (16).
    for (const QString &line : widget->toolTip().split(QLatin1Char('\n')))
        if (line.size() > head.size() + tail.size() && line.startsWith(head) && line.endsWith(tail))
            return true;
    return false;
}

bool ResultNoteWholeInItsToolTip(const QWidget *widget, const QString &text)
{
    if (!widget->inherits("Ui::StatusTextPanel") || !text.endsWith(Ellipsis) || text.indexOf(Ellipsis) != text.size() - 1)
        return false;
    // Line breaks in the tool tip count as spaces here, so "Mail sent to" matches a tip that
    // breaks after "sent". The tip must also go on past the head.
    const QString head = text.chopped(1).trimmed();
    return !head.isEmpty() && widget->toolTip().simplified().startsWith(head) && widget->toolTip().simplified().size() > head.size();
}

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

QStringList CaptionsOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return {ShownLabelText(label)};
    // Tested ahead of the button, so a tile's text keeps any "&" it has.
    if (const auto *tile = qobject_cast<const Ui::TileItem *>(widget))
        return {tile->text()};
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return {ShownCaption(button->text())};
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return {ShownCaption(group->title())};
    // Hidden tabs and sections are skipped, so a position in this list is not a tab or column
    // index. Any other widget, or a header without a model, gives an empty list.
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

// Lines are measured one by one because horizontalAdvance does not break at a newline; empty text
// gives 0.
int WidestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace Fit
