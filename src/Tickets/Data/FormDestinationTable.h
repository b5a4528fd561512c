#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QListWidget;

// The "Destination Table" window of a ticket move: the registered ticket tables by description
// (and name), one of which the operator picks. Sizeable, 480 x 320, centred on the main window.
class TFormDestinationTable : public QDialog {
    Q_OBJECT
public:
    explicit TFormDestinationTable(QWidget *parent = nullptr);

    // The chosen table; empty when none is chosen.
    QString GetTableName() const;
    void SetTableName(const QString &tableName);

    // Shows the window modally; the chosen table, or empty after Cancel.
    static QString Choose(const QString &current);

    QLabel *LabelPrompt;
    QListWidget *ListTicketTables;
    QDialogButtonBox *Buttons;

private:
    void fillTables();
};
