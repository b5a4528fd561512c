// The order editor's screen layout: the arrangement of its lists and inspector on the layout
// control, the layout file with the two format files, customisation, Reset and the sizes the
// splitters give the areas.

#include "MasterData/Editors/FrameEditorOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>

#include "Helper/Ui/MenuImages.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// The two items of the layout file whose captions are the format files; they have no place on
// the screen.
const QString orderFileItem = QStringLiteral("dxLayoutLabeledItemOrderFileName");
const QString quoteFileItem = QStringLiteral("dxLayoutLabeledItemQuoteFileName");

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setLineWidth(3);
    line->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    return line;
}

// A list's title line: its caption label and, right of it, the mark image of the active list.
QWidget *titleLine(QWidget *parent, Ui::MarkupLabel *&title, QLabel *&image)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    title = new Ui::MarkupLabel(line);
    image = new QLabel(line);
    // The editors' mark image, drawn at the title's height.
    const int side = image->fontMetrics().height();
    if (MenuImages)
        image->setPixmap(MenuImages->cxImageListFrameEditorNavBar->icon(94).pixmap(side, side));
    row->addWidget(title);
    row->addWidget(image);
    row->addStretch();
    return line;
}

// A group that only arranges its items: no border and no caption on the screen; the caption
// names it in the customisation form.
Ui::LayoutGroup *plainGroup(Ui::LayoutGroup *parent, const char *name, const QString &caption,
                            Ui::LayoutGroup::Direction direction = Ui::LayoutGroup::Direction::Vertical)
{
    Ui::LayoutGroup *group = parent->addGroup(QLatin1String(name), caption);
    group->setCaptionVisible(false);
    group->setShowBorder(false);
    group->setDirection(direction);
    group->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    return group;
}

Ui::LayoutItem *plainItem(Ui::LayoutGroup *group, const char *name, const QString &caption, QWidget *control)
{
    Ui::LayoutItem *item = group->addItem(QLatin1String(name), caption, control);
    item->setCaptionVisible(false);
    return item;
}

// Where a list area's parts are kept.
struct ListArea {
    Ui::LayoutItem *&separator;
    Ui::LayoutGroup *&group;
    Ui::LayoutItem *&title;
};

// One list area: the separator that marks it, beside the title line over the list. The names
// are those of the area, the separator, the group, the title and the list.
void addListArea(Ui::LayoutGroup *parent, const QString &what, const std::array<const char *, 5> &names, QWidget *title, QWidget *list,
                 const QString &listCaption, const ListArea &made)
{
    Ui::LayoutGroup *area = plainGroup(parent, names[0], what + QStringLiteral(" Area"), Ui::LayoutGroup::Direction::Horizontal);
    made.separator = plainItem(area, names[1], what + QStringLiteral(" Mark"), separator(parent->layoutControl()));
    made.group = plainGroup(area, names[2], what + QStringLiteral(" List"));
    made.title = plainItem(made.group, names[3], what + QStringLiteral(" Title"), title);
    plainItem(made.group, names[4], listCaption, list);
}

} // namespace

// The designed layout: the three list areas one under the other on the left, each a separator
// beside its title and grid, with splitters between them; a splitter; the inspector on the right
// with the map of the Location 1 rows under it, hidden and collapsed until that tab is chosen.
void TFrameEditorOrder::arrangeLayout(QWidget *detailsArea, QWidget *inspectorButtons)
{
    using Direction = Ui::LayoutGroup::Direction;
    Ui::LayoutControl *layout = dxLayoutControl1;
    layout->beginUpdate();
    Ui::LayoutGroup *root = layout->root();
    root->setDirection(Direction::Horizontal);

    dxLayoutGroupGrids = plainGroup(root, "dxLayoutGroupGrids", QStringLiteral("Lists"));
    addListArea(dxLayoutGroupGrids, QStringLiteral("Customer"),
                {"dxLayoutGroupCustomerArea", "dxLayoutSeparatorItem1", "dxLayoutGroupCustomerGrid", "dxLayoutItemCustomers",
                 "dxLayoutItemGridCustomer"},
                titleLine(this, dxFormattedLabelCustomers, dxLayoutItemCustomersImage), cxGridCustomer, QStringLiteral("List of Customers"),
                {dxLayoutSeparatorItem1, dxLayoutGroupCustomerGrid, dxLayoutItemCustomers});
    dxLayoutSplitterItemCustomers = dxLayoutGroupGrids->addSplitter(QStringLiteral("dxLayoutSplitterItemCustomers"));
    dxLayoutGroupOrders = plainGroup(dxLayoutGroupGrids, "dxLayoutGroupOrders", QStringLiteral("Orders and Details"));
    dxLayoutGroupOrders->setOffsetTop(4);
    addListArea(dxLayoutGroupOrders, QStringLiteral("Order"),
                {"dxLayoutGroupOrderArea", "dxLayoutSeparatorItem2", "dxLayoutGroupOrderGrid", "dxLayoutItemOrders", "dxLayoutItemGridOrder"},
                titleLine(this, dxFormattedLabelOrders, dxLayoutItemOrdersImage), cxGridOrder, QStringLiteral("List of Orders"),
                {dxLayoutSeparatorItem2, dxLayoutGroupOrderGrid, dxLayoutItemOrders});
    dxLayoutSplitterOrderDetail = dxLayoutGroupOrders->addSplitter(QStringLiteral("dxLayoutSplitterOrderDetail"));
    addListArea(dxLayoutGroupOrders, QStringLiteral("Details"),
                {"dxLayoutGroupOrderDetailsArea", "dxLayoutSeparatorItem3", "dxLayoutGroupOrderDetailsGrid", "dxLayoutItemOrderDetails",
                 "dxLayoutItemGridOrderDetail"},
                titleLine(this, dxFormattedLabelOrderDetails, dxLayoutItemOrderDetailsImage), detailsArea,
                QStringLiteral("Details for the Order"), {dxLayoutSeparatorItem3, dxLayoutGroupOrderDetailsGrid, dxLayoutItemOrderDetails});
    dxLayoutSplitterInspector = root->addSplitter(QStringLiteral("dxLayoutSplitterInspector"));
    dxLayoutGroupRight = plainGroup(root, "dxLayoutGroupRight", QStringLiteral("Inspector Area"));
    // The label only carries the inspector's title.
    dxLayoutItemTableName = plainItem(dxLayoutGroupRight, "dxLayoutItemTableName", QStringLiteral("Inspector Table Name"), cxLabelTableName);
    dxLayoutItemTableName->setVisible(false);
    // Its caption, beside the expand button, is the title of the inspector shown.
    dxLayoutGroupInspector = dxLayoutGroupRight->addGroup(QStringLiteral("dxLayoutGroupInspector"), QStringLiteral("Table name"));
    dxLayoutGroupInspector->setExpandButton(true);
    dxLayoutGroupInspector->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    // The splitter may narrow the inspector, never widen it past its width.
    dxLayoutGroupInspector->setWidth(640);
    dxLayoutGroupInspector->setMaximumWidth(640);
    plainItem(dxLayoutGroupInspector, "dxLayoutItemInspectorButtons", QStringLiteral("Inspector Buttons"), inspectorButtons);
    plainItem(dxLayoutGroupInspector, "dxLayoutItemVerticalGrid", QStringLiteral("Record Inspector"), dxLayoutItemVerticalGrid);
    dxLayoutSplitterItemFrameMap = dxLayoutGroupRight->addSplitter(QStringLiteral("dxLayoutSplitterItemFrameMap"));
    dxLayoutSplitterItemFrameMap->setVisible(false);
    dxLayoutGroupFrameMap = dxLayoutGroupRight->addGroup(QStringLiteral("dxLayoutGroupFrameMap"), QStringLiteral("Map"));
    dxLayoutGroupFrameMap->setExpandButton(true);
    dxLayoutGroupFrameMap->setExpanded(false);
    dxLayoutGroupFrameMap->setVisible(false);
    cxLabelDummy = new QLabel(QStringLiteral("This will be replaced by a TFrameMap"), this);
    cxLabelDummy->setObjectName(QStringLiteral("cxLabelDummy"));
    dxLayoutItemFrameMap = plainItem(dxLayoutGroupFrameMap, "dxLayoutItemFrameMap", QStringLiteral("Map"), cxLabelDummy);
    layout->clearUndoHistory();
    layout->endUpdate();
}

// ---- layout file ----

void TFrameEditorOrder::setLayoutFolder()
{
    const QString base = TDMFolderUtils().GetLayoutFolder();
    LayoutFolder = QDir(base).filePath(objectName());
    if (!QFileInfo(LayoutFolder).isDir() && !QDir(base).mkdir(objectName()))
        LayoutFolder = base;
}

QByteArray TFrameEditorOrder::layoutState() const
{
    Sys::IniFile ini = Sys::IniFile::parse(dxLayoutControl1->saveLayout());
    ini.setValue(orderFileItem, QStringLiteral("Caption"), OrderFormatFileName);
    ini.setValue(quoteFileItem, QStringLiteral("Caption"), QuoteFormatFileName);
    return ini.toText();
}

void TFrameEditorOrder::applyFormatFiles(const QByteArray &state)
{
    const Sys::IniFile ini = Sys::IniFile::parse(state);
    OrderFormatFileName = ini.value(orderFileItem, QStringLiteral("Caption"));
    QuoteFormatFileName = ini.value(quoteFileItem, QStringLiteral("Caption"));
}

void TFrameEditorOrder::defaultFormatFiles()
{
    const QString reports = QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report"));
    if (OrderFormatFileName.isEmpty())
        OrderFormatFileName = QDir(reports).filePath(QStringLiteral("Order.fr3"));
    if (QuoteFormatFileName.isEmpty())
        QuoteFormatFileName = QDir(reports).filePath(QStringLiteral("Quote.fr3"));
}

void TFrameEditorOrder::loadLayout()
{
    const bool hasItems = !dxLayoutControl1->absoluteItems().isEmpty();
    ActionLayoutCustomize->setEnabled(hasItems);
    ActionLayoutReset->setEnabled(hasItems);
    LayoutStream = layoutState();
    if (QFileInfo(LayoutFileName).isFile()) {
        // A file that cannot be read leaves the designed layout.
        try {
            const QByteArray state = Sys::IniFile::load(LayoutFileName).toText();
            dxLayoutControl1->loadLayout(state);
            applyFormatFiles(state);
        } catch (const std::exception &) {
            dxLayoutControl1->loadLayout(LayoutStream);
        }
        dxLayoutControl1->clearUndoHistory();
        // The inspector's caption shows in the state it was left in (a file of an earlier
        // version knows no state and kept the caption hidden).
        dxLayoutGroupInspector->isExpanded() ? dxLayoutGroupInspectorExpanded() : dxLayoutGroupInspectorCollapsed();
    }
    defaultFormatFiles();
}

void TFrameEditorOrder::saveLayout() const
{
    if (LayoutFileName.isEmpty() || dxLayoutControl1->absoluteItems().isEmpty())
        return;
    QString error;
    if (!Sys::IniFile::parse(layoutState()).save(LayoutFileName, &error))
        throw VdError(QStringLiteral("The screen layout could not be saved to %1: %2").arg(QDir::toNativeSeparators(LayoutFileName), error));
}

void TFrameEditorOrder::ActionLayoutCustomizeExecute()
{
    dxLayoutControl1->setCustomization(true);
}

void TFrameEditorOrder::dxLayoutControl1Customization()
{
    if (!dxLayoutControl1->isCustomization())
        Ui::RunShowingErrors([this] { saveLayout(); });
}

void TFrameEditorOrder::ActionLayoutResetExecute()
{
    QFile::remove(LayoutFileName);
    dxLayoutControl1->beginUpdate();
    dxLayoutControl1->loadLayout(LayoutStream);
    dxLayoutControl1->clearUndoHistory();
    dxLayoutControl1->endUpdate();
    // The designed layout names no format files; the files of a first start are taken again.
    applyFormatFiles(LayoutStream);
    defaultFormatFiles();
    // Nor the inspector shown: its group keeps its title.
    if (!cxLabelTableName->text().isEmpty())
        dxLayoutGroupInspector->setCaption(FormatInspectorTitle(cxLabelTableName->text()));
    FrameResize();
}

// Expanded or collapsed, the inspector's title shows beside its expand button: collapsed, it
// says what the button opens again (a bare button there reads as nothing).
void TFrameEditorOrder::dxLayoutGroupInspectorCollapsed()
{
    dxLayoutGroupInspector->setCaptionVisible(true);
}

void TFrameEditorOrder::dxLayoutGroupInspectorExpanded()
{
    dxLayoutGroupInspector->setCaptionVisible(true);
}

// ---- sizes ----

int TFrameEditorOrder::OrdersGroupHeight(int clientHeight)
{
    // Single-precision factors, the product truncated: 1000 gives 600.
    return int(double(clientHeight) * double(0.6f));
}

int TFrameEditorOrder::DetailsGroupHeight(int clientHeight)
{
    return OrdersGroupHeight(clientHeight) / 2;
}

int TFrameEditorOrder::MapGroupHeight(int clientHeight)
{
    return int(double(clientHeight) * double(0.4f));
}

int TFrameEditorOrder::RightGroupWidth(int clientWidth)
{
    // 0.45 in single precision is a little under 0.45: 1000 gives 449.
    return int(double(clientWidth) * double(0.45f));
}

void TFrameEditorOrder::FrameResize()
{
    const QWidget *main = Ui::MainForm();
    const QSize client = main ? main->size() : size();
    // Each splitter sizes what follows it: the inspector side, the orders with their details,
    // the details.
    dxLayoutSplitterInspector->setPosition(RightGroupWidth(client.width()));
    dxLayoutSplitterItemCustomers->setPosition(OrdersGroupHeight(client.height()));
    dxLayoutSplitterOrderDetail->setPosition(DetailsGroupHeight(client.height()));
}

void TFrameEditorOrder::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    FrameResize();
}

