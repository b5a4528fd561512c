#pragma once

#include <QPointer>

#include "MasterData/Editors/Base/FrameEditor.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDMFolderUtils;

// The editor of the ticket-table register: per ticket table its name (under the naming rule,
// explained by a hint while a new table is typed), description, the parts its ticket numbers
// are shown with (label, prefix or suffix, separator, next number), with a live example of how
// the next number will read, and its invoice format file.
//
// Posting a row is what creates a new ticket table or renames one; the register module does
// that work. Make the editor with Ui::Create.
class TFrameEditorTicketNumber : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorTicketNumber(QWidget *owner = nullptr);
    ~TFrameEditorTicketNumber() override;
    void AfterConstruction() override;
    void MessageHandler(Sys::WindowMessage &message) override;

    // The rule of the table-name box: the whole text must match the expression.
    void SetTableNameMask(const QString &pattern);

    // The example of the next number from the four texts: with a prefix or separator one line
    // with the prefix in front and, after an empty line, one with it behind as a suffix;
    // otherwise label and number. Blanks and line breaks at either end are dropped.
    static QString FormatPreview(const QString &label, const QString &prefix, const QString &separator, const QString &number);

    // The table-name rule shown in the hint ("[B]" marks bold).
    static const QString StrTableNameHint;

    QLineEdit *cxDBMaskEditTableName;
    QLineEdit *cxDBTextEditDescription;
    QLineEdit *cxDBTextEditLabel;
    QLineEdit *cxDBTextEditPrefix;
    QLineEdit *cxDBTextEditSeperator;
    QLineEdit *cxDBTextEditNextTicketNumber;
    QToolButton *cxButtonNextTicketNumber;
    QLabel *cxLabelPreview;
    QLineEdit *cxDBButtonEditInvoiceFileName;
    QPushButton *cxButtonInvoiceDesigner;

    Ui::EditRepositoryItem *cxEditRepositoryFrameEditorMaskEditTableName;
    Ui::LayoutGroup *dxLayoutGroupGeneral;
    Ui::LayoutGroup *dxLayoutGroupTableNameHints;
    Ui::MarkupLabel *dxLayoutGroupTableNameHintsLink;
    // The layout item of the hint on table names.
    Ui::LayoutItem *dxLayoutLabeledItem1;
    Ui::MarkupLabel *dxLayoutLabeledItem1Label;
    // The starting (or next) ticket number.
    Ui::LayoutItem *dxLayoutControl1Item2;
    Ui::LayoutItem *dxLayoutItemNextTicketNumber;
    Ui::LayoutGroup *dxLayoutGroupPreview;
    Ui::LayoutGroup *dxLayoutGroupInvoiceFormat;
    Ui::LayoutItem *dxLayoutItemInvoiceFileName;
    Ui::LayoutItem *dxLayoutItemInvoiceDesigner;

    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    // Chooses the invoice format file of the row (the designer runs it).
    QAction *Action2;
    QAction *ActionSkinForm;

public slots:
    void cxDBTextEdit1PropertiesChange();
    void cxDBMaskEditTableNameEnter();
    void cxDBMaskEditTableNameExit();
    void ActionSkinFormExecute();
    void Action2Execute();
    // Opens the row's invoice format file in the designer; a layout saved there under another
    // name becomes the row's format file (left in edit for the user to save).
    void ActionReportDesignerExecute();

protected:
    void DataSourceFrameEditorStateChange() override;
    void DataSourceFrameEditorDataChange(Data::Field *field) override;

private:
    void createGeneralTab(Ui::LayoutGroup *tabs);
    void createInvoiceFormatTab(Ui::LayoutGroup *tabs);
    void tableNameFocusChanged(QWidget *old, QWidget *now);
    // The table-name box is open exactly while its field may be written.
    void updateTableNameEnabled();
    // A focused invoice file-name cell of the grid being edited shows the field's text.
    void showInvoiceFileNameInGrid(const QString &text);
    Data::Field *boundField(const QString &name) const;

    // Serves the file-name box of the invoice format file.
    TDMFolderUtils *FFolderUtils = nullptr;
    bool FShowingInvoiceFileName = false;
};
