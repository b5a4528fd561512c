/*
 * Builds the tax rate form and keeps two things in step with the record: a worked example beside
 * the rate, and three option boxes packed as bits into the integer field "tag". Editing the rate
 * or choosing another type runs one slot that picks the example and the explanation. The options
 * travel both ways: a click writes its bit to the tag, and a data change sets the boxes from it.
 * The state change handler finds the tag field that both directions use, so until it has run with
 * an active dataset the clicks write nothing.
 */
#include "MasterData/Editors/FrameEditorTaxRate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"

using namespace EditorControls;

namespace {

// Reads the text by the default locale's rules, so the decimal sign is that of the user's locale.
// Empty or half-typed text that is no number counts as 0, which lets the examples be refreshed at
// every keystroke.
double rateOf(const QString &rateText)
{
    bool ok = false;
    const double rate = QLocale().toDouble(rateText.trimmed(), &ok);
    return ok ? rate : 0.0;
}

QString fixed(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}

// These texts are markup and become the %2 of the template in the constructor. The rate here is
// money per tonne, not a share: 24.8 cents is entered as 0.248, which is why this type has an
// example format without a percent sign.
const QString netWeightText = QStringLiteral(
    "In the Province of Ontario for the year 2026, [URL=https://www.ontario.ca/laws/statute/90a08]The Aggregate Resources Act[/URL] "
    "required aggregate producers to pay a fee of 24.8 cents/tonne for Material removed from a licenced source.\n\n"
    "To pass that fee on to Customers, a producer could set up a Tax of Type Net Weight with the Rate of 0.248.\n\n"
    "All applicable Invoice Amount taxes are applied to Net Weight taxes.");
const QString feeText = QStringLiteral(
    "On July 1, 2022, the State of Colorado [URL=https://tax.colorado.gov/retail-delivery-fee]imposed a retail delivery fee[/URL] "
    "on all deliveries by motor vehicle to a location in Colorado with at least one item of tangible personal property subject "
    "to state sales or use tax of $0.27.\n\nAll applicable Invoice Amount taxes are applied to Fee taxes.");
const QString surchargeText = QStringLiteral(
    "Surcharges are applied to Unit prices and Minimum Charges. A Surcharge can apply to a Material (Order Item) or Delivery (Zone).\n\n"
    "For example if there is 10% Fuel Surcharge on Delivery with a Unit price of $10.50 the resulting Unit price would be $11.55.\n\n"
    "All applicable Invoice Amount taxes are applied to Surcharges.");

} // namespace

TFrameEditorTaxRate::TFrameEditorTaxRate(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorTaxRate"))
{
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    Ui::LayoutGroup *idRow = AddRow(general, QStringLiteral("dxLayoutGroupTaxID"), QStringLiteral("Tax ID"));
    cxDBTextEdit1 = AddTextEdit(this, idRow, QStringLiteral("cxDBTextEdit1"), QStringLiteral("Tax ID:"), QStringLiteral("tax_id"));
    AddNote(idRow, QStringLiteral("dxLayoutLabeledItemAutoGen"),
            QStringLiteral("If Tax ID is empty, an ID will be generated automatically"));
    // AddNote gives back the label, while hiding needs the layout item around it, so the item is
    // looked up by the name just given. The two names must stay equal, as the result is used
    // without a check.
    dxLayoutLabeledItemAutoGen = qobject_cast<Ui::LayoutItem *>(dxLayoutControl1->findItem(QStringLiteral("dxLayoutLabeledItemAutoGen")));
    dxLayoutLabeledItemAutoGen->setVisible(false);
    cxDBTextEdit2 = AddTextEdit(this, general, QStringLiteral("cxDBTextEdit2"), QStringLiteral("Description:"), QStringLiteral("description"));
    Ui::LayoutGroup *rateRow = AddRow(general, QStringLiteral("dxLayoutGroupRate"), QStringLiteral("Rate"));
    cxDBTextEdit3 = AddTextEdit(this, rateRow, QStringLiteral("cxDBTextEdit3"), QStringLiteral("Rate:"), QStringLiteral("rate"));
    dxLayoutLabeledItemExampleLabel = AddNote(rateRow, QStringLiteral("dxLayoutLabeledItemExample"), QString());
    dxLayoutLabeledItemExample = qobject_cast<Ui::LayoutItem *>(dxLayoutControl1->findItem(QStringLiteral("dxLayoutLabeledItemExample")));
    cxDBLookupComboBox1 =
        AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBox1"), QStringLiteral("Type:"), QStringLiteral("type"), false);
    Ui::LayoutGroup *options = general->addGroup(QStringLiteral("dxLayoutGroupOptions"), QStringLiteral("Options"));
    options->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // The bits follow the order of this list: Refundable 1, Summary 2, Taxable 4. They are stored
    // in the records, so a new option belongs at the end; put in between, it would change the
    // meaning of the tags already saved.
    int bit = 1;
    for (auto [box, name, caption] : {std::tuple{&cxCheckBoxOptionRefundable, "cxCheckBoxOptionRefundable", "Refundable"},
                                      std::tuple{&cxCheckBoxOptionSummary, "cxCheckBoxOptionSummary", "Summary"},
                                      std::tuple{&cxCheckBoxOptionTaxable, "cxCheckBoxOptionTaxable", "Taxable"}}) {
        *box = new QCheckBox(QLatin1String(caption), this);
        (*box)->setObjectName(QLatin1String(name));
        (*box)->setProperty("OptionBit", bit);
        bit <<= 1;
        options->addItem(ItemNameOf(QLatin1String(name)), QString(), *box)->setCaptionVisible(false);
    }
    Ui::LayoutGroup *explanation = AddColumn(general, QStringLiteral("dxLayoutGroupExplanation"), QStringLiteral("Examples"));
    // Adds one explanation under a bold title, hidden at first, and returns its layout item so
    // that the type chosen can show it.
    auto explain = [this, explanation](const QString &name, const QString &title, const QString &text) {
        AddNote(explanation, name, QStringLiteral("[B]%1[/B]\n\n%2").arg(title, text));
        auto *item = qobject_cast<Ui::LayoutItem *>(dxLayoutControl1->findItem(name));
        item->setVisible(false);
        return item;
    };
    dxLayoutItemNetWeightTax = explain(QStringLiteral("dxLayoutItemNetWeightTax"), QStringLiteral("Example: Net Weight Tax"), netWeightText);
    dxLayoutItemFeeTax = explain(QStringLiteral("dxLayoutItemFeeTax"), QStringLiteral("Example: Fee Tax"), feeText);
    dxLayoutItemSurcharge = explain(QStringLiteral("dxLayoutItemSurcharge"), QStringLiteral("Example: Surcharge"), surchargeText);

    Ui::LayoutGroup *accounting = AddTab(tabs, QStringLiteral("dxLayoutGroupAccounting"), QStringLiteral("Accounting"));
    cxDBTextEdit4 = AddTextEdit(this, accounting, QStringLiteral("cxDBTextEdit4"), QStringLiteral("AR Code:"), QStringLiteral("acctg_ar_code"));
    cxDBTextEdit5 = AddTextEdit(this, accounting, QStringLiteral("cxDBTextEdit5"), QStringLiteral("AP Code:"), QStringLiteral("acctg_ap_code"));

    dxLayoutLabeledItemExampleLabel->setMarkup(QString());
    // Connected only now because the slot touches the example and all three explanations, which
    // must exist by then. Both signals carry an argument that the slot leaves out; it reads the
    // two controls itself.
    connect(cxDBTextEdit3, &QLineEdit::textChanged, this, &TFrameEditorTaxRate::cxDBTextEdit3PropertiesChange);
    connect(cxDBLookupComboBox1, &QComboBox::currentIndexChanged, this, &TFrameEditorTaxRate::cxDBTextEdit3PropertiesChange);
}

void TFrameEditorTaxRate::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    // The signal is clicked, not toggled: it comes from the user's action and not from setChecked,
    // so showing a record's options writes nothing back.
    for (QCheckBox *box : {cxCheckBoxOptionRefundable, cxCheckBoxOptionSummary, cxCheckBoxOptionTaxable})
        connect(box, &QCheckBox::clicked, this, [this, box] { OptionCheckBoxChange(box); });
}

// Writes an amount with two decimals and the locale's currency. In the fallback the sign goes
// before the symbol, hence the absolute value: -5 gives -$5.00.
QString TFrameEditorTaxRate::FormatMoney(double value)
{
    const QLocale locale;
    // A locale without a currency of its own (the C locale) writes dollars, in front.
    if (locale.currencySymbol().isEmpty())
        return (value < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + locale.toString(qAbs(value), 'f', 2);
    return locale.toCurrencyString(value, locale.currencySymbol(), 2);
}

// The rate is a fraction: 0.13 shows as 13.0000%, and 123.45 at that rate gives 16.0485, shown as
// 16.05. The single arg call with all values fills the places in one pass, so a percent sign in a
// value is not taken for a place.
QString TFrameEditorTaxRate::FormatPercentExample(const QString &rateText)
{
    const double rate = rateOf(rateText);
    return QStringLiteral("= %1% [B]Example:[/B] %2 @ %3% = %4")
        .arg(fixed(rate * 100, 4), FormatMoney(123.45), fixed(rate * 100, 4), FormatMoney(rate * 123.45));
}

// The rate is an amount for each unit of weight and is not multiplied by 100: 0.248 on 69.42 gives
// 17.21616, shown as 17.22.
QString TFrameEditorTaxRate::FormatNetWeightExample(const QString &rateText)
{
    const double rate = rateOf(rateText);
    return QStringLiteral("= %1 [B]Example:[/B] %2 @ %3 = %4")
        .arg(fixed(rate, 4), fixed(69.42, 2), fixed(rate, 4), FormatMoney(rate * 69.42));
}

// Shows the surcharge and the raised price: 0.1 on 24.96 gives 2.496, shown as 2.50, and a total
// of 27.456, shown as 27.46. The total is taken from the unrounded surcharge; rounding happens
// only in the text.
QString TFrameEditorTaxRate::FormatSurchargeExample(const QString &rateText)
{
    const double rate = rateOf(rateText);
    return QStringLiteral("= %1% [B]Example:[/B] %2 + %3% (%4) = %5")
        .arg(fixed(rate * 100, 4), FormatMoney(24.96), fixed(rate * 100, 4), FormatMoney(rate * 24.96),
             FormatMoney(24.96 + rate * 24.96));
}

void TFrameEditorTaxRate::cxDBTextEdit3PropertiesChange()
{
    // The choice goes by position in the combo, not by its text, so the order of the lookup's
    // entries must match the cases below: 1 net weight, 2 fee, 3 and 4 surcharges.
    const int position = cxDBLookupComboBox1->currentIndex();
    const QString rateText = cxDBTextEdit3->text();
    dxLayoutItemNetWeightTax->setVisible(position == 1);
    dxLayoutItemFeeTax->setVisible(position == 2);
    dxLayoutItemSurcharge->setVisible(position == 3 || position == 4);
    switch (position) {
    case 3:
    case 4:
        dxLayoutLabeledItemExample->setVisible(true);
        dxLayoutLabeledItemExampleLabel->setMarkup(FormatSurchargeExample(rateText));
        break;
    case 2:
        // A fee has no calculated example. The label keeps its old text while hidden, and the
        // other cases set it anew when they show it.
        dxLayoutLabeledItemExample->setVisible(false);
        break;
    case 1:
        dxLayoutLabeledItemExample->setVisible(true);
        dxLayoutLabeledItemExampleLabel->setMarkup(FormatNetWeightExample(rateText));
        break;
    // Position 0 and also -1, when nothing is chosen, are treated as a percentage.
    default:
        dxLayoutLabeledItemExample->setVisible(true);
        dxLayoutLabeledItemExampleLabel->setMarkup(FormatPercentExample(rateText));
        break;
    }
}

void TFrameEditorTaxRate::OptionCheckBoxChange(QCheckBox *box)
{
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    if (!FTagField || !dataset)
        return;
    // A record that is only being viewed has to enter edit state before a field is written; one
    // already in edit or insert state is left as it is.
    if (dataset->state() == Data::DatasetState::Browse)
        dataset->edit();
    const int bit = box->property("OptionBit").toInt();
    const int old = FTagField->asInteger();
    // Changes this box's bit alone and keeps the rest of the tag, including bits that no box
    // shows. With a tag of 5, ticking Summary gives 7, and unticking Refundable instead gives 4.
    FTagField->setAsInteger(box->isChecked() ? (old | bit) : (old & ~bit));
}

void TFrameEditorTaxRate::showOptionsFromTag()
{
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    // Without a tag field the tag counts as 0 and the boxes are all cleared.
    const int tag = FTagField ? FTagField->asInteger() : 0;
    // Setting the boxes is no change of the record: the boxes write only when the user clicks.
    // Enabling the controls again tells a row change, which must not come back here.
    FShowingOptions = true;
    {
        Data::ControlsDisabled disabled(dataset);
        for (QCheckBox *box : {cxCheckBoxOptionRefundable, cxCheckBoxOptionSummary, cxCheckBoxOptionTaxable})
            box->setChecked((tag & box->property("OptionBit").toInt()) != 0);
    }
    // Lowered only after the inner block has ended, since the controls are enabled again there.
    FShowingOptions = false;
}

void TFrameEditorTaxRate::DataSourceFrameEditorDataChange(Data::Field *field)
{
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    if (!dataset || FShowingOptions)
        return;
    // No field means that the record as a whole changed. The boxes are read again then only in
    // browse state, or when the tag itself changes in a new record; during an edit they stay as
    // the user's clicks left them.
    const bool wholeRecord = !field && dataset->state() == Data::DatasetState::Browse;
    const bool tagInserted = field && field->fieldName() == QLatin1String("tag") && dataset->state() == Data::DatasetState::Insert;
    if (wholeRecord || tagInserted)
        showOptionsFromTag();
}

void TFrameEditorTaxRate::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    if (!dataset)
        return;
    // The hint about an automatic ID appears only for a new record on a database other than
    // SQLite. On SQLite, or without a query and connection, it stays hidden as the constructor
    // left it.
    if (auto *query = qobject_cast<Data::Query *>(dataset); query && query->connection() &&
                                                           query->connection()->rdbmsKind() != Data::Engine::SQLite)
        dxLayoutLabeledItemAutoGen->setVisible(dataset->state() == Data::DatasetState::Insert);
    // Looked up again at each state change and dropped when the dataset is closed, so that a click
    // does not write to a field of a closed dataset.
    FTagField = dataset->isActive() ? dataset->findField(QStringLiteral("tag")) : nullptr;
    FitControlToFieldWidth(cxDBTextEdit1, dataset->findField(QStringLiteral("tax_id")), 0, 2);
    FitControlToFieldWidth(cxDBTextEdit2, dataset->findField(QStringLiteral("description")), 0, 2);
}
