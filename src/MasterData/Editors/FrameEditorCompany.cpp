/*
 * Builds the company form as tabs over the base editor's record, with a logo tab that has its own
 * actions, fit modes and size label. The edits are tied to columns by field name in the
 * constructor, while the province list is bound later in AfterConstruction. The logo picture is
 * the shared state of its tab: its pictureChanged signal switches the edit and clear actions and
 * rewrites the size text. Captions and the visibility of the GST items follow the dataset's
 * fields, and are applied both when a data source arrives and after a layout reset.
 */
#include "MasterData/Editors/FrameEditorCompany.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Editors/Base/EditorMapGroup.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/MenuImages.h"
#include "Helper/Ui/SkinHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/ActionRoutine.h"

using namespace EditorControls;

namespace {

// Positions in the image list given to ActionList1, so they have to follow any reordering of
// MenuImages->MainMenu.
constexpr int logoOpenImage = 33;
constexpr int logoEditImage = 20;
constexpr int logoEraseImage = 57;

} // namespace

// The control pointers have no initial value in the class, so they are set here before anything
// reads them. The tabs appear in the order they are added.
TFrameEditorCompany::TFrameEditorCompany(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorCompany"))
{
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    Address = AddAddress(this, general);
    Ui::LayoutGroup *contact = AddTab(tabs, QStringLiteral("dxLayoutGroupContact"), QStringLiteral("Contact"));
    Ui::LayoutGroup *phone1 = AddRow(contact, QStringLiteral("dxLayoutGroupPhone1"), QStringLiteral("Phone 1"));
    cxDBComboBoxPhone1Description = AddLookupCombo(this, phone1, QStringLiteral("cxDBComboBoxPhone1Description"), QStringLiteral("Phone 1:"),
                                                   QStringLiteral("phone1_description"));
    cxDBTextEditPhone1 = AddTextEdit(this, phone1, QStringLiteral("cxDBTextEditPhone1"), QStringLiteral("Number:"), QStringLiteral("phone1"));
    Ui::LayoutGroup *phone2 = AddRow(contact, QStringLiteral("dxLayoutGroupPhone2"), QStringLiteral("Phone 2"));
    cxDBComboBoxPhone2Description = AddLookupCombo(this, phone2, QStringLiteral("cxDBComboBoxPhone2Description"), QStringLiteral("Phone 2:"),
                                                   QStringLiteral("phone2_description"));
    cxDBTextEditPhone2 = AddTextEdit(this, phone2, QStringLiteral("cxDBTextEditPhone2"), QStringLiteral("Number:"), QStringLiteral("phone2"));
    cxDBTextEditEmail = AddTextEdit(this, contact, QStringLiteral("cxDBTextEditEmail"), QStringLiteral("Email:"), QStringLiteral("email"));
    cxDBTextEditWebsite = AddTextEdit(this, contact, QStringLiteral("cxDBTextEditWebsite"), QStringLiteral("Website:"), QStringLiteral("website"));

    Ui::LayoutGroup *accounting = AddTab(tabs, QStringLiteral("dxLayoutGroupAccounting"), QStringLiteral("Accounting"));
    AddNote(accounting, QStringLiteral("dxLayoutLabeledItemCompanyID"),
            QStringLiteral("Does this Company or location have a unique identifier used by your accounting system?\n\n"
                           "If it does not, leave the value of Company ID as 1."));
    cxDBTextEditCompanyID = AddTextEdit(this, accounting, QStringLiteral("cxDBTextEditCompanyID"), QStringLiteral("Company ID:"),
                                        QStringLiteral("company_id"));
    AddNote(accounting, QStringLiteral("dxLayoutLabeledItemGST"), QStringLiteral("For Canadian businesses that require a GST/HST account, please record it below."));
    cxDBTextEditGSTRegistration = AddTextEdit(this, accounting, QStringLiteral("cxDBTextEditGSTRegistration"), QStringLiteral("GST/HST #"),
                                              QStringLiteral("gst_registration"));

    Ui::LayoutGroup *printing = AddTab(tabs, QStringLiteral("dxLayoutGroupTicketPrinting"), QStringLiteral("Ticket Printing"));
    AddCheckBox(this, printing, QStringLiteral("cxDBCheckBoxPrintTicketHeading"),
                QStringLiteral("Print Name, Address, Contact Information and/or Logo Image in Ticket heading"), QStringLiteral("print_ticket_heading"),
                1, 0);
    AddNote(printing, QStringLiteral("dxLayoutLabeledItemEmailTickets"),
            QStringLiteral("[B]Emailing Tickets[/B]\n\nYou can automatically send a PDF copy of every Ticket printed for this Company via "
                           "Email. To send Email to multiple recipients, separate the addresses using a comma.\n\nFor example:\n"
                           "office@example.com, dispatch@example.org"));
    cxDBTextEditContactEmail = AddTextEdit(this, printing, QStringLiteral("cxDBTextEditContactEmail"), QStringLiteral("Email:"),
                                           QStringLiteral("contact_email"));

    dxLayoutGroupLogoImage = AddTab(tabs, QStringLiteral("dxLayoutGroupLogoImage"), QStringLiteral("Logo Image"));
    // The logo controls need DataSourceFrameEditor from the base class, since the image is tied to
    // its logo_image field.
    createLogoControls(dxLayoutGroupLogoImage);
    // The two edits are handed back through the pointers passed in, which is why their addresses
    // are given.
    AddMapLocationTab(this, tabs, &cxDBTextEditLatitude, &cxDBTextEditLongitude);
    FMapGroup = AddMapGroup(this);
    dxLayoutGroupFrameMap = FMapGroup->dxLayoutGroupFrameMap;
}

// Builds the tab in an order that matters: the actions first, as the buttons take them; then the
// image, as the handlers and the scale list work on it; last the size label, whose item must be
// found before a picture change can reach UpdateLogoSizeCaption.
void TFrameEditorCompany::createLogoControls(Ui::LayoutGroup *tab)
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    // Without the shared images the actions are still made and work, just without icons.
    if (MenuImages)
        ActionList1->setImages(MenuImages->MainMenu);
    LogoOpen = ActionList1->add(QStringLiteral("LogoOpen"), QStringLiteral("Load Image..."), QStringLiteral("Load Image..."), logoOpenImage);
    LogoEdit = ActionList1->add(QStringLiteral("LogoEdit"), QStringLiteral("Edit Image..."), QStringLiteral("Edit Image"), logoEditImage);
    LogoErase = ActionList1->add(QStringLiteral("LogoErase"), QStringLiteral("Clear Image"), QStringLiteral("Clear Image"), logoEraseImage);
    // Tool buttons drop a caption's trailing dots unless the icon text keeps them.
    LogoOpen->setIconText(LogoOpen->text());
    // LogoOpenExecute deals with VdError itself; the other two handlers let errors pass to this
    // connection.
    Ui::ConnectShowingErrors(LogoOpen, this, &TFrameEditorCompany::LogoOpenExecute);
    Ui::ConnectShowingErrors(LogoEdit, this, &TFrameEditorCompany::LogoEditExecute);
    Ui::ConnectShowingErrors(LogoErase, this, &TFrameEditorCompany::LogoEraseExecute);

    cxDBImage1 = new Ui::DBImage(DataSourceFrameEditor, QStringLiteral("logo_image"), this);
    cxDBImage1->setObjectName(QStringLiteral("cxDBImage1"));
    cxDBImage1->setMinimumSize(320, 200);
    // Must agree with the entry chosen in the scale list below, because choosing it there does not
    // run the handler. The zoom bar is hidden for the same reason: it goes with Normal alone.
    cxDBImage1->setFitMode(Ui::ImageFitMode::Fit);
    cxDBImage1->setZoomTrackBarVisible(false);
    // Dropping a picture file from the desktop onto the logo is how most sites add theirs.
    cxDBImage1->setFileDropTarget(true);
    tab->addItem(QStringLiteral("dxLayoutItemLogoImage"), QStringLiteral("Company logo:"), cxDBImage1);
    // A logo is edited or cleared once there is one: before, Edit Image... opened nothing.
    const auto followTheLogo = [this] {
        const bool shown = !cxDBImage1->picture().isNull();
        LogoEdit->setEnabled(shown);
        LogoErase->setEnabled(shown);
    };
    connect(cxDBImage1, &Ui::DBImage::pictureChanged, this, followTheLogo);
    // The signal tells of changes only, so the handler is run once by hand to give the actions
    // their starting state: with no picture yet, both are disabled.
    followTheLogo();

    Ui::LayoutGroup *buttons = AddRow(tab, QStringLiteral("dxLayoutGroupLogoButtons"), QStringLiteral("Logo Buttons"));
    auto button = [this, buttons](const QString &name, QAction *action, bool glyphOnly) {
        auto *tool = new QToolButton(this);
        tool->setObjectName(name);
        // The default action gives the button its text, icon, tooltip and enabled state, so
        // disabling LogoEdit or LogoErase greys its button without further code.
        tool->setDefaultAction(action);
        tool->setToolButtonStyle(glyphOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        buttons->addItem(ItemNameOf(name), QString(), tool)->setCaptionVisible(false);
    };
    button(QStringLiteral("cxButtonLogoOpen"), LogoOpen, false);
    button(QStringLiteral("cxButtonLogoEdit"), LogoEdit, true);
    button(QStringLiteral("cxButtonLogoErase"), LogoErase, true);
    cxComboBox1 = new QComboBox(this);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    // The order is that of the modes array in cxComboBox1PropertiesChange, which is read by index.
    // A new entry goes into both at the same place.
    cxComboBox1->addItems({QStringLiteral("Normal"), QStringLiteral("Stretch"), QStringLiteral("Proportional"), QStringLiteral("Fit"),
                           QStringLiteral("Fill")});
    // Set before the connection below, so it selects index 3 without calling the handler; the
    // image already has this mode.
    cxComboBox1->setCurrentText(QStringLiteral("Fit"));
    buttons->addItem(QStringLiteral("dxLayoutItemScale"), QStringLiteral("Scale:"), cxComboBox1);
    connect(cxComboBox1, &QComboBox::currentIndexChanged, this, &TFrameEditorCompany::cxComboBox1PropertiesChange);

    AddNote(tab, QStringLiteral("dxLayoutLabeledItemLogoDimensions"), QStringLiteral("Size:"));
    // AddNote's item is fetched by name so that its label can be rewritten later. It reads just
    // "Size:" until the first update.
    dxLayoutLabeledItemLogoDimensions = FindItem(this, QStringLiteral("dxLayoutLabeledItemLogoDimensions"));
    // A second handler on the same signal, so a picture that comes with another record updates the
    // text as well as one loaded by the user.
    connect(cxDBImage1, &Ui::DBImage::pictureChanged, this, &TFrameEditorCompany::UpdateLogoSizeCaption);
}

// Works from its arguments alone, so it needs no editor. The colour is expected without its
// leading #, which is added here.
QString TFrameEditorCompany::LogoSizeText(const QSize &size, qint64 storedBytes, const QString &criticalColourHex)
{
    // Whole kilobytes, rounded down: 1023 bytes give 0, and 525311 bytes give 512, which is not
    // above the limit. The warning starts at 525312 bytes, which give 513.
    const qint64 kilobytes = storedBytes / 1024;
    QString text = QStringLiteral("Size: %1 x %2 (%3 KB)").arg(size.width()).arg(size.height()).arg(kilobytes);
    // The limit in the warning text is written out, so a change of MaxLogoKilobytes has to be made
    // there too.
    if (kilobytes > MaxLogoKilobytes)
        text += QStringLiteral("\n\n[B][COLOR=#") + criticalColourHex +
                QStringLiteral("]The image is larger than than recommended maximum size of 512 KB[/COLOR][/B]");
    return text;
}

void TFrameEditorCompany::UpdateLogoSizeCaption()
{
    const QString colour = GetSkinColorHex(QStringLiteral("Common"), QStringLiteral("Critical"), palette().color(QPalette::WindowText));
    // The width and height come from the picture shown, the kilobytes from its stored bytes, so a
    // large picture that is well compressed can stay below the limit. If the item's control is not
    // a markup label, the cast gives null and nothing is written.
    if (auto *label = qobject_cast<Ui::MarkupLabel *>(dxLayoutLabeledItemLogoDimensions->control()))
        label->setMarkup(LogoSizeText(cxDBImage1->picture().size(), cxDBImage1->pictureBytes().size(), colour));
}

void TFrameEditorCompany::LogoOpenExecute()
{
    // A file that cannot be loaded is reported here instead of ending the handler, so the size
    // label below is refreshed after a failure as well. Other exception types leave before that.
    try {
        cxDBImage1->loadFromFileDialog();
    } catch (const VdError &error) {
        Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
    }
    UpdateLogoSizeCaption();
}

void TFrameEditorCompany::LogoEditExecute()
{
    // The size label is not touched here or in LogoEraseExecute; both leave it to the image's
    // pictureChanged signal.
    cxDBImage1->editImage();
}

void TFrameEditorCompany::LogoEraseExecute()
{
    // The cleared logo waits in edit state for Save or Cancel, as any other change does.
    cxDBImage1->clear();
}

void TFrameEditorCompany::cxComboBox1PropertiesChange()
{
    // Indexed by the row of the scale list: row 0 is Normal, row 2 Proportional, row 4 Fill.
    static const Ui::ImageFitMode modes[] = {Ui::ImageFitMode::Normal, Ui::ImageFitMode::Stretch, Ui::ImageFitMode::Proportional,
                                             Ui::ImageFitMode::Fit, Ui::ImageFitMode::Fill};
    const int index = cxComboBox1->currentIndex();
    // A combo box with no selection reports -1, and a row beyond the array has no mode; in both
    // cases the image keeps the mode it has.
    if (index >= 0 && index < int(std::size(modes)))
        cxDBImage1->setFitMode(modes[index]);
    // Read back from the image, not from the index, so the zoom bar matches the mode in force even
    // when the index was passed over. Choosing Normal shows it, any other mode hides it.
    cxDBImage1->setZoomTrackBarVisible(cxDBImage1->fitMode() == Ui::ImageFitMode::Normal);
}

void TFrameEditorCompany::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    BindLookupItem(Address.Province, GetDMSystem()->cxEditRepositorySystemComboBoxProvince);
    FMapGroup->AfterConstruction();
}

void TFrameEditorCompany::DataSourceChanged(Data::DataSource *dataSource)
{
    TFrameEditor::DataSourceChanged(dataSource);
    // The rules need a source to read fields from; with null the form keeps its captions and GST
    // items, while the map group is still told.
    if (dataSource)
        applyFieldRules(dataSource);
    FMapGroup->DataSourceChanged(dataSource);
}

void TFrameEditorCompany::ActionLayoutResetExecute()
{
    TFrameEditor::ActionLayoutResetExecute();
    // A reset can be asked for before a data source is set. The rules come after the base class's
    // reset, so that its default captions and visibility do not replace them.
    if (FDataSource)
        applyFieldRules(FDataSource);
    FMapGroup->ApplyMapWidth();
}

// Can be run repeatedly, since it sets each caption and visibility afresh from the current fields.
void TFrameEditorCompany::applyFieldRules(Data::DataSource *dataSource)
{
    CaptionFromFieldLabel(this, Address.Province, QStringLiteral("province"));
    CaptionFromFieldLabel(this, Address.PostalCode, QStringLiteral("postal_code"));
    // A site that hides the GST number hides the note that asks for it too.
    Data::Dataset *dataset = dataSource->dataSet();
    // No dataset or no such field gives null, which counts as hidden: the GST edit and its note
    // then both disappear, just as when the field is there but not visible.
    const Data::Field *gst = dataset ? dataset->findField(QStringLiteral("gst_registration")) : nullptr;
    const bool gstShown = gst && gst->visible();
    if (Ui::LayoutItem *item = ItemOf(this, cxDBTextEditGSTRegistration))
        item->setVisible(gstShown);
    if (Ui::LayoutItem *note = FindItem(this, QStringLiteral("dxLayoutLabeledItemGST")))
        note->setVisible(gstShown);
}

void TFrameEditorCompany::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    // The width is fitted again on each state change, as the dataset behind the source may have
    // changed; without one the box keeps its width.
    if (Data::Dataset *dataset = DataSourceFrameEditor->dataSet())
        FitControlToFieldWidth(cxDBTextEditCompanyID, dataset->findField(QStringLiteral("company_id")), 0, 2);
}
