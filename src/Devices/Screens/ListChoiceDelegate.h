#pragma once

#include <QList>
#include <QPair>
#include <QStyledItemDelegate>
#include <QVariant>

// A grid column edited by choosing from a fixed list: each choice's text is shown, its value
// stored (the text itself where no value is given).
class TListChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Choice = QPair<QString, QVariant>;
    TListChoiceDelegate(QList<Choice> choices, QObject *parent);
    static QList<Choice> TextChoices(const QStringList &texts);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QList<Choice> m_choices;
};
