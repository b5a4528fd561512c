/*
 * Carries numbers both ways between a line edit and a dataset field. Typing goes through typed,
 * which parses the text and writes the field; changes of the data source go through show, which
 * decides whether the edit may be rewritten, and showFormatted rewrites it. m_writing keeps the
 * change caused by a keystroke from replacing the text being typed, and the edit's modified flag
 * marks its text as typed until the focus leaves.
 */
#include "Tickets/Screen/CashSale/CashSaleNumberLink.h"

#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <functional>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

class FocusOutWatcher : public QObject {
public:
    FocusOutWatcher(QObject *parent, std::function<void()> onFocusOut) : QObject(parent), m_onFocusOut(std::move(onFocusOut)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_onFocusOut();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onFocusOut;
};

QString plainNumber(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

TCashSaleNumberLink::TCashSaleNumberLink(QLineEdit *edit, Data::DataSource *source, const QString &fieldName, const QString &displayFormat)
    : QObject(edit), m_edit(edit), m_source(source), m_fieldName(fieldName), m_displayFormat(displayFormat)
{
    connect(edit, &QLineEdit::textEdited, this, &TCashSaleNumberLink::typed);
    connect(source, &Data::DataSource::dataChange, this, [this](Data::DataSource *, Data::Field *changed) { show(changed); });
    // Leaving the edit shows the value as it is stored ("12.5" becomes "12.50" where a format asks).
    edit->installEventFilter(new FocusOutWatcher(this, [this] {
        showFormatted();
        // showFormatted leaves an equal text alone, and then the flag would stay set.
        if (m_edit)
            m_edit->setModified(false);
    }));
    show(nullptr);
}

bool TCashSaleNumberLink::ReadNumber(const QString &text, QVariant &value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        value = QVariant();
        return true;
    }
    bool ok = false;
    // The user's notation goes first: with German settings "1.234" is 1234, while "1234.56" is no
    // number there and is read by the C locale.
    double number = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        number = QLocale::c().toDouble(trimmed, &ok);
    if (ok)
        value = number;
    return ok;
}

Data::Field *TCashSaleNumberLink::field() const
{
    Data::Dataset *dataset = m_source ? m_source->dataSet() : nullptr;
    // An empty dataset still offers its field while a row is being entered.
    if (!dataset || !dataset->isActive() || (dataset->isEmpty() && !dataset->isEditing()))
        return nullptr;
    return dataset->findField(m_fieldName);
}

void TCashSaleNumberLink::typed(const QString &text)
{
    Data::Field *f = field();
    QVariant value;
    if (!f || f->readOnly() || !ReadNumber(text, value))
        return;
    Data::Dataset *dataset = f->dataSet();
    m_writing = true;
    try {
        if (!dataset->isEditing())
            dataset->edit();
        dataset->fieldByName(m_fieldName)->setValue(value);
    } catch (const VdError &) {
        // A row that takes no change keeps its value; the edit shows it again when left.
    }
    m_writing = false;
}

void TCashSaleNumberLink::show(Data::Field *changed)
{
    if (m_writing || !m_edit || (changed && changed->fieldName() != m_fieldName))
        return;
    const Data::Field *f = field();
    // What is being typed stays as typed while it holds the field's value.
    QVariant typed;
    // With 12.5 stored, a typed "12.50" stays, but a field recalculated to 13 replaces it.
    if (f && m_edit->isModified() && ReadNumber(m_edit->text(), typed) && typed.isNull() == f->isNull()
        && (typed.isNull() || typed.toDouble() == f->asFloat()))
        return;
    showFormatted();
}

void TCashSaleNumberLink::showFormatted()
{
    if (!m_edit)
        return;
    const Data::Field *f = field();
    QString text;
    if (f && !f->isNull())
        text = m_displayFormat.isEmpty() ? plainNumber(f->asFloat()) : Data::FormatFloat(m_displayFormat, f->asFloat());
    // Setting an equal text would needlessly move the cursor to the end.
    if (m_edit->text() != text)
        m_edit->setText(text);
}
