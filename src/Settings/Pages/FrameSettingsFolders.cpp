/*
 * Builds a settings page in two steps. The constructor creates six captioned rows with empty link
 * labels and a button without text; AfterConstruction then asks the page's own TDMFolderUtils for
 * the paths and fills the rows. Each path is also stored on its label as a property, which
 * FolderOf reads back. Call AfterConstruction once for a page: before it the button does nothing,
 * and a second call would connect the button again, so that one click triggered the action twice.
 */
#include "Settings/Pages/FrameSettingsFolders.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Folders/FolderLinks.h"
#include "Settings/Pages/SettingsPageTitle.h"

namespace {

// AfterConstruction writes this property and FolderOf reads it, so both have to go through this
// one name.
const char *const FolderProperty = "vendrelRowFolder";

} // namespace

TFrameSettingsFolders::TFrameSettingsFolders(QWidget *owner) : QWidget(owner), FFolderUtils(std::make_unique<TDMFolderUtils>())
{
    setObjectName(QStringLiteral("FrameSettingsFolders"));
    setWhatsThis(QStringLiteral("4040"));
    dxLayoutControl1 = CreateSettingsPageLayout(this, QStringLiteral("dxLayoutControl1"), QStringLiteral("Folders"), &cxLabelTitle);
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    Ui::LayoutGroup *intro = root->addGroup(QStringLiteral("dxLayoutGroupIntro"), QStringLiteral("New Group"));
    intro->addItem(QStringLiteral("dxLayoutLabeledItemIntro"), QString(), new QLabel(QStringLiteral("Click a link to open the folder."), this))
        ->setCaptionVisible(false);
    dxLayoutGroupFolders = root->addGroup(QStringLiteral("dxLayoutGroupFolders"), QStringLiteral("Folders"));
    // The label's object name also names its layout item: "dxFormattedLabelLogFolder" sits in
    // "dxFormattedLabelLogFolderItem".
    auto row = [this](const char *name, const QString &caption) {
        auto *label = new Ui::MarkupLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        dxLayoutGroupFolders->addItem(QLatin1String(name) + QStringLiteral("Item"), caption, label);
        return label;
    };
    dxFormattedLabelPersonalFolderName = row("dxFormattedLabelPersonalFolderName", QStringLiteral("Personal:"));
    dxFormattedLabelAppSharedDocumentsPath = row("dxFormattedLabelAppSharedDocumentsPath", QStringLiteral("Application documents:"));
    dxFormattedLabelAppDataFolderName = row("dxFormattedLabelAppDataFolderName", QStringLiteral("Application data:"));
    dxFormattedLabelLayoutFolder = row("dxFormattedLabelLayoutFolder", QStringLiteral("Layout:"));
    dxFormattedLabelSettingsFolder = row("dxFormattedLabelSettingsFolder", QStringLiteral("Settings:"));
    dxFormattedLabelLogFolder = row("dxFormattedLabelLogFolder", QStringLiteral("Log:"));
    cxButtonDeleteFolderLayout = new QPushButton(this);
    cxButtonDeleteFolderLayout->setObjectName(QStringLiteral("cxButtonDeleteFolderLayout"));
    root->addItem(QStringLiteral("dxLayoutItemDeleteFolderLayout"), QString(), cxButtonDeleteFolderLayout)->setCaptionVisible(false);
}

// Defined here because the header only declares TDMFolderUtils: the unique_ptr needs the complete
// type to delete it.
TFrameSettingsFolders::~TFrameSettingsFolders() = default;

void TFrameSettingsFolders::AfterConstruction()
{
    HideSettingsPageGroupFrames(dxLayoutControl1);
    QAction *deleteLayouts = FFolderUtils->ActionDeleteFolderLayout;
    // The text is copied once; a later change of the action's text does not reach the button.
    cxButtonDeleteFolderLayout->setText(deleteLayouts->text());
    connect(cxButtonDeleteFolderLayout, &QPushButton::clicked, deleteLayouts, &QAction::trigger);
    // An early return added below would have to call endUpdate first.
    dxLayoutControl1->beginUpdate();
    const TDMFolderUtils &folders = *FFolderUtils;
    const QList<QPair<Ui::MarkupLabel *, QString>> rows = {
        {dxFormattedLabelPersonalFolderName, folders.GetDocumentsFolder()},
        {dxFormattedLabelAppSharedDocumentsPath, folders.GetDataFolder()},
        {dxFormattedLabelAppDataFolderName, folders.GetAppDataFolder()},
        {dxFormattedLabelLayoutFolder, folders.GetLayoutFolder()},
        {dxFormattedLabelSettingsFolder, folders.GetSettingsFolder()},
        {dxFormattedLabelLogFolder, folders.GetLogFolder()},
    };
    for (const auto &[label, folder] : rows) {
        SetPathLink(label, folder, folder);
        label->setProperty(FolderProperty, folder);
        label->setToolTip(folder);
    }
    dxLayoutControl1->endUpdate();
}

// A label that never got the property gives an empty string, since an invalid QVariant converts to
// one.
QString TFrameSettingsFolders::FolderOf(const Ui::MarkupLabel *label)
{
    return label->property(FolderProperty).toString();
}
