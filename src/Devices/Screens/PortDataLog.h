#pragma once

#include <QAction>
#include <QGroupBox>

class QCheckBox;
class QFontComboBox;
class QPlainTextEdit;
class QSpinBox;

namespace Ui {
class FileDialog;
}

// The data log of a device settings page: what the device sent, one packet a line (in
// control-string notation while "Show control characters" is on), cleared when it is full, with
// its font, and Save As, Print, Copy and Clear.
class TPortDataLog : public QGroupBox {
    Q_OBJECT
public:
    explicit TPortDataLog(const QString &title, QWidget *parent = nullptr);

    // Adds a packet; a log that would scroll past its height is cleared first.
    void AppendPortData(const QString &text, bool showControlChars);
    QString text() const;
    bool isEmpty() const { return text().isEmpty(); }

    QPlainTextEdit *cxMemoPortDataLog;
    QFontComboBox *cxFontNameComboBoxPortDataLogFontName;
    QSpinBox *cxSpinEditPortDataLogFontSize;
    QCheckBox *cxCheckBoxPortDataLogShowCtrlChars;
    Ui::FileDialog *SaveDialog;
    QAction *ActionPortDataSaveAs;
    QAction *ActionPortDataLogPrint;
    QAction *ActionPortDataLogCopyToClipboard;
    QAction *ActionPortDataLogClear;

    // Saving and printing a device's log, as both settings pages of the family do: nothing is
    // asked for an empty log; a file that cannot be written is told.
    static void SaveLogAs(QWidget *parent, Ui::FileDialog *dialog, const QPlainTextEdit *log, const QString &fileName);
    static void PrintLog(QWidget *parent, QPlainTextEdit *log, const QString &documentName);

signals:
    void showControlCharsChanged(bool on);

public slots:
    void ActionPortDataSaveAsExecute();
    void ActionPortDataLogPrintExecute();
    void ActionPortDataLogCopyToClipboardExecute();
    void ActionPortDataLogClearExecute();

private:
    int m_lineHeight = 0; // of the log's first line in its font; 0 until the log first changed
};
