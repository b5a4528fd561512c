/*
 * Shows the current row's picture large, a line of facts beneath it, and a strip of thumbnails
 * with a navigator below. All of them read DataSource1, and SetDataSet supplies both the rows and
 * the name of the picture field. A changed picture renews the size caption, while an assigned one
 * first writes its mime type into the row. When the dataset enters Insert, a menu of ways to get a
 * picture opens once. The fit modes are actions in a popup menu, reached through the image's
 * custom menu entry, and change only how the picture is drawn.
 */
#include "Media/Screens/Viewers/FrameLayoutDBImageViewer.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "Helper/Mime/MimeTypeHelpers.h"
#include "Helper/Mime/PictureHelpers.h"
#include "Media/Screens/Viewers/AttachmentViewers.h"
#include "Cameras/Screens/WebCamCaptureDialog.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/GridLayoutRecordRow.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

const QString mimeTypeField = QStringLiteral("mime_type");
// Used for the width of both card items as well as the thumbnail's height, so the type text is as
// wide as the picture it belongs to.
constexpr int thumbnailSide = 128;

QLabel *factLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Lets the operator select a value, such as a ticket number, and copy it.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TFrameLayoutDBImageViewer::TFrameLayoutDBImageViewer(QWidget *owner) : TFrameLayout(owner, QStringLiteral("FrameLayoutDBImageViewer"))
{
    DataSource1 = new Data::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    // No field is named yet; SetDataSet does that once the dataset is known.
    cxDBImage1 = new Ui::DBImage(DataSource1, QString(), this);
    cxDBImage1->setObjectName(QStringLiteral("cxDBImage1"));
    cxDBImage1->setMinimumSize(240, 180);
    // The large picture takes the room the window gives.
    cxDBImage1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    cxDBImage1->setZoomTrackBarVisible(true);
    // The Custom bit adds the entry captioned below, and its click arrives as customClick, which
    // opens the fit mode menu.
    cxDBImage1->setMenuItems(Ui::AllImageMenuItems | int(Ui::ImageMenuItem::Edit) | int(Ui::ImageMenuItem::Custom));
    cxDBImage1->setCustomMenuCaption(QStringLiteral("Fit Mode"));
    // Must agree with the action that createFitModeActions checks at the start, or the menu would
    // mark a mode that is not in use.
    cxDBImage1->setFitMode(Ui::ImageFitMode::Normal);
    InstallWebCamCapture(cxDBImage1);
    connect(cxDBImage1, &Ui::DBImage::customClick, this, &TFrameLayoutDBImageViewer::cxDBImage1PropertiesCustomClick);
    connect(cxDBImage1, &Ui::DBImage::pictureChanged, this, &TFrameLayoutDBImageViewer::cxDBImage1PropertiesChange);
    connect(cxDBImage1, &Ui::DBImage::pictureAssigned, this, &TFrameLayoutDBImageViewer::cxDBImage1PropertiesAssignPicture);

    cxDBLabelTicketNumber = factLabel("cxDBLabelTicketNumber", this);
    cxDBLabelMimeType = factLabel("cxDBLabelMimeType", this);
    cxDBLabelLastModified = factLabel("cxDBLabelLastModified", this);

    cxGrid1 = new Ui::Grid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    imageCardView = new Ui::GridLayoutView(Ui::GridLayoutView::Kind::Layout);
    imageCardView->setObjectName(QStringLiteral("cxGrid1DBLayoutView1"));
    imageCardView->setImageRow(true);
    imageCardView->noDataText = QStringLiteral("<No images to display>");
    cxGrid1DBLayoutView1Image = imageCardView->createItem();
    cxGrid1DBLayoutView1Image->setObjectName(QStringLiteral("cxGrid1DBLayoutView1Image"));
    cxGrid1DBLayoutView1Image->properties.editClass = Ui::EditPropertiesClass::Image;
    // The thumbnails only show; a picture is changed through the large image, which also keeps the
    // mime type in step.
    cxGrid1DBLayoutView1Image->properties.editing = false;
    cxGrid1DBLayoutView1Image->width = thumbnailSide;
    cxGrid1DBLayoutView1Image->height = thumbnailSide;
    cxGrid1DBLayoutView1MimeType = imageCardView->createItem();
    cxGrid1DBLayoutView1MimeType->setObjectName(QStringLiteral("cxGrid1DBLayoutView1MimeType"));
    cxGrid1DBLayoutView1MimeType->fieldName = mimeTypeField;
    cxGrid1DBLayoutView1MimeType->properties.editing = false;
    cxGrid1DBLayoutView1MimeType->width = thumbnailSide;
    // The items were set up through plain members, so the view is told once they are complete and
    // before it gets its data.
    imageCardView->itemsChanged();
    cxGrid1->addLevel(QStringLiteral("cxGrid1Level1"), imageCardView);
    imageCardView->setDataSource(DataSource1);
    // Room for a thumbnail, its type and a scroll bar.
    const int stripHeight = cxGrid1DBLayoutView1Image->height + 32 + imageCardView->recordRow()->fontMetrics().height();
    // With a font 16 pixels high the strip is 128 + 32 + 16 = 176. The splitter position below
    // starts from the same figure and adds the navigator's height and 8.
    cxGrid1->setMinimumHeight(stripHeight);

    cxDBNavigator1 = MakeViewerNavigator(this, DataSource1);

    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    Ui::LayoutGroup *main = root->addGroup(QStringLiteral("dxLayoutGroupMain"), QStringLiteral("Image"));
    main->setCaptionVisible(false);
    main->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    main->addItem(QStringLiteral("dxLayoutItemImage"), QString(), cxDBImage1)->setCaptionVisible(false);
    Ui::LayoutGroup *facts = main->addGroup(QStringLiteral("dxLayoutGroupFacts"), QStringLiteral("Facts"));
    facts->setCaptionVisible(false);
    facts->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    facts->addItem(QStringLiteral("dxLayoutItemTicketNumber"), QStringLiteral("Ticket #"), cxDBLabelTicketNumber);
    // Has no control: the caption itself carries the size text, which setPictureSizeCaption
    // changes.
    dxLayoutLabeledItemPictureSize = facts->addItem(QStringLiteral("dxLayoutLabeledItemPictureSize"), QString(), nullptr);
    facts->addItem(QStringLiteral("dxLayoutItemMimeType"), QStringLiteral("Mime type:"), cxDBLabelMimeType);
    facts->addItem(QStringLiteral("dxLayoutItemLastModified"), QStringLiteral("Last modified:"), cxDBLabelLastModified);
    // Below the splitter: the strip at its height, then the navigator.
    root->addSplitter(QStringLiteral("dxLayoutSplitterItem1"))->setPosition(stripHeight + cxDBNavigator1->sizeHint().height() + 8);
    root->addItem(QStringLiteral("dxLayoutItemThumbnails"), QString(), cxGrid1)->setCaptionVisible(false);
    root->addItem(QStringLiteral("dxLayoutItemNavigator"), QString(), cxDBNavigator1)->setCaptionVisible(false);

    createFitModeActions();
    // Nothing is shown as a size until a picture arrives.
    setPictureSizeCaption(QString());
    connect(DataSource1, &Data::DataSource::stateChange, this, &TFrameLayoutDBImageViewer::DataSource1StateChange);
    // The signal's arguments are dropped, so a change to a single field refreshes the labels just
    // as a change of row does.
    connect(DataSource1, &Data::DataSource::dataChange, this, [this] { showRowFacts(); });
}

TFrameLayoutDBImageViewer::~TFrameLayoutDBImageViewer()
{
    // Has to be called here: in this body the call still reaches this class's version, which
    // empties the size caption first. From a base destructor it no longer would.
    BeforeDestruction();
}

void TFrameLayoutDBImageViewer::createFitModeActions()
{
    auto *actions = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionImageFitModeNormal = actions->add(QStringLiteral("ActionImageFitModeNormal"), QStringLiteral("Normal"));
    ActionImageFitModeStretch = actions->add(QStringLiteral("ActionImageFitModeStretch"), QStringLiteral("Stretch"));
    ActionImageFitModeProportional = actions->add(QStringLiteral("ActionImageFitModeProportional"), QStringLiteral("Proportional"));
    ActionImageFitModeFit = actions->add(QStringLiteral("ActionImageFitModeFit"), QStringLiteral("Fit"));
    ActionImageFitModeFill = actions->add(QStringLiteral("ActionImageFitModeFill"), QStringLiteral("Fill"));
    FFitModes = new QActionGroup(this);
    // Checking one mode unchecks the one before, so the menu marks exactly one and no handler has
    // to clear the others.
    FFitModes->setExclusive(true);
    for (QAction *action : {ActionImageFitModeNormal, ActionImageFitModeStretch, ActionImageFitModeProportional, ActionImageFitModeFit,
                            ActionImageFitModeFill}) {
        action->setCheckable(true);
        FFitModes->addAction(action);
    }
    // setChecked does not emit triggered, so no handler runs; the image was already given Normal
    // in the constructor.
    ActionImageFitModeNormal->setChecked(true);
    connect(ActionImageFitModeNormal, &QAction::triggered, this, &TFrameLayoutDBImageViewer::ActionImageFitModeNormalExecute);
    connect(ActionImageFitModeStretch, &QAction::triggered, this, &TFrameLayoutDBImageViewer::ActionImageFitModeStretchExecute);
    connect(ActionImageFitModeProportional, &QAction::triggered, this, &TFrameLayoutDBImageViewer::ActionImageFitModeProportionalExecute);
    connect(ActionImageFitModeFit, &QAction::triggered, this, &TFrameLayoutDBImageViewer::ActionImageFitModeFitExecute);
    connect(ActionImageFitModeFill, &QAction::triggered, this, &TFrameLayoutDBImageViewer::ActionImageFitModeFillExecute);
    PopupMenuImageFitMode = new QMenu(this);
    PopupMenuImageFitMode->setObjectName(QStringLiteral("PopupMenuImageFitMode"));
    // The menu is in alphabetical order, unlike the list above. That is harmless because each
    // action has its own handler and nothing goes by position.
    PopupMenuImageFitMode->addActions({ActionImageFitModeFill, ActionImageFitModeFit, ActionImageFitModeNormal, ActionImageFitModeProportional,
                                       ActionImageFitModeStretch});
}

void TFrameLayoutDBImageViewer::SetDataSet(Data::Dataset *dataset, const QString &imageFieldName)
{
    // A null dataset is ignored, so the viewer keeps the rows and the field it had.
    if (!dataset)
        return;
    DataSource1->setDataSet(dataset);
    // The large image and the thumbnails must name the same field, or the strip would show other
    // pictures than the one above it.
    cxDBImage1->setFieldName(imageFieldName);
    cxGrid1DBLayoutView1Image->fieldName = imageFieldName;
    // fieldName is a plain member, so the view must be told that it changed.
    imageCardView->itemsChanged();
    // Called directly so that the labels are right even if setting the dataset sent no dataChange.
    showRowFacts();
}

void TFrameLayoutDBImageViewer::BeforeDestruction()
{
    // A picture's size belongs to the picture: it must not come back with the stored layout.
    setPictureSizeCaption(QString());
    TFrameLayout::BeforeDestruction();
}

void TFrameLayoutDBImageViewer::setPictureSizeCaption(const QString &caption)
{
    dxLayoutLabeledItemPictureSize->setCaption(caption);
}

void TFrameLayoutDBImageViewer::showRowFacts()
{
    Data::Dataset *dataset = DataSource1->dataSet();
    // An empty dataset has no row while browsing, but during the first append it does. With
    // isEmpty true and the state Insert the bracket is false, so hasRow is true and the new row's
    // values show.
    const bool hasRow = dataset && dataset->isActive() && !(dataset->isEmpty() && dataset->state() == Data::DatasetState::Browse);
    const auto text = [&](const char *name) {
        // A dataset that lacks one of these fields leaves that label blank, and without a row all
        // three are blanked, so no facts of an earlier row stay behind.
        const Data::Field *field = hasRow ? dataset->findField(QLatin1String(name)) : nullptr;
        return field ? field->displayText() : QString();
    };
    cxDBLabelTicketNumber->setText(text("ticket_number"));
    cxDBLabelMimeType->setText(text("mime_type"));
    cxDBLabelLastModified->setText(text("last_modified"));
}

// ---- fit modes ----

void TFrameLayoutDBImageViewer::cxDBImage1PropertiesCustomClick()
{
    // The signal brings no position, so the menu opens at the mouse. The result of exec is not
    // needed, as the chosen action runs its own handler.
    PopupMenuImageFitMode->exec(QCursor::pos());
}

void TFrameLayoutDBImageViewer::ActionImageFitModeNormalExecute()
{
    // By the time triggered arrives the action group has moved the check mark, so this handler and
    // the four after it only have to set the image's mode.
    cxDBImage1->setFitMode(Ui::ImageFitMode::Normal);
}

void TFrameLayoutDBImageViewer::ActionImageFitModeStretchExecute()
{
    cxDBImage1->setFitMode(Ui::ImageFitMode::Stretch);
}

void TFrameLayoutDBImageViewer::ActionImageFitModeProportionalExecute()
{
    cxDBImage1->setFitMode(Ui::ImageFitMode::Proportional);
}

void TFrameLayoutDBImageViewer::ActionImageFitModeFitExecute()
{
    cxDBImage1->setFitMode(Ui::ImageFitMode::Fit);
}

void TFrameLayoutDBImageViewer::ActionImageFitModeFillExecute()
{
    cxDBImage1->setFitMode(Ui::ImageFitMode::Fill);
}

// ---- a new picture ----

void TFrameLayoutDBImageViewer::cxDBImage1PropertiesChange()
{
    const QImage &picture = cxDBImage1->picture();
    // Without a picture the caption is emptied, so the size of the previous one does not linger.
    // Otherwise it is made from the width and height in pixels and the number of bytes held.
    setPictureSizeCaption(picture.isNull() ? QString()
                                           : PictureSizeText(picture.width(), picture.height(), cxDBImage1->pictureBytes().size()));
}

void TFrameLayoutDBImageViewer::cxDBImage1PropertiesAssignPicture()
{
    Data::Dataset *dataset = DataSource1->dataSet();
    // This writes to the row, so it belongs to an assigned picture and not to
    // cxDBImage1PropertiesChange, which only updates the caption. A dataset without the field just
    // skips it.
    if (Data::Field *mimeType = dataset ? dataset->findField(mimeTypeField) : nullptr)
        mimeType->setAsString(GetSmartImageMimeType(cxDBImage1));
    // Called here so that the caption fits the new picture whether or not pictureChanged is sent
    // as well.
    cxDBImage1PropertiesChange();
}

// The navigator's Append: the menu of the ways to a new picture, once the new row is made.
void TFrameLayoutDBImageViewer::DataSource1StateChange()
{
    Data::Dataset *dataset = DataSource1->dataSet();
    const bool inserting = dataset && dataset->state() == Data::DatasetState::Insert;
    // True only on the step into Insert: a second stateChange during the same insert finds
    // FInserting already set and opens no second menu.
    const bool started = inserting && !FInserting;
    FInserting = inserting;
    if (!started)
        return;
    // Waits for the event loop, because a menu opened inside the signal would hold up the
    // dataset's insert until it closed.
    QTimer::singleShot(0, this, [this] {
        Data::Dataset *rows = DataSource1->dataSet();
        // The dataset is fetched and tested again, since the insert may have been cancelled, or
        // another dataset set, before the timer fired.
        if (rows && rows->state() == Data::DatasetState::Insert)
            ShowImagePopupMenu(cxDBImage1);
    });
}
