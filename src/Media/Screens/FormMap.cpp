#include "Media/Screens/FormMap.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Data/Field.h"

namespace {

const QString NoLocationText = QStringLiteral("This record has no map location.");

QString coordinate(const Data::Dataset *record, const char *fieldName)
{
    const Data::Field *field = record ? record->findField(QLatin1String(fieldName)) : nullptr;
    return field && !field->isNull() ? field->asString().trimmed() : QString();
}

} // namespace

TFormMap::TFormMap(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormMap"));
    setWindowTitle(QStringLiteral("Map"));
    setSizeGripEnabled(true);
    resize(480, 200);
    auto *layout = new QVBoxLayout(this);
    LabelLocation = new QLabel(NoLocationText, this);
    LabelLocation->setObjectName(QStringLiteral("LabelLocation"));
    LabelLocation->setAlignment(Qt::AlignCenter);
    LabelLocation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(LabelLocation, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TFormMap::SetDataSource(Data::DataSource *source)
{
    if (FDataSource)
        disconnect(FDataSource, nullptr, this, nullptr);
    FDataSource = source;
    if (source) {
        connect(source, &Data::DataSource::dataChange, this, &TFormMap::showCurrentRecord);
        connect(source, &Data::DataSource::stateChange, this, &TFormMap::showCurrentRecord);
    }
    showCurrentRecord();
}

QString TFormMap::LocationText() const
{
    return LabelLocation->text();
}

void TFormMap::showCurrentRecord()
{
    const Data::Dataset *record = FDataSource ? FDataSource->dataSet() : nullptr;
    const bool shown = record && record->isActive() && !record->isEmpty();
    const QString latitude = shown ? coordinate(record, "location_latitude") : QString();
    const QString longitude = shown ? coordinate(record, "location_longitude") : QString();
    LabelLocation->setText(latitude.isEmpty() || longitude.isEmpty() ? NoLocationText
                                                                       : QStringLiteral("Latitude %1, Longitude %2").arg(latitude, longitude));
}
