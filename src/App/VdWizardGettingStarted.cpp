/*
 * Shows a short wizard inside a fixed-size dialog and turns its answers into a measurement system,
 * default units and printer names. The constructor loads the settings, builds the pages, then
 * presets the radio buttons and the printer list on the widgets those pages made. From then on
 * FAppSettings carries the chosen system: the presets read it, and the database lock and the
 * clicks write it. ApplyChoices takes it from there, applies it, fills the printer names, then
 * saves and frees the settings. The destructor calls ApplyChoices when nobody did before, so
 * closing the dialog in any way leads to the same steps.
 */
#include "App/VdWizardGettingStarted.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizard>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/EngineFacts.h"
#include "Database/Schema/SchemaCatalog.h"
#include "Helper/System/OnlineHelp.h"
#include "MasterData/Modules/DMMeasurementUnit.h"
#include "MasterData/Modules/SiteMeasurementSystem.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Reports/Printers/DMPrinter.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Store/DMAppSettings.h"

namespace {

const QString moduleFolder = QStringLiteral("VdWizardGettingStarted");
// The page has no parent yet; the wizard takes ownership when createPages adds it. The layout must
// stay a QVBoxLayout, because createPages casts it back to one to add the stretch.
QWizardPage *page(const QString &title, const QString &description)
{
    auto *result = new QWizardPage;
    result->setTitle(title);
    result->setSubTitle(description);
    result->setLayout(new QVBoxLayout);
    return result;
}

// Adds a wrapped paragraph below whatever the page has so far, so the order of the calls is the
// order on the screen. The label is returned for callers that name, hide or refill it later.
Ui::MarkupLabel *text(QWizardPage *owner, const QString &markup)
{
    auto *label = new Ui::MarkupLabel(markup, owner);
    label->setWordWrap(true);
    owner->layout()->addWidget(label);
    return label;
}

// The topic follows the help address directly, with no separator added here. All three values go
// in through one arg call, so a percent sign inside one of them is not taken for a placeholder.
QString helpLink(const QString &topic, const QString &caption)
{
    return QStringLiteral("[URL=%1%2]%3[/URL]").arg(OnlineHelpAddress(), topic, caption);
}

} // namespace

TVdWizardGettingStarted::TVdWizardGettingStarted(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("VdWizardGettingStarted"));
    setWindowTitle(QStringLiteral("Getting Started"));
    setFixedSize(630, 468);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Made before the radio buttons are preset, since the presets read it and the click handlers
    // write to it.
    FAppSettings = std::make_unique<TAppSettings>();

    dxWizardControl1 = new QWizard(this);
    // A dialog is a window of its own unless told to be a part of its parent.
    dxWizardControl1->setWindowFlags(Qt::Widget);
    dxWizardControl1->setObjectName(QStringLiteral("dxWizardControl1"));
    dxWizardControl1->setWizardStyle(QWizard::ModernStyle);
    dxWizardControl1->setOptions(QWizard::NoCancelButton | QWizard::NoBackButtonOnStartPage);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dxWizardControl1);
    // The radio buttons, the labels and the printer box have no value until this has run, so
    // everything that touches them comes after it.
    createPages();
    // A dialog stays hidden inside its parent until shown itself; shown, it starts on its first page.
    dxWizardControl1->show();
    connect(dxWizardControl1, &QWizard::accepted, this, &TVdWizardGettingStarted::dxWizardControl1Finished);
    // Escape closes the wizard inside the dialog; the dialog goes with it, as its close button does.
    connect(dxWizardControl1, &QWizard::rejected, this, &QDialog::reject);

    // The stored system: the locale's at the first start, the chosen one when the wizard is
    // opened again from its tile, so that finishing without a click changes nothing.
    const bool imperial = FAppSettings->GetMeasurementSystem() == 1;
    RadioButton1->setChecked(!imperial);
    RadioButton2->setChecked(imperial);
    // Comes after the presets above, so that the system of an existing database wins over the one
    // in this computer's settings.
    lockToTheDatabaseSystem();

    fillPrinterList();
}

// The site chooses its system when its database is new. A database another computer (or an
// earlier start) made weighs in its own system, which every stored weight is in: this computer
// took it at its connect, and the page shows it without the choice, which would rewrite the
// site's unit table under the weights stored in it.
void TVdWizardGettingStarted::lockToTheDatabaseSystem()
{
    // With no database module, or with NewDatabaseMade set, both buttons stay enabled and the user
    // chooses.
    if (!DMDatabase || DMDatabase->NewDatabaseMade)
        return;
    const std::optional<int> system = SiteMeasurementSystem::OfDatabase();
    // A database that gives no system leaves the choice open as well.
    if (!system)
        return;
    // The two buttons exclude each other, so the pair of calls works from either state. With
    // metric checked and a system of 1, the first call is ignored, because the checked button of
    // such a group cannot be unchecked directly, and the second call moves the mark to imperial.
    RadioButton1->setChecked(*system == 0);
    RadioButton2->setChecked(*system == 1);
    RadioButton1->setEnabled(false);
    RadioButton2->setEnabled(false);
    // FUnitsChosen stays false here, so ApplyChoices applies the database's system but writes no
    // default ticket or invoice unit.
    FAppSettings->SetMeasurementSystem(*system);
    LabelDatabaseSystem->setMarkup(QStringLiteral("This database weighs in [B]%1[/B]; its Measurement Units tile changes that for "
                                                "the whole site.")
                                     .arg(SiteMeasurementSystem::Name(*system)));
    LabelDatabaseSystem->show();
}

// The printers as the printer module lists them, the system's default one chosen.
void TVdWizardGettingStarted::fillPrinterList()
{
    // Emptied before the module is tested, so without DMPrinter the box is left empty and the
    // no-printer label stays hidden.
    cxLookupComboBoxPrinterName->clear();
    if (!DMPrinter)
        return;
    Data::MemTable *printers = DMPrinter->FDMemTablePrinter;
    const Data::Field *description = printers->findField(QStringLiteral("Description"));
    // Rows are read by number, without moving the table's current row. A table without a
    // Description field ends the loop at once, and the page then looks as it does with no printer.
    for (int row = 0; description && row < printers->recordCount(); ++row)
        cxLookupComboBoxPrinterName->addItem(printers->valueAt(row, description).toString());
    // The box is not editable, so this can only select an entry with exactly this text. If the
    // default printer is not in the list, the first one added stays selected.
    cxLookupComboBoxPrinterName->setCurrentText(DMPrinter->GetDefaultPrinterName());
    const bool none = cxLookupComboBoxPrinterName->count() == 0;
    cxLookupComboBoxPrinterName->setEnabled(!none);
    LabelNoPrinter->setVisible(none);
}

void TVdWizardGettingStarted::createPages()
{
    dxWizardControlPage1 = page(QStringLiteral("Welcome"), QStringLiteral("Let's get started!"));
    text(dxWizardControlPage1, QStringLiteral("Thank you for choosing Vendrel! "));
    text(dxWizardControlPage1, QStringLiteral("Let's get started by setting up some basic information about your Company and how "
                                              "you operate your scale."));

    dxWizardControlPage3 = page(QStringLiteral("Measurement system"), QStringLiteral("Choose a measurement system"));
    text(dxWizardControlPage3, QStringLiteral("What is the standard measurement system used by your Company?"));
    RadioButton1 = new QRadioButton(QStringLiteral("Metric (kg, tonnes)"), dxWizardControlPage3);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Imperial (lb, tons)"), dxWizardControlPage3);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    dxWizardControlPage3->layout()->addWidget(RadioButton1);
    dxWizardControlPage3->layout()->addWidget(RadioButton2);
    // Empty and hidden until lockToTheDatabaseSystem has a system to name.
    LabelDatabaseSystem = text(dxWizardControlPage3, QString());
    LabelDatabaseSystem->setObjectName(QStringLiteral("LabelDatabaseSystem"));
    LabelDatabaseSystem->hide();
    // The clicked signal comes from the user and not from setChecked, so the constructor's presets
    // do not count as a choice and leave FUnitsChosen false.
    connect(RadioButton1, &QRadioButton::clicked, this, &TVdWizardGettingStarted::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TVdWizardGettingStarted::RadioButton2Click);

    dxWizardControlPage5 = page(QStringLiteral("Ticket printer"), QStringLiteral("Choose a default ticket printer"));
    text(dxWizardControlPage5, QStringLiteral("Choose the printer that you will use for Ticket printing."));
    dxWizardControlPage5->layout()->addWidget(new QLabel(QStringLiteral("Printer name:"), dxWizardControlPage5));
    cxLookupComboBoxPrinterName = new QComboBox(dxWizardControlPage5);
    cxLookupComboBoxPrinterName->setObjectName(QStringLiteral("cxLookupComboBoxPrinterName"));
    // The current text is what goes into the printer rows, so keeping the box closed to typing
    // limits it to a listed name or, with an empty list, to empty text.
    cxLookupComboBoxPrinterName->setEditable(false);
    dxWizardControlPage5->layout()->addWidget(cxLookupComboBoxPrinterName);
    LabelNoPrinter = text(dxWizardControlPage5,
                          QStringLiteral("[B]No printer is set up on this computer.[/B] Tickets are saved and written as PDF files all the "
                                         "same. To print them on paper, add a printer in the system's printer settings; tickets then "
                                         "print on its default printer."));
    LabelNoPrinter->setObjectName(QStringLiteral("LabelNoPrinter"));
    LabelNoPrinter->hide();
    text(dxWizardControlPage5, QStringLiteral("If you aren't sure or haven't installed your Ticket Printer, simply click Next to "
                                              "accept the current default printer."));
    text(dxWizardControlPage5, QStringLiteral("You can change this setting later using the ") +
                                   helpLink(QStringLiteral("data_sources_tables_editors_ticket_printer.htm"),
                                            QStringLiteral("Ticket Printer editor")) + QStringLiteral("."));

    const QString thingsToDo = QStringLiteral("Things to do");
    const QString toGetStarted = QStringLiteral("Things to do to get started using Vendrel");
    dxWizardControlPage2 = page(thingsToDo, toGetStarted);
    text(dxWizardControlPage2, QStringLiteral("When Vendrel starts, complete the information about your company using the Company "
                                              "Editor. Click the My Companies tile to open the Company Editor."));
    dxWizardControlPage4 = page(thingsToDo, toGetStarted);
    text(dxWizardControlPage4, QStringLiteral("If you plan to process Cash Sales at the scale, set up your Province or State tax "
                                              "rates. When Vendrel starts, click the Taxes tile to open the Tax Rate editor."));
    dxWizardControlPage6 = page(thingsToDo, QStringLiteral("Use skins to personalize the look and feel"));
    text(dxWizardControlPage6, QStringLiteral("Add a little variety to your desktop by customizing Vendrel with one of its "
                                              "user-interface Skins. To ") +
                                   helpLink(QStringLiteral("skin_support.htm"), QStringLiteral("select a Skin")) +
                                   QStringLiteral(", click the Appearance item on the ") +
                                   helpLink(QStringLiteral("system_menu.htm"), QStringLiteral("system menu")) + QStringLiteral("."));
    // The wizard shows pages in the order they are added: 1, 3, 5, 2, 4, 6, not the order of the
    // numbers in their names. The stretch goes in last, below all the widgets, and keeps them at
    // the top of the page.
    for (QWizardPage *each : {dxWizardControlPage1, dxWizardControlPage3, dxWizardControlPage5, dxWizardControlPage2,
                              dxWizardControlPage4, dxWizardControlPage6}) {
        static_cast<QVBoxLayout *>(each->layout())->addStretch(1);
        dxWizardControl1->addPage(each);
    }
}

// The child widgets and the members are still alive in this body, so ApplyChoices can read the
// printer box and the settings from here.
TVdWizardGettingStarted::~TVdWizardGettingStarted()
{
    if (FApplied)
        return;
    try {
        ApplyChoices();
    } catch (const std::exception &error) {
        // A destructor cannot pass the error on; whoever needs it calls ApplyChoices first.
        qWarning("Getting Started: %s", error.what());
    }
}

void TVdWizardGettingStarted::ApplyChoices()
{
    if (FApplied)
        return;
    // Set before the work starts, so a step that throws is not tried again by the destructor. By
    // then FAppSettings is null, and a second run would use it.
    FApplied = true;
    // Whatever step fails, the settings are still saved and freed; the error then goes on.
    struct SaveSettings {
        // The guard is declared ahead of the steps, so its destructor runs whether they return or
        // throw. It must let no exception out: one that leaves a destructor ends the program.
        TVdWizardGettingStarted *wizard;
        ~SaveSettings()
        {
            // Without a click both unit strings are still empty, and writing them would replace
            // the stored units with nothing.
            if (wizard->FUnitsChosen) {
                try {
                    TDMAppSettings store;
                    store.WriteString(QStringLiteral("WeighOut"), QStringLiteral("DefaultTicketUnit"), wizard->FDefaultTicketUnit);
                    store.WriteString(QStringLiteral("WeighOut"), QStringLiteral("DefaultInvoiceUnit"), wizard->FDefaultInvoiceUnit);
                } catch (const std::exception &) {
                    // Saving a settings record is never reported.
                }
            }
            // A try of its own, so that a failure to write the units above does not keep the
            // settings from being saved.
            try {
                wizard->FAppSettings->Save();
            } catch (const std::exception &) {
                // Saving a settings record is never reported.
            }
            // From here on the click handlers have no settings to write to, so ApplyChoices
            // belongs after the user is done with the pages.
            wizard->FAppSettings.reset();
        }
    } saveSettings{this};
    // The value comes from the settings and not from the buttons, because the stored system, the
    // database's and a clicked one all end up there. If this throws, the printer names are not
    // filled.
    SetMeasurementSystem(FAppSettings->GetMeasurementSystem());
    fillEmptyPrinterNames();
}

void TVdWizardGettingStarted::fillEmptyPrinterNames()
{
    // Without the ticket printer table (a database whose printer rows are not made yet) there is
    // nothing to fill.
    if (!DMDatabase || !ConnectionHasTable(DMDatabase->GetConnection(), QStringLiteral("vndrel30_ticket_number_printer")))
        return;
    Data::Query query;
    // Named before the load, because LoadQuerySQL is handed only the folder and the query itself
    // to find the statement by.
    query.setObjectName(QStringLiteral("UpdateEmptyPrinterNames"));
    query.setConnection(DMDatabase->GetConnection());
    LoadQuerySQL(moduleFolder, &query);
    // The condition is joined on as text, so the loaded statement has to end inside its WHERE
    // clause, with no semicolon after it.
    if (DMDatabase->IsNetworkServer())
        query.setSql(query.sql().trimmed() + QStringLiteral(" AND machine_id = :machine_id"));
    // Set once the SQL has its final text. With no printer in the list the value is empty text.
    query.paramByName(QStringLiteral("printer_name")).setValue(cxLookupComboBoxPrinterName->currentText());
    // The parameter exists only when the condition was added above, so the same test guards it.
    if (DMDatabase->IsNetworkServer())
        query.paramByName(QStringLiteral("machine_id")).setValue(TDMDatabase::GetMachineID());
    query.execute();
}

// Finish only closes the dialog. The choices are applied by whoever calls ApplyChoices, or at the
// latest by the destructor.
void TVdWizardGettingStarted::dxWizardControl1Finished()
{
    accept();
}

// The system is set first, so that the two units read back afterwards are the ones the settings
// give under metric. They are kept in the dialog until ApplyChoices stores them.
void TVdWizardGettingStarted::RadioButton1Click()
{
    FAppSettings->SetMeasurementSystem(0);
    FDefaultTicketUnit = FAppSettings->GetDefaultWeightUnit();
    FDefaultInvoiceUnit = FAppSettings->GetDefaultChargeUnit();
    FUnitsChosen = true;
}

// The same steps for imperial. The last click wins: imperial after metric replaces the system and
// both units, while FUnitsChosen simply stays true.
void TVdWizardGettingStarted::RadioButton2Click()
{
    FAppSettings->SetMeasurementSystem(1);
    FDefaultTicketUnit = FAppSettings->GetDefaultWeightUnit();
    FDefaultInvoiceUnit = FAppSettings->GetDefaultChargeUnit();
    FUnitsChosen = true;
}
