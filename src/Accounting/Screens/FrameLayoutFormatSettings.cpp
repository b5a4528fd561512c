/*
 * Translates between a text file's date and time formats and the boxes a user edits them in.
 * SetDataDef splits each format into a pattern and a separator and fills the boxes; GetDataDef
 * puts them together again and writes them into the stored definition, so SetDataDef has to come
 * first for the rest of that definition to be the caller's. The helpers at the top do the
 * conversion in both directions and find the separators. Choosing a date pattern also resets the
 * separator box, while OK and Cancel close the surrounding form with a dialog result.
 */
#include "Accounting/Screens/FrameLayoutFormatSettings.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "Helper/Ui/FormHelpers.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"

namespace {

// The items go in before the box becomes editable, and the first one is what it shows until
// SetDataDef fills it.
QComboBox *comboBox(QWidget *parent, const char *name, const QStringList &items, bool editable)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setEditable(editable);
    return box;
}

// An emptied box gives the fallback, so a format never loses its separator; of a longer text such
// as "--" just the first "-" counts.
QChar firstChar(const QComboBox *box, QChar otherwise)
{
    const QString text = box->currentText();
    return text.isEmpty() ? otherwise : text[0];
}

// "dd/MM/yyyy" with its separator as the user reads it: "dd/mm/yyyy".
QString shownDateFormat(QString format, QChar separator)
{
    // All occurrences are replaced, so "dd-MM-yyyy" with "-" becomes "dd/MM/yyyy" here and
    // "dd/mm/yyyy" after the next step, which is how the box's list spells it.
    if (!separator.isNull())
        format.replace(separator, QLatin1Char('/'));
    return format.replace(QLatin1Char('M'), QLatin1Char('m'));
}

// The reverse: "dd/mm/yyyy" and "-" give the reader's "dd-MM-yyyy".
QString readerDateFormat(QString shown, QChar separator)
{
    // The months are raised before the separator goes in, so the separator itself is never
    // changed: "d/m/yyyy" with "." becomes "d/M/yyyy", then "d.M.yyyy".
    shown.replace(QLatin1Char('m'), QLatin1Char('M'));
    return separator.isNull() ? shown : shown.replace(QLatin1Char('/'), separator);
}

// The first character that is neither letter nor digit, a space included: "yyyy-MM-dd" gives "-",
// "dd MM yyyy" gives a space, and "yyyyMMdd", which has none, gives "/".
QChar dateSeparatorOf(const QString &format)
{
    for (const QChar c : format)
        if (!c.isLetterOrNumber())
            return c;
    return QLatin1Char('/');
}

// Unlike in a date, a space does not count here, since it may merely stand before the AM or PM
// part: "h:mm AP" gives ":".
QChar timeSeparatorOf(const QString &format)
{
    for (const QChar c : format)
        if (!c.isLetterOrNumber() && !c.isSpace())
            return c;
    return QLatin1Char(':');
}

void showText(QComboBox *box, const QString &text)
{
    // The search is for the exact text, case included, so a pattern has to be in the list's
    // lower-case spelling to be found.
    int index = box->findText(text);
    if (index < 0 && !box->isEditable()) {
        // A format the list lacks is shown as an item of its own rather than lost.
        box->addItem(text);
        index = box->count() - 1;
    }
    // An editable box takes any text without its list growing. The fixed list can only show one of
    // its items, hence the index.
    if (box->isEditable())
        box->setEditText(text);
    else
        box->setCurrentIndex(index);
}

} // namespace

TFrameLayoutFormatSettings::TFrameLayoutFormatSettings(QWidget *owner)
    : TFrameLayout(owner, QStringLiteral("FrameLayoutFormatSettings"))
{
    dxFormattedLabelHeaderText = new Ui::MarkupLabel(this);
    dxFormattedLabelHeaderText->setObjectName(QStringLiteral("dxFormattedLabelHeaderText"));
    dxFormattedLabelHeaderText->setWordWrap(true);
    // This list is not editable, so GetDataDef always reads a whole pattern from it. The boxes
    // below can be typed in, as a file may use separators or AM and PM texts beyond those offered.
    cxComboBoxShortDateFormat = comboBox(this, "cxComboBoxShortDateFormat",
                                         {QStringLiteral("d/m/yyyy"), QStringLiteral("dd/mm/yyyy"), QStringLiteral("m/d/yyyy"),
                                          QStringLiteral("mm/dd/yyyy"), QStringLiteral("yyyy/mm/dd")},
                                         false);
    cxComboBoxDateSeparator = comboBox(this, "cxComboBoxDateSeparator", {QStringLiteral("/"), QStringLiteral("-")}, true);
    cxComboBoxTimeAMString = comboBox(this, "cxComboBoxTimeAMString", {QStringLiteral("AM")}, true);
    cxComboBoxTimePMString = comboBox(this, "cxComboBoxTimePMString", {QStringLiteral("PM")}, true);
    cxComboBoxTimeSeperator = comboBox(this, "cxComboBoxTimeSeperator", {QStringLiteral(":")}, true);
    // The activated signal comes only from a choice by the user. With currentIndexChanged,
    // SetDataDef would set off the slot too, and the slot would write over separators.
    connect(cxComboBoxShortDateFormat, &QComboBox::activated, this, &TFrameLayoutFormatSettings::cxComboBoxShortDateFormatPropertiesChange);
    cxButtonOK = new QPushButton(QStringLiteral("OK"), this);
    cxButtonOK->setObjectName(QStringLiteral("cxButtonOK"));
    cxButtonOK->setDefault(true);
    cxButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cxButtonCancel->setObjectName(QStringLiteral("cxButtonCancel"));
    connect(cxButtonOK, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, QDialog::Accepted); });
    connect(cxButtonCancel, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, QDialog::Rejected); });

    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    dxLayoutGroupHeader = root->addGroup(QStringLiteral("dxLayoutGroupHeader"), QString());
    dxLayoutGroupHeader->setCaptionVisible(false);
    dxLayoutGroupHeader->addItem(QStringLiteral("dxLayoutItemHeaderText"), QString(), dxFormattedLabelHeaderText)->setCaptionVisible(false);
    Ui::LayoutGroup *formats = root->addGroup(QStringLiteral("dxLayoutGroupFormats"), QString());
    formats->setCaptionVisible(false);
    formats->addItem(QStringLiteral("dxLayoutItemShortDateFormat"), QStringLiteral("Date format:"), cxComboBoxShortDateFormat);
    formats->addItem(QStringLiteral("dxLayoutItemDateSeparator"), QStringLiteral("Date separator:"), cxComboBoxDateSeparator);
    formats->addItem(QStringLiteral("dxLayoutItemTimeAMString"), QStringLiteral("AM string:"), cxComboBoxTimeAMString);
    formats->addItem(QStringLiteral("dxLayoutItemTimePMString"), QStringLiteral("PM string:"), cxComboBoxTimePMString);
    formats->addItem(QStringLiteral("dxLayoutItemTimeSeperator"), QStringLiteral("Time separator:"), cxComboBoxTimeSeperator);
    Ui::LayoutGroup *buttons = root->addGroup(QStringLiteral("dxLayoutGroupButtons"), QString());
    buttons->setCaptionVisible(false);
    buttons->setShowBorder(false);
    buttons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // An empty place first keeps the buttons at their own width at the right.
    buttons->addItem(QStringLiteral("dxLayoutItemButtonsSpace"), QString(), nullptr)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemOK"), QString(), cxButtonOK)->setCaptionVisible(false);
    dxLayoutItemCancel = buttons->addItem(QStringLiteral("dxLayoutItemCancel"), QString(), cxButtonCancel);
    dxLayoutItemCancel->setCaptionVisible(false);
    // Cancel starts out hidden; whoever hosts the frame can show it through this public layout
    // item.
    dxLayoutItemCancel->setVisible(false);
    setTabOrder(cxComboBoxShortDateFormat, cxComboBoxDateSeparator);
    setTabOrder(cxComboBoxDateSeparator, cxComboBoxTimeAMString);
    setTabOrder(cxComboBoxTimeAMString, cxComboBoxTimePMString);
    setTabOrder(cxComboBoxTimePMString, cxComboBoxTimeSeperator);
    setTabOrder(cxComboBoxTimeSeperator, cxButtonOK);
    // There is no header text yet, so this hides the header group until a text is set.
    SetHeaderText(QString());
}

void TFrameLayoutFormatSettings::SetDataDef(const Data::TextDataDef &dataDef)
{
    // The whole definition is kept, not just its formats, so that GetDataDef can give back
    // everything the boxes don't show unchanged.
    FDataDef = dataDef;
    const Data::TextFormatSettings &format = FDataDef.formatSettings;
    // The separator is found once and used for both boxes: "dd-MM-yyyy" shows as "dd/mm/yyyy" in
    // one and "-" in the other.
    const QChar dateSeparator = dateSeparatorOf(format.shortDateFormat);
    showText(cxComboBoxShortDateFormat, shownDateFormat(format.shortDateFormat, dateSeparator));
    showText(cxComboBoxDateSeparator, QString(dateSeparator));
    showText(cxComboBoxTimeAMString, format.amText);
    showText(cxComboBoxTimePMString, format.pmText);
    showText(cxComboBoxTimeSeperator, QString(timeSeparatorOf(format.timeFormat)));
}

Data::TextDataDef TFrameLayoutFormatSettings::GetDataDef()
{
    // This refers to the stored definition, so the boxes' values stay in it and a second call
    // starts from them.
    Data::TextFormatSettings &format = FDataDef.formatSettings;
    const QChar dateSeparator = firstChar(cxComboBoxDateSeparator, QLatin1Char('/'));
    format.shortDateFormat = readerDateFormat(cxComboBoxShortDateFormat->currentText(), dateSeparator);
    format.amText = cxComboBoxTimeAMString->currentText();
    format.pmText = cxComboBoxTimePMString->currentText();
    // The separator in use is looked up in the format itself, then replaced throughout: "hh:mm:ss"
    // with "." in the box becomes "hh.mm.ss". A format without a separator, such as "hhmmss", has
    // nothing to replace and stays as it is.
    const QChar oldTime = timeSeparatorOf(format.timeFormat);
    format.timeFormat.replace(oldTime, firstChar(cxComboBoxTimeSeperator, QLatin1Char(':')));
    return FDataDef;
}

void TFrameLayoutFormatSettings::SetHeaderText(const QString &text)
{
    dxFormattedLabelHeaderText->setMarkupWithFileLinks(text);
    dxLayoutGroupHeader->setVisible(!text.isEmpty());
}

// Puts in the separator that usually goes with the chosen pattern: "-" for "yyyy/mm/dd", which
// GetDataDef then returns as "yyyy-MM-dd", and "/" for the others. A separator typed earlier is
// lost, so a special one has to be entered after the pattern.
void TFrameLayoutFormatSettings::cxComboBoxShortDateFormatPropertiesChange()
{
    cxComboBoxDateSeparator->setEditText(cxComboBoxShortDateFormat->currentText() == QLatin1String("yyyy/mm/dd") ? QStringLiteral("-")
                                                                                                              : QStringLiteral("/"));
}
