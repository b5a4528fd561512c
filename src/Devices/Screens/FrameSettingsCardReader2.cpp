/*
 * Adapts the shared device settings page to a card reader: it supplies the reader module, the
 * window messages, the packet example and a tab for the signal's pins. The constructor passes the
 * module to the base class and then calls finishConstruction. buildConditionsTab sets up the grid,
 * its model and the picture editor, and afterConstruction adjusts what was built, so it has to run
 * later. SignalPinModel changes how two of the grid's columns are shown and written and leaves the
 * others to DatasetModel.
 */
#include "Devices/Screens/FrameSettingsCardReader2.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Readers/DMPortSettings.h"
#include "Devices/Screens/ListChoiceDelegate.h"
#include "Platform/Data/Dataset/DatasetModel.h"
#include "Platform/Data/Dataset/Field.h"
#include "Devices/Screens/DeviceServerTab.h"
#include "Devices/SettingsStoreCore.h"
#include "Platform/Ui/Controls/WholeRowsItem.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace {

const QStringList lampNames = {QStringLiteral("Red"), QStringLiteral("Amber"), QStringLiteral("Green"), QStringLiteral("Power")};

// The pins of the signal: the active state as a switch that is written at once, the lamp's
// picture in place of its bytes.
class SignalPinModel : public Data::DatasetModel {
public:
    using Data::DatasetModel::DatasetModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Columns are recognised by field name, so these cases do not depend on the column order.
        // A column without a field gets an empty name and goes to the base class.
        const Data::Field *field = fieldAt(index.column());
        const QString name = field ? field->fieldName() : QString();
        if (name == QLatin1String("state_image")) {
            if (role == Qt::DecorationRole) {
                QImage picture;
                picture.loadFromData(DatasetModel::data(index, Qt::EditRole).toByteArray());
                // Bytes that do not decode give no decoration. Others are fitted into 24 by 24
                // with their proportions kept: a 120 by 60 picture becomes 24 by 12.
                return picture.isNull() ? QVariant() : QVariant(QPixmap::fromImage(picture.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            }
            // The empty text keeps the picture's raw bytes out of the cell.
            if (role == Qt::DisplayRole)
                return QString();
        }
        if (name == QLatin1String("enabled")) {
            // Any number other than 0 counts as on; empty or non-numeric text converts to 0 and
            // shows as off.
            const bool on = DatasetModel::data(index, Qt::EditRole).toInt() != 0;
            if (role == Qt::CheckStateRole)
                return on ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole)
                return on ? QStringLiteral("On") : QStringLiteral("Off");
        }
        return DatasetModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = DatasetModel::flags(index);
        const Data::Field *field = fieldAt(index.column());
        // The check box takes the place of the text editor. Without the checkable flag the view's
        // delegate would ignore clicks on it, and setData would not be called with the check
        // state.
        if (field && field->fieldName() == QLatin1String("enabled"))
            flags = (flags & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
        if (field && field->fieldName() == QLatin1String("state_image"))
            flags &= ~Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        const Data::Field *field = fieldAt(index.column());
        if (field && field->fieldName() == QLatin1String("enabled") && role == Qt::CheckStateRole) {
            // The check state is translated to the text "1" or "0" and written under the edit
            // role. The row is submitted only if that write succeeded, and the result is true only
            // when both steps did.
            const bool written = DatasetModel::setData(index, value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"), Qt::EditRole);
            return written && submit();
        }
        return DatasetModel::setData(index, value, role);
    }
};

} // namespace

TFrameSettingsCardReader2::TFrameSettingsCardReader2(QWidget *owner)
    : TFrameSettingsDevice(owner, new TDMCardReader2(nullptr, SettingsStoreCore::TakeKeptStore<TDMCardReader2Settings>()))
{
    setObjectName(QStringLiteral("FrameSettingsCardReader2"));
    // Called here rather than in the base constructor, because virtual calls made during base
    // construction would not reach this class's overrides.
    finishConstruction();
}

TDMCardReader2 *TFrameSettingsCardReader2::GetCardReader() const
{
    // The cast relies on the constructor, which gives the base class a TDMCardReader2 as its
    // module.
    return static_cast<TDMCardReader2 *>(Module);
}

quint32 TFrameSettingsCardReader2::dataMessage() const
{
    return WM_CARDREADER_DATA;
}

quint32 TFrameSettingsCardReader2::selectedMessage() const
{
    return WM_CARDREADER_SELECTED;
}

QString TFrameSettingsCardReader2::packetExample() const
{
    return QStringLiteral("For example, the data packet below begins with [B]^B[/B] (STX) and ends with [B]^M[/B] (CR) and [B]^J[/B] (LF):\n\n"
                          "Example: [B]^B[/B]000004D5F1B680[B]^M^J[/B]");
}

QWidget *TFrameSettingsCardReader2::buildConditionsTab()
{
    auto *tab = new QWidget;
    auto *columns = new QHBoxLayout(tab);
    auto *left = new QVBoxLayout;
    cxGridStatusConditions = new QTableView;
    cxGridStatusConditions->setObjectName(QStringLiteral("cxGridStatusConditionsDBTableView1"));
    m_conditionsModel = new SignalPinModel(this);
    // The order matters elsewhere: column 0 gets the lamp list below, and afterConstruction sizes
    // column 2 as the active state.
    m_conditionsModel->setColumnFieldNames({QStringLiteral("description"), QStringLiteral("pos"), QStringLiteral("enabled"), QStringLiteral("state_image")});
    Data::Dataset *pins = Settings()->QueryCondition;
    auto captions = [](Data::Dataset *dataset) {
        for (const auto &[name, caption] : {std::pair{"description", "Description"}, std::pair{"pos", "Pin"},
                                            std::pair{"enabled", "Active State"}, std::pair{"state_image", "Image"}})
            if (Data::Field *field = dataset->findField(QLatin1String(name)))
                field->setDisplayLabel(QLatin1String(caption));
    };
    captions(pins);
    // The captions are set on the fields present now and again after each open, so that fields
    // appearing on a later open are labelled too. A field that is not found is skipped.
    connect(pins, &Data::Dataset::afterOpen, this, captions);
    m_conditionsModel->setDataSet(pins);
    cxGridStatusConditions->setModel(m_conditionsModel);
    // The view gets its selection model for this data in setModel, so this call has to come after
    // it.
    m_conditionsModel->followCurrent(cxGridStatusConditions->selectionModel());
    // Selecting another row must not by itself submit the row being left, so the link from the row
    // change to submit() is removed. It has to come after setModel, which replaces the selection
    // model.
    QObject::disconnect(cxGridStatusConditions->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), m_conditionsModel,
                        SLOT(submit()));
    cxGridStatusConditions->setItemDelegateForColumn(0, new TListChoiceDelegate(TListChoiceDelegate::TextChoices(lampNames), cxGridStatusConditions));
    cxGridStatusConditions->verticalHeader()->hide();
    cxGridStatusConditions->horizontalHeader()->setStretchLastSection(true);
    cxGridStatusConditions->setIconSize(QSize(24, 24));
    ignoreInsertAndDelete(cxGridStatusConditions);
    // A site's every lamp and gate pin, each whole in the room the tab leaves the list.
    Ui::WholeRowsItem::addTo(left, cxGridStatusConditions);
    left->addLayout(DatasetEditButtons(this, pins, QStringLiteral("New")));
    columns->addLayout(left, 2);

    // The picture of the current pin, loaded or edited through the reader's image item.
    auto *pictureBox = new QGroupBox(QStringLiteral("Image"));
    auto *pictureLayout = new QVBoxLayout(pictureBox);
    cxDBImageStateImage = new Ui::DBImage(DataSourceCondition, QStringLiteral("state_image"));
    cxDBImageStateImage->setObjectName(QStringLiteral("cxDBImageStateImage"));
    cxDBImageStateImage->setMinimumSize(120, 90);
    pictureLayout->addWidget(cxDBImageStateImage);
    // The button borrows its caption and hint from the first button of the reader's image item. If
    // the item has no buttons, value(0) gives a default entry instead of failing.
    Ui::EditRepositoryItem *item = GetCardReader()->cxEditRepositoryPortImageSignal;
    cxButtonLoadImage = new QToolButton;
    cxButtonLoadImage->setObjectName(QStringLiteral("cxButtonLoadImage"));
    cxButtonLoadImage->setText(item->buttons.value(0).caption);
    cxButtonLoadImage->setToolTip(item->buttons.value(0).hint);
    // Passes the click on as button 0 of the item, with the picture editor as its target, so the
    // item's own handlers do the work. The item is held by plain pointer and must outlive the
    // button.
    connect(cxButtonLoadImage, &QToolButton::clicked, this, [this, item] { emit item->buttonClick(cxDBImageStateImage, 0); });
    pictureLayout->addWidget(cxButtonLoadImage, 0, Qt::AlignRight);
    columns->addWidget(pictureBox, 1);
    return tab;
}

void TFrameSettingsCardReader2::afterConstruction()
{
    // Uses the model and grid that buildConditionsTab assigned, so it cannot run before the tabs
    // are built.
    dxLayoutGroupHTTPServer->hide();
    // "Active State" no wider than its content.
    if (const int column = 2; column < m_conditionsModel->columnCount())
        cxGridStatusConditions->resizeColumnToContents(column);
}
