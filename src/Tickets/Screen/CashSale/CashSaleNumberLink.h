#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
namespace Data {
class DataSource;
class Field;
}

// Binds a number edit of the cash-sale window to a field so that every keystroke counts: each
// text that reads as a number (in the user's notation or with a plain ".") is written to the
// field at once (the row goes into edit state), an empty text writes null, and a text that is
// no number yet ("-", "1e") writes nothing. The edit shows the field's value in its display
// format, except while the operator's typed text already holds that value.
class TCashSaleNumberLink : public QObject {
    Q_OBJECT
public:
    TCashSaleNumberLink(QLineEdit *edit, Data::DataSource *source, const QString &fieldName, const QString &displayFormat = QString());

    // The number a text reads as; false for a text that is no number. An empty text is null.
    static bool ReadNumber(const QString &text, QVariant &value);

private:
    void typed(const QString &text);
    void show(Data::Field *changed);
    void showFormatted();
    Data::Field *field() const;

    QPointer<QLineEdit> m_edit;
    QPointer<Data::DataSource> m_source;
    QString m_fieldName;
    QString m_displayFormat;
    bool m_writing = false;
};
