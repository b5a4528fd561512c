#include "Platform/Ui/Layout/LayoutItemWords.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace Ui {
namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("Ui::LayoutControl", text);
}

// Texts of controls may be rich text over several lines; the tree shows one line.
QString oneLine(const QString &text)
{
    return (Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text).simplified();
}

// A button's text marks its shortcut letter ("&New"); "&&" is an ampersand.
QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    return text.replace(QChar(0x1), QLatin1Char('&'));
}

// A text that the program put where words belong: the item's or the control's own name, a name
// of the program's control kinds, or one word run together from several ("TicketInbound", the
// text of a place that a list takes when the screen opens).
bool readsAsName(const QString &text, const LayoutItemBase *item, const QWidget *control)
{
    static const QRegularExpression controlKindPrefix(QStringLiteral("^(dx|cx|frx)[A-Z0-9_]"));
    static const QRegularExpression wordsRunTogether(QStringLiteral("^[A-Za-z0-9_]*[a-z][A-Z][A-Za-z0-9_]*$"));
    return text.isEmpty() || text == item->objectName() || (control && text == control->objectName()) ||
           controlKindPrefix.match(text).hasMatch() || wordsRunTogether.match(text).hasMatch();
}

QString controlText(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return withoutMnemonic(button->text());
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(control))
        return box->title();
    if (const auto *line = qobject_cast<const QLineEdit *>(control))
        return line->placeholderText();
    return {};
}

// The words of the control an item holds, first of: its text, its accessible name, its tool tip.
QString controlWords(const LayoutItemBase *item, const QWidget *control)
{
    for (const QString &candidate : {controlText(control), control->accessibleName(), control->toolTip()}) {
        const QString shown = oneLine(candidate);
        if (!readsAsName(shown, item, control))
            return shown;
    }
    return {};
}

// Words for what the item is, when nothing in it reads.
QString kindWords(const LayoutItemBase *item)
{
    if (item->isGroup())
        return translated("Group");
    if (qobject_cast<const LayoutSplitterItem *>(item))
        return translated("Splitter");
    return static_cast<const LayoutItem *>(item)->control() ? translated("Control") : translated("Empty Space");
}

} // namespace

QString LayoutItemWords(const LayoutItemBase *item)
{
    const QString caption = MarkupToPlainText(item->caption());
    if (!readsAsName(caption.trimmed(), item, nullptr))
        return caption;
    if (!item->isGroup()) {
        if (const QWidget *control = static_cast<const LayoutItem *>(item)->control()) {
            if (QString words = controlWords(item, control); !words.isEmpty())
                return words;
        }
    }
    return kindWords(item);
}

} // namespace Ui
