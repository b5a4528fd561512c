#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "Platform/Data/Sql/SqlDialect.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Shell/FrameLayout.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TDMOrder;
class TWeighOutSettings;
struct TTicketPostingChoices;
class TTicketPosting;
class TPostTicketsExport;
enum class TPostTicketsExportTarget;
struct TPostTicketsExportInputs;
struct TPendingImportFile;
namespace Ui {
class BrowseForFolderAction;
class MarkupLabel;
}

// The Post Tickets wizard: the operator picks a ticket table, payment terms, which tickets and
// how they are grouped, the dates and the starting number; Finish ("&Post") numbers the
// completed, unposted tickets into invoices. The choices of the grouping, payment-term and
// export pages are remembered in the frame's "_ui.ini". Make it with Ui::Create.
class TFrameLayoutPostTickets : public TFrameLayout {
    Q_OBJECT
public:
    static constexpr int HelpContext = 6149;
    // An empty date box shows this date (never a ticket's date).
    static QDate EmptyDate();

    explicit TFrameLayoutPostTickets(QWidget *owner = nullptr);
    ~TFrameLayoutPostTickets() override;
    void AfterConstruction() override;

    static inline const QString NoTicketsToPostMessage = QStringLiteral("There are no complete tickets to post for this selection.");
    static inline const QString CustomFileNameMissingMessage = QStringLiteral("Enter a file name for the Custom import file.");

    // The Finish step: copies the choices, runs one posting run, shows the count, then writes
    // the import file of the chosen target and lists the files written.
    void PostAndExport();
    int PostTicketsByTicket();
    int PostTicketsAll();
    int PostTicketsByCustomer();
    int PostTicketsByOrder();

    // The export half of Finish.
    std::optional<TPostTicketsExportTarget> ChosenExportTarget() const;
    bool CheckExportChoices();
    // The import file's folder, before anything is posted: missing, not writable or full, the
    // clerk is told and chooses another or posts nothing.
    bool CheckExportFolder();
    void ExportImportFiles();
    void ShowExportFailure(const QString &why);
    void ShowExportRefusal(const QString &why);
    // Why no file was written, and what becomes of the run's invoices.
    void ShowNoImportFile(const QString &why, const QString &invoices);
    // False when the module could not write its file (it told the user why itself). A range the
    // module refused raises TRangeRefused once its run owes no file.
    bool ExportChosenTarget();
    // What the wizard hands the export module; and the file a run owes when it is to write one.
    TPostTicketsExportInputs ExportInputs() const;
    std::optional<TPendingImportFile> OwedImportFile() const;
    bool MayWriteImportFile(TPostTicketsExport &job);
    void ShowImportFiles();

    // The proposals: the first and last date of the complete, unposted tickets of the current
    // choice of which tickets (no date when there is none), and the starting number.
    QDate GetUnpostedTicketDate(const QString &tableName, const QString &columnName, const QString &aggregateName);
    // Why the run finds no ticket, in the site's words: where all customers are posted, the
    // complete tickets that have no customer (which no invoice can go to) are counted apart
    // from there being none.
    QString NoTicketsToPostText(const QString &tableName);
    QDate GetFirstTicketDate(const QString &tableName);
    QDate GetLastTicketDate(const QString &tableName);
    void ProposeTicketDates();
    void ProposeNextInvoiceNumber();
    // The import files of the last run as attachments of a new e-mail.
    void EmailImportFiles();

    // The engine kind the enabling rules of the export page go by (the shared connection's
    // unless set).
    Data::Engine EngineKind() const;
    std::optional<Data::Engine> EngineKindOverride;

    std::unique_ptr<TWeighOutSettings> WeighOutSettings;
    TDMOrder *DMOrder = nullptr;
    QStringList PaymentTermIds;
    QStringList CreatedFiles;
    QString TableName, StartDate, EndDate, InvoiceDate, LastImportFileName, TaxCode;
    qint32 FirstInvoiceNumber = 0;
    qint32 LastInvoiceNumber = 0;

    Ui::WizardControl *dxWizardControlPostTickets;
    // The introduction page.
    QWidget *dxWizardControlPage1;
    // "Ticket Table": which ticket table to post from.
    QWidget *dxWizardControlPage2;
    QWidget *dxWizardControlPagePaymentTerms;
    // The tickets to post.
    QWidget *dxWizardControlPage3;
    // "Choose Date Range".
    QWidget *dxWizardControlPage4;
    QWidget *dxWizardControlPageInvoiceDate;
    // The export: where the posted tickets are written.
    QWidget *dxWizardControlPage6;
    // "Invoice Number": the first invoice number to use.
    QWidget *dxWizardControlPage5;
    QPushButton *ButtonSettings;
    QPushButton *ButtonRestart;

    Ui::MarkupLabel *dxFormattedLabel2;
    QComboBox *cxLookupComboBoxTableName;
    QRadioButton *cxRadioButtonExcludePaymentTerms;
    QRadioButton *cxRadioButtonIncludePaymentTerms;
    QListWidget *cxCheckListBoxPaymentTerms;
    QPushButton *cxButtonPaymentTermsCheckAll;
    QPushButton *cxButtonPaymentTermsCheckNone;
    QAction *ActionPaymentTermsCheckAll;
    QAction *ActionPaymentTermsCheckNone;
    QRadioButton *cxRadioButtonPostAll;
    QRadioButton *cxRadioButtonPostByCustomer;
    QRadioButton *cxRadioButtonPostByOrder;
    QComboBox *cxLookupComboBoxCustomerID1;
    QComboBox *cxLookupComboBoxCustomerID2;
    QComboBox *cxLookupComboBoxContractID;
    QCheckBox *cxCheckBoxGroupByTicket;
    QCheckBox *cxCheckBoxGroupByDate;
    QCheckBox *cxCheckBoxGroupByOrder;
    QCheckBox *cxCheckBoxGroupByItem;
    QCheckBox *cxCheckBoxGroupByPurchaseOrder;
    QCheckBox *cxCheckBoxGroupByPlacedAt;
    QRadioButton *cxRadioButtonPostAllDates;
    QRadioButton *cxRadioButtonPostDateRange;
    QDateEdit *cxDateEditStartDate;
    QDateEdit *cxDateEditEndDate;
    QPushButton *cxButtonFirstDate;
    QPushButton *cxButtonLastDate;
    QDateEdit *cxDateEditInvoiceDate;
    QCheckBox *cxCheckBoxExport;
    QRadioButton *cxRadioButtonQuickBooks;
    QRadioButton *cxRadioButtonQuickBooksOnline;
    QRadioButton *cxRadioButtonSage50SalesOrder;
    QRadioButton *cxRadioButtonSage50SalesInvoice;
    QRadioButton *cxRadioButtonSage300;
    QRadioButton *cxRadioButtonSage300InternalTransfer;
    QRadioButton *cxRadioButtonSageExcel;
    QRadioButton *cxRadioButtonMaestro;
    QRadioButton *cxRadioButtonCustom;
    QLabel *cxLabelQuickBooksTaxCode;
    QComboBox *cxComboBoxQuickBooksTaxCode;
    QCheckBox *cxCheckBoxSummarizeTaxByWeight;
    QCheckBox *cxCheckBoxCreateARImportFile;
    Ui::MarkupLabel *dxFormattedLabelRequiresTransactionPro;
    QLineEdit *cxButtonEditImportFileFolderName;
    // Asks for another folder when the import file's folder cannot take the file.
    Ui::BrowseForFolderAction *ActionChooseImportFileFolder;
    QLabel *cxLabelFileName;
    QLineEdit *cxTextEditFileName;
    QLineEdit *cxTextEditNextInvoiceNumber;
    // How far the posting has come.
    QProgressBar *cxProgressBar1;
    Ui::MarkupLabel *cxFormattedLabelInvoiceCount;
    QLabel *cxLabelViewContents;
    Ui::MarkupLabel *dxFormattedLabelExportFileName;
    QPushButton *cxButtonEmailImportFile;
    QPushButton *cxButtonOpenFolder;
    // Writes the import file of the run's invoices again, after a write that failed.
    QPushButton *cxButtonCreateImportFileAgain;

public slots:
    void dxWizardControlPostTicketsPageChanging(int newIndex);
    void dxWizardControlPostTicketsButtonClick(Ui::WizardControl::Button kind, bool &handled);
    void ButtonRestartClick();
    void cxCheckBoxQuickBooksExportPropertiesChange();
    void cxRadioButtonQuickBooksClick();
    void ActionPaymentTermsCheckAllExecute();
    void ActionPaymentTermsCheckNoneExecute();
    void cxRadioButtonIncludePaymentTermsClick();
    void cxRadioButtonExcludePaymentTermsClick();
    void cxRadioButtonPostAllClick();
    void cxRadioButtonPostByOrderClick();
    void cxLookupComboBoxCustomerID1Enter();
    void cxLookupComboBoxCustomerID2Enter();
    void cxLookupComboBoxCustomerIDPropertiesChange(QComboBox *combo);
    void cxLookupComboBoxContractIDPropertiesChange();
    void cxCheckBoxGroupByTicketPropertiesChange();
    void cxCheckBoxGroupByOrderPropertiesChange();
    void cxDateEditStartDateEnter();
    void cxButtonFirstDateClick();
    void cxButtonLastDateClick();
    void cxButtonOpenFolderClick();
    void cxButtonEmailImportFileClick();
    void cxButtonCreateImportFileAgainClick();
    void ButtonSettingsClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void giveInvoiceNumberItsRow();
    void buildPages();
    void openCustomersAndOrders();
    QWidget *buildTablePage();
    QWidget *buildPaymentTermsPage();
    QWidget *buildTicketsPage();
    QWidget *buildDatesPage();
    QWidget *buildInvoiceDatePage();
    QWidget *buildExportPage();
    QWidget *buildNumberPage();
    void rememberChoices();
    QString paymentTermItemsText() const;
    void setPaymentTermItems(const QString &text);
    void addPaymentTermItem(const QString &text, int code, bool ticked);
    void emptyDates();
    void fillCustomerCombos();
    void fillOrderCombo();
    void applyExportPageEntryRules();
    // Greys the files the site's industry writes none of, each saying why on its tool tip.
    void offerOnlyTheSitesFiles();
    QList<QRadioButton *> exportTargets() const;
    TTicketPostingChoices postingChoices() const;
    int runPosting(const std::function<int(TTicketPosting &)> &run);
    // One try; a run that found its tickets in use leaves as its TTicketPostingError.
    int runPostingOnce(const std::function<int(TTicketPosting &)> &run);
    QString CurrentTicketTable() const;
    void proposeOneDate(QDateEdit *edit, bool latest);
    QList<QWidget *> resultControls() const;

    bool FFillingCombos = false;
    // The last Finish was refused or failed: nothing was posted, and Back stays available.
    bool FRunFailed = false;
};

void RegisterPostTicketsScreen();
