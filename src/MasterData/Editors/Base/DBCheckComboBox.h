#pragma once

#include <QPointer>
#include <QToolButton>

class QMenu;
namespace Data {
class DataSource;
}
namespace Ui {
class EditRepositoryItem;
}

// A drop-down of ticked items over one field (the taxes that apply to a material, a zone or a
// customer): the field holds the ticked descriptions as the check-list items write them
// (";<length>:<description>" for each), the button shows them joined by ", " or the item's text
// for none. A tick by the user puts the record into edit state and writes the field.
class TDBCheckComboBox : public QToolButton {
    Q_OBJECT
public:
    TDBCheckComboBox(Data::DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setItem(Ui::EditRepositoryItem *item);

private:
    void showValue();
    void userTicked();
    QPointer<Data::DataSource> m_source;
    QString m_fieldName;
    QPointer<Ui::EditRepositoryItem> m_item;
    QMenu *m_menu;
    bool m_showing = false;
};
