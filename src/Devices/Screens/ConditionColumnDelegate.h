#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// A column of the scale's status conditions shown by what its stored number means: the condition
// types by name ("Information" for 0 ...), the on/off column as "Yes" and "No". The editor is a
// fixed list of those names; the number is stored.
class ConditionColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ConditionColumnDelegate(QStringList names, QObject *parent = nullptr);

    // The condition types of the severity column, by stored number.
    static QStringList severityNames();
    // 0 "No", 1 "Yes".
    static QStringList onOffNames();

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QStringList m_names;
};
