#include "Settings/Pages/FrameCustomDataSourceCopyTo.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "MasterData/Modules/Support/RowKeyChooser.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Settings/Pages/SettingsPageTitle.h"

TFrameCustomDataSourceCopyTo::TFrameCustomDataSourceCopyTo(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameCustomDataSourceCopyTo"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    dxLayoutControl1->setFrameShape(QFrame::NoFrame);
    layout->addWidget(dxLayoutControl1);
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    dxLayoutGroupHeader = root->addGroup(QStringLiteral("dxLayoutGroupHeader"), QStringLiteral("New Group"));
    cxLabel1 = new QLabel(this);
    cxLabel1->setWordWrap(true);
    dxLayoutItemcxLabel1 = dxLayoutGroupHeader->addItem(QStringLiteral("dxLayoutItemcxLabel1"), QString(), cxLabel1);
    dxLayoutItemcxLabel1->setCaptionVisible(false);
    dxLayoutItemcxLabel1->setVisible(false);
    dxFormattedLabel1 = new Ui::MarkupLabel(this);
    dxLayoutItemFormattedLabel1 = dxLayoutGroupHeader->addItem(QStringLiteral("dxLayoutItemFormattedLabel1"), QString(), dxFormattedLabel1);
    dxLayoutItemFormattedLabel1->setCaptionVisible(false);
    dxLayoutItemFormattedLabel1->setVisible(false);
    cxLabel2 = new QLabel(this);
    cxLabel2->setWordWrap(true);
    dxLayoutGroupHeader->addItem(QStringLiteral("dxLayoutItemcxLabel2"), QString(), cxLabel2)->setCaptionVisible(false);

    cxGrid1DBTableView1 = new Ui::GridTableView(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->options.multiSelect = true;
    cxGrid1DBTableView1->options.persistentMultiSelect = true;
    cxGrid1DBTableView1->options.checkBoxesOnRows = true;
    cxGrid1DBTableView1->options.editing = false;
    cxGrid1DBTableView1->options.groupByBox = true;
    cxGrid1DBTableView1->optionsChanged();
    cxGrid1DBTableView1->setFindPanelDisplayMode(Ui::GridFindPanelDisplayMode::Manual);
    cxGrid1DBTableView1->setMinimumHeight(200);
    root->addItem(QStringLiteral("dxLayoutItemGrid"), QString(), cxGrid1DBTableView1)->setCaptionVisible(false);
    cxMemo1 = new QPlainTextEdit(this);
    root->addItem(QStringLiteral("dxLayoutItem1"), QString(), cxMemo1)->setVisible(false);

    ActionOK = new QAction(QStringLiteral("OK"), this);
    ActionOK->setObjectName(QStringLiteral("ActionOK"));
    ActionCancel = new QAction(QStringLiteral("Cancel"), this);
    ActionCancel->setObjectName(QStringLiteral("ActionCancel"));
    Ui::ConnectShowingErrors(ActionOK, this, &TFrameCustomDataSourceCopyTo::ActionOKExecute);
    connect(ActionCancel, &QAction::triggered, this, &TFrameCustomDataSourceCopyTo::ActionCancelExecute);
    dxLayoutGroupFooter = root->addGroup(QStringLiteral("dxLayoutGroupFooter"), QStringLiteral("New Group"));
    dxLayoutGroupFooter->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    auto *buttons = new QWidget(this);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addStretch(1);
    cxButtonOK = new QPushButton(ActionOK->text(), buttons);
    cxButtonOK->setObjectName(QStringLiteral("cxButtonOK"));
    cxButtonCancel = new QPushButton(ActionCancel->text(), buttons);
    cxButtonCancel->setObjectName(QStringLiteral("cxButtonCancel"));
    buttonLayout->addWidget(cxButtonOK);
    buttonLayout->addWidget(cxButtonCancel);
    connect(cxButtonOK, &QPushButton::clicked, ActionOK, &QAction::trigger);
    connect(cxButtonCancel, &QPushButton::clicked, ActionCancel, &QAction::trigger);
    dxLayoutGroupFooter->addItem(QStringLiteral("dxLayoutItemButtons"), QString(), buttons)->setCaptionVisible(false);
}

TFrameCustomDataSourceCopyTo::~TFrameCustomDataSourceCopyTo() = default;

QStringList TFrameCustomDataSourceCopyTo::ChooseKeys(const QString &caption, const QString &keyFieldName,
                                                     Data::DataSource *source,
                                                     const std::function<void(TFrameCustomDataSourceCopyTo &)> &describe)
{
    QDialog window;
    window.setWindowTitle(caption);
    window.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setSizeGripEnabled(true);
    const QWidget *main = Ui::MainForm();
    const QScreen *screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    window.resize(area.width() / 10 * 6, area.height() / 10 * 8);
    Ui::CentreOnOwnersScreen(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *chooser = new TFrameCustomDataSourceCopyTo(&window);
    chooser->AfterConstruction();
    layout->addWidget(chooser);
    describe(*chooser);
    chooser->SetDataSource(source);
    chooser->KeyFieldName = keyFieldName;
    window.exec();
    const QStringList keys = window.result() == QDialog::Accepted ? chooser->GetSelectedKeys() : QStringList();
    chooser->SetDataSource(nullptr);
    return keys;
}

void TFrameCustomDataSourceCopyTo::AfterConstruction()
{
    HideSettingsPageGroupFrames(dxLayoutControl1);
}

void TFrameCustomDataSourceCopyTo::SetDataSource(Data::DataSource *dataSource)
{
    FDataSource = dataSource;
    InitQGridFromFieldsPlain(cxGrid1DBTableView1, cxGrid1DBTableView1, dataSource);
    if (ShapeColumns && dataSource)
        ShapeColumns(cxGrid1DBTableView1);
    ApplyGridBestFit(cxGrid1DBTableView1);
    FSelectedKeys.clear();
}

void TFrameCustomDataSourceCopyTo::ActionOKExecute()
{
    if (!FDataSource || !FDataSource->dataSet())
        return;
    Data::Dataset *dataset = FDataSource->dataSet();
    Data::Field *key = dataset->findField(KeyFieldName);
    FSelectedKeys.clear();
    // The selection names dataset rows, so group rows never reach it.
    const QList<int> records = cxGrid1DBTableView1->selectedRecordIndexes();
    const int keepRecNo = dataset->recNo();
    for (int record : records) {
        if (!key)
            break;
        dataset->setRecNo(record + 1);
        if (!key->isNull())
            FSelectedKeys.append(key->value().toString());
    }
    if (keepRecNo > 0)
        dataset->setRecNo(keepRecNo);
    if (auto *form = qobject_cast<QDialog *>(parentWidget()))
        form->accept();
}

void TFrameCustomDataSourceCopyTo::ActionCancelExecute()
{
    if (auto *form = qobject_cast<QDialog *>(parentWidget()))
        form->reject();
}

void TFrameCustomDataSourceCopyTo::FrameResize()
{
    QWidget *main = Ui::MainForm();
    if (main && main->screen() && qRound(main->screen()->logicalDotsPerInch()) == 96)
        setFont(main->font());
}

void TFrameCustomDataSourceCopyTo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FrameResize();
}

void InstallRowKeyChooser()
{
    TRowKeyChooser::install([](const TRowKeyChoice &choice, Data::DataSource *source) {
        return TFrameCustomDataSourceCopyTo::ChooseKeys(choice.caption, choice.keyFieldName, source,
                                                        [&](TFrameCustomDataSourceCopyTo &chooser) {
                                                            if (!choice.text.isEmpty()) {
                                                                chooser.cxLabel1->setText(choice.text);
                                                                chooser.dxLayoutItemcxLabel1->setVisible(true);
                                                            }
                                                            if (!choice.markup.isEmpty()) {
                                                                chooser.dxFormattedLabel1->setMarkup(choice.markup);
                                                                chooser.dxLayoutItemFormattedLabel1->setVisible(true);
                                                            }
                                                            chooser.cxLabel2->setText(choice.hint);
                                                            chooser.ShapeColumns = choice.shapeColumns;
                                                        });
    });
}
