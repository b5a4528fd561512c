/*
 * Shows one measurement unit record for editing, tries its two factors on a test value, and
 * switches the whole site between metric (0) and imperial (1). The constructor only displays the
 * stored system; a click on a radio button goes through measurementSystemClick, which changes the
 * unit set, then the setting, then the factors in the ticket tables and the order items counted
 * from them, and last the weigh-out defaults. A refused unit set stops the chain before anything
 * else is stored. The test results come from the current record of DataSourceFrameEditor and are
 * worked out again when the test text changes or the dataset rests in browse state.
 */
#include "MasterData/Editors/FrameEditorMeasurementUnit.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Schema/SchemaRunner.h"
#include "Devices/Scale/Unitconvert.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "MasterData/Modules/DMMeasurementUnit.h"
#include "MasterData/Modules/SiteMeasurementSystem.h"
#include "MasterData/Modules/Support/OrderItemRecount.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Store/AppSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"

using namespace EditorControls;

namespace {

// Looked for in the DMMeasurementUnit folder below the SQL folder; its absence is a normal case
// that ends UpdateTicketTableConversionFactors quietly.
const QString factorsScript = QStringLiteral("ticket_conversion_factors.sql");

// The statements of the rewrite for one table, its macros filled in.
QStringList rewriteStatements(Data::Connection *connection, const QString &script, const QString &table)
{
    // The name the schema runner gave the table's weight trigger.
    const QString trigger =
        TSchemaRunner::ObjectName(connection->rdbmsKind(), table, QStringLiteral("trigger_iu_before_00_calc_ticket_weights"));
    // Macro names match in either case, so TABLE_NAME and table_name both give the table. For
    // another name the lambda returns nullopt, which leaves the handling of that macro to
    // prepareSql.
    auto macros = [&](const QString &name) -> std::optional<QString> {
        if (name.compare(QLatin1String("table_name"), Qt::CaseInsensitive) == 0)
            return table;
        if (name.compare(QLatin1String("trigger_name"), Qt::CaseInsensitive) == 0)
            return trigger;
        return std::nullopt;
    };
    // The script is split before its macros are filled, so the characters of a table name have no
    // say in where a statement ends. The list keeps the script's order, and the caller runs it in
    // that order.
    QStringList statements;
    for (const QString &statement : Data::SplitSqlScript(script))
        statements << connection->prepareSql(statement, macros).text;
    return statements;
}

// Fifteen significant digits are what a double carries reliably in decimal, so binary residue
// stays out of the label: 0.1 + 0.2 shows as 0.3 and not as 0.30000000000000004. The decimal sign
// is the one of the user's locale, the same locale UpdateTestConversion reads the input with.
QString resultText(double value)
{
    return QLocale().toString(value, 'g', 15);
}

} // namespace

// Builds the controls first, then shows the stored measurement system, and connects the signals
// last. The data-bound controls are tied to their columns by the field name given as the last text
// argument, so a renamed column has to be renamed here and in UpdateTestConversion.
TFrameEditorMeasurementUnit::TFrameEditorMeasurementUnit(QWidget *owner)
    : TFrameEditor(owner, QStringLiteral("FrameEditorMeasurementUnit"))
{
    Ui::LayoutGroup *edit = dxLayoutControl1GroupEditControls;
    Ui::LayoutGroup *top = AddRow(edit, QStringLiteral("dxLayoutGroupTop"), QStringLiteral("Measurement System and Test"));
    Ui::LayoutGroup *system = AddColumn(top, QStringLiteral("dxLayoutGroupMeasurementSystem"), QStringLiteral("Measurement System"));
    dxFormattedLabel1 = AddNote(system, QStringLiteral("dxLayoutItemFormattedLabel1"),
                                QStringLiteral("Choose the [URL=help:default_measurement_system]default Measurement System[/URL]:"));
    Ui::LayoutGroup *radios = AddRow(system, QStringLiteral("dxLayoutGroupRadios"), QStringLiteral("Metric or Imperial"));
    dxLayoutRadioButtonMetric = new QRadioButton(QStringLiteral("Metric"), this);
    dxLayoutRadioButtonMetric->setObjectName(QStringLiteral("dxLayoutRadioButtonMetric"));
    dxLayoutRadioButtonImperial = new QRadioButton(QStringLiteral("Imperial (US)"), this);
    dxLayoutRadioButtonImperial->setObjectName(QStringLiteral("dxLayoutRadioButtonImperial"));
    radios->addItem(QStringLiteral("dxLayoutItemRadioMetric"), QString(), dxLayoutRadioButtonMetric)->setCaptionVisible(false);
    radios->addItem(QStringLiteral("dxLayoutItemRadioImperial"), QString(), dxLayoutRadioButtonImperial)->setCaptionVisible(false);
    dxFormattedLabel2 = AddNote(system, QStringLiteral("dxLayoutItemFormattedLabel2"), QString());
    dxFormattedLabelMeasurementSystemString = AddNote(system, QStringLiteral("dxLayoutItemMeasurementSystemString"), QString());

    Ui::LayoutGroup *test = top->addGroup(QStringLiteral("dxLayoutGroupTest"), QStringLiteral("Test"));
    test->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    cxTextEditTestValue = new QLineEdit(QStringLiteral("10000"), this);
    cxTextEditTestValue->setObjectName(QStringLiteral("cxTextEditTestValue"));
    test->addItem(QStringLiteral("dxLayoutItemTestValue"), QStringLiteral("Test value:"), cxTextEditTestValue);
    // Makes a label that is filled by code and not by a field, stores it through the pointer to
    // the member, and hides the caption when it is empty. That way cxLabel3 stands directly behind
    // the test value as its unit.
    auto label = [this, test](QLabel **target, const QString &name, const QString &caption) {
        *target = new QLabel(this);
        (*target)->setObjectName(name);
        Ui::LayoutItem *item = test->addItem(ItemNameOf(name), caption, *target);
        item->setCaptionVisible(!caption.isEmpty());
    };
    label(&cxLabel3, QStringLiteral("cxLabel3"), QString());
    cxDBLabelUnitID = AddFieldLabel(this, test, QStringLiteral("cxDBLabelUnitID"), QStringLiteral("Converting to:"), QStringLiteral("unit_id"));
    label(&cxLabel1, QStringLiteral("cxLabel1"), QStringLiteral("Primary:"));
    cxDBLabelLabel1 = AddFieldLabel(this, test, QStringLiteral("cxDBLabelLabel1"), QString(), QStringLiteral("unit_label_1"));
    label(&cxLabel2, QStringLiteral("cxLabel2"), QStringLiteral("Secondary:"));
    cxDBLabelLabel2 = AddFieldLabel(this, test, QStringLiteral("cxDBLabelLabel2"), QString(), QStringLiteral("unit_label_2"));

    Ui::LayoutGroup *groups = AddRow(edit, QStringLiteral("dxLayoutGroupUnit"), QStringLiteral("Unit Details"));
    Ui::LayoutGroup *general = groups->addGroup(QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("New Group"));
    cxDBTextEditUnitID = AddTextEdit(this, general, QStringLiteral("cxDBTextEditUnitID"), QStringLiteral("Unit ID:"), QStringLiteral("unit_id"));
    cxDBTextEditDescription = AddTextEdit(this, general, QStringLiteral("cxDBTextEditDescription"), QStringLiteral("Description:"),
                                          QStringLiteral("description"));
    cxDBTextEditGradSize = AddTextEdit(this, general, QStringLiteral("cxDBTextEditGradSize"), QStringLiteral("Grad size:"), QStringLiteral("grad_size"));
    cxDBLookupComboBoxUnitType = AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBoxUnitType"), QStringLiteral("Unit type:"),
                                                QStringLiteral("unit_type"), false);
    Ui::LayoutGroup *primary = groups->addGroup(QStringLiteral("dxLayoutGroupPrimary"), QStringLiteral("Primary"));
    cxDBTextEditLabel1 = AddTextEdit(this, primary, QStringLiteral("cxDBTextEditLabel1"), QStringLiteral("Label 1:"), QStringLiteral("unit_label_1"));
    cxDBTextEditFactor1 = AddTextEdit(this, primary, QStringLiteral("cxDBTextEditFactor1"), QStringLiteral("Factor 1:"),
                                      QStringLiteral("conversion_factor_1"));
    cxDBTextEditRoundingPrecision1 = AddTextEdit(this, primary, QStringLiteral("cxDBTextEditRoundingPrecision1"),
                                                 QStringLiteral("Rounding Precision 1:"), QStringLiteral("rounding_precision_1"));
    Ui::LayoutGroup *secondary = groups->addGroup(QStringLiteral("dxLayoutGroupSecondary"), QStringLiteral("Secondary"));
    cxDBTextEditLabel2 = AddTextEdit(this, secondary, QStringLiteral("cxDBTextEditLabel2"), QStringLiteral("Label 2:"), QStringLiteral("unit_label_2"));
    cxDBTextEditFactor2 = AddTextEdit(this, secondary, QStringLiteral("cxDBTextEditFactor2"), QStringLiteral("Factor 2:"),
                                      QStringLiteral("conversion_factor_2"));
    cxDBTextEditRoundingPrecision2 = AddTextEdit(this, secondary, QStringLiteral("cxDBTextEditRoundingPrecision2"),
                                                 QStringLiteral("Rounding Precision 2:"), QStringLiteral("rounding_precision_2"));

    HideLayoutGroupBorders(dxLayoutControl1);
    // A group without a border shows no caption either.
    general->setCaptionVisible(false);
    {
        // Shows the stored system without applying it: the false passed to measurementSystemClick
        // ends that method after the texts are filled. The radio buttons are disabled meanwhile
        // because their click handlers take the enabled state as the sign of a user's click.
        TAppSettings settings;
        dxLayoutRadioButtonMetric->setEnabled(false);
        dxLayoutRadioButtonImperial->setEnabled(false);
        const bool imperial = settings.GetMeasurementSystem() == 1;
        (imperial ? dxLayoutRadioButtonImperial : dxLayoutRadioButtonMetric)->setChecked(true);
        measurementSystemClick(imperial ? 1 : 0, false);
        dxLayoutRadioButtonMetric->setEnabled(true);
        dxLayoutRadioButtonImperial->setEnabled(true);
    }

    // Connected once the starting values are in place, so building the form runs none of these
    // handlers.
    connect(cxTextEditTestValue, &QLineEdit::textChanged, this, &TFrameEditorMeasurementUnit::cxTextEditTestValuePropertiesChange);
    connect(dxLayoutRadioButtonMetric, &QRadioButton::clicked, this, &TFrameEditorMeasurementUnit::dxLayoutRadioButtonMetricClick);
    connect(dxLayoutRadioButtonImperial, &QRadioButton::clicked, this, &TFrameEditorMeasurementUnit::dxLayoutRadioButtonImperialClick);
}

// Multiplies the test value by each factor and rounds the product to that factor's precision:
// 10000 with a factor of 2.5 hands 25000 and the precision to RoundToIncrement. Text that is no
// number raises VdError before either label is touched, so the two results always belong to the
// same test value.
void TFrameEditorMeasurementUnit::UpdateTestConversion()
{
    bool ok = false;
    // Read by the user's locale: under a German one "10,5" is ten and a half. Spaces around the
    // number are trimmed, while an empty text fails like any other text that is no number.
    const double value = QLocale().toDouble(cxTextEditTestValue->text().trimmed(), &ok);
    if (!ok)
        throw VdError(QStringLiteral("'%1' is not a valid floating point value").arg(cxTextEditTestValue->text()));
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    auto result = [&](QLabel *target, const char *factorName, const char *precisionName) {
        // A closed dataset, no dataset and a missing field all end as a null pointer here, so the
        // one test below covers them together with a factor that is null.
        const Data::Field *factor = dataset && dataset->isActive() ? dataset->findField(QLatin1String(factorName)) : nullptr;
        const Data::Field *precision = dataset && dataset->isActive() ? dataset->findField(QLatin1String(precisionName)) : nullptr;
        if (!factor || factor->isNull()) {
            target->clear();
            return;
        }
        // The two fields are treated differently: without a factor there is no result and the
        // label is emptied, while a missing precision field still gives a result, with 0 passed as
        // the increment.
        const double increment = precision ? precision->value().toDouble() : 0.0;
        target->setText(resultText(double(RoundToIncrement(value * factor->value().toDouble(), increment))));
    };
    result(cxLabel1, "conversion_factor_1", "rounding_precision_1");
    result(cxLabel2, "conversion_factor_2", "rounding_precision_2");
}

void TFrameEditorMeasurementUnit::cxTextEditTestValuePropertiesChange()
{
    try {
        UpdateTestConversion();
    } catch (const VdError &) {
        // Part of a number while it is typed; the results keep their previous text.
    }
}

// Follows changes of the whole record, not of a single field. While a factor is being edited the
// dataset is not in browse state, so the panel keeps the stored record's results until the edit is
// posted or cancelled; with the controls disabled, a pass over many rows does not recompute for
// each one.
void TFrameEditorMeasurementUnit::DataSourceFrameEditorDataChange(Data::Field *field)
{
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    if (!field && dataset && dataset->state() == Data::DatasetState::Browse && !dataset->controlsDisabled())
        cxTextEditTestValuePropertiesChange();
}

// The enabled state tells a user's click from a choice made by code, see the constructor. Errors
// are shown here because an exception must not travel through Qt's signal delivery; this is where
// a VdError of the factor rewrite reaches the user.
void TFrameEditorMeasurementUnit::dxLayoutRadioButtonMetricClick()
{
    try {
        measurementSystemClick(0, dxLayoutRadioButtonMetric->isEnabled());
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

void TFrameEditorMeasurementUnit::dxLayoutRadioButtonImperialClick()
{
    try {
        measurementSystemClick(1, dxLayoutRadioButtonImperial->isEnabled());
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

void TFrameEditorMeasurementUnit::showMeasurementSystem(int system)
{
    // Set before the note below, which takes the unit out of this label. Only 1 means lb; every
    // other value counts as metric.
    cxLabel3->setText(system == 1 ? QStringLiteral("lb") : QStringLiteral("kg"));
    dxFormattedLabel2->setMarkup(QStringLiteral("According to the default Measurement System setting, your digital weight indicator must "
                                                "display the scale weight in [B]%1[/B].")
                                     .arg(cxLabel3->text()));
    // The system this computer weighs in, which follows the site's: its locale's would name
    // Metric on an imperial site.
    dxFormattedLabelMeasurementSystemString->setMarkup(
        QStringLiteral("Your computer's [URL=help:regional_settings_measurement_system]Measurement System[/URL] is: [B]%1[/B]")
            .arg(SiteMeasurementSystem::Name(system)));
}

// Without byUser only the texts change. With it the steps build on each other: the units must be
// those of the new system before the ticket tables take factors from them, and the weigh-out
// defaults are reached only when the rewrite has raised nothing.
void TFrameEditorMeasurementUnit::measurementSystemClick(int system, bool byUser)
{
    if (!byUser) {
        showMeasurementSystem(system);
        return;
    }
    // Read before anything changes, as it is the choice to return to when the unit set is refused.
    const int stored = TAppSettings().GetMeasurementSystem();
    // The unit set runs first: when it leaves the system's units missing, SetMeasurementSystem
    // has warned, and nothing of the new system is stored, neither the system nor its default
    // units nor the tickets' factors; the choice goes back to the stored system.
    if (!SetMeasurementSystem(system)) {
        (stored == 1 ? dxLayoutRadioButtonImperial : dxLayoutRadioButtonMetric)->setChecked(true);
        // The setChecked above emits no clicked signal, so putting the choice back does not start
        // a second switch.
        showMeasurementSystem(stored);
        return;
    }
    {
        TAppSettings settings;
        settings.SetMeasurementSystem(system);
        settings.Save();
    }
    showMeasurementSystem(system);
    // The form still holds the rows read before SetMeasurementSystem changed the units; the
    // refresh reads them again and with them the factors of the test panel.
    cxDBNavigatorFrameEditor->click(Ui::DBNavigator::Button::Refresh);
    UpdateTicketTableConversionFactors();
    TWeighOutSettings weighOut;
    weighOut.DefaultInvoiceUnit = system == 1 ? QStringLiteral("IT") : QStringLiteral("MT");
    weighOut.DefaultTicketUnit = system == 1 ? QStringLiteral("lb") : QStringLiteral("kg");
    weighOut.Save();
}

// Static and independent of the form: it needs only the database and lookup modules and does
// nothing when either is absent. The script is read before any transaction starts, so the return
// for a missing script leaves nothing open.
void TFrameEditorMeasurementUnit::UpdateTicketTableConversionFactors()
{
    if (!DMDatabase || !DMLookupTables)
        return;
    Data::Connection *connection = DMDatabase->GetConnection();
    const QString path = QDir(QDir(DMDatabase->GetSQLFolderName()).filePath(QStringLiteral("DMMeasurementUnit"))).filePath(factorsScript);
    QString script;
    try {
        script = ReadScriptText(path);
    } catch (const VdError &) {
        // An engine without the script has no factors to rewrite.
        return;
    }
    // The tables are listed, and the recount prepared, before the transaction starts; inside it
    // only the rewrite and the recount run.
    const QStringList tables = ExistingTicketTables();
    // The order items count their loads by the units' and the tickets' factors: counted again
    // from the new ones in the same transaction, an order's balance never reads the old figures
    // beside the new factors.
    const TOrderItemRecount recount = TOrderItemRecount::OfEveryItem();
    // The rewrite is plain updates, or triggers switched off and on inside the transaction,
    // except on SQL Anywhere, whose SET OPTION commits by itself.
    const bool allOrNothing = connection->rdbmsKind() != Data::Engine::ASA;
    // Needed where nothing can be rolled back: with tables A, B and C and a failure in B, the
    // message names B as failed and A as already rewritten.
    QStringList changed;
    if (allOrNothing)
        connection->startTransaction();
    // The statements are prepared anew for each table because the trigger name depends on it.
    // Preparing happens inside the try, so an error there is reported under the table's name and
    // rolled back like a failed statement.
    for (const QString &table : std::as_const(tables)) {
        try {
            for (const QString &statement : rewriteStatements(connection, script, table))
                connection->execSQL(statement);
        } catch (const VdError &error) {
            // One failure undoes the tables before it as well, which is why this message needs no
            // list of them.
            if (allOrNothing) {
                connection->rollback();
                throw VdError(QStringLiteral("The conversion factors of the ticket table %1 could not be rewritten: %2\n\n"
                                             "No ticket table was changed.")
                                  .arg(table, error.message()));
            }
            throw VdError(QStringLiteral("The conversion factors of the ticket table %1 could not be rewritten: %2\n\n"
                                         "Ticket tables rewritten before it: %3")
                              .arg(table, error.message(), changed.isEmpty() ? QStringLiteral("none") : changed.join(QStringLiteral(", "))));
        }
        // Reached only after the table's last statement, so a table that failed halfway is never
        // listed as rewritten.
        changed << table;
    }
    try {
        recount.Run(*connection);
    } catch (const VdError &error) {
        // The transaction still holds the rewrites of the ticket tables, so this rollback takes
        // them back too and the message can say that none was changed.
        if (allOrNothing)
            connection->rollback();
        throw VdError(QStringLiteral("The order items could not be counted again from the new factors: %1\n\n%2")
                          .arg(error.message(), allOrNothing ? QStringLiteral("No ticket table was changed.")
                                                             : QStringLiteral("The ticket tables' factors were rewritten.")));
    }
    // Both failure paths above throw, so the commit is reached only with all tables rewritten and
    // the items counted again.
    if (allOrNothing)
        connection->commit();
}
