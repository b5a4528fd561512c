#include "Media/Screens/Map/FormMap.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "Media/Screens/Map/FrameMap.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Platform/Ui/Core/PropertiesStore.h"

TFormMap::TFormMap(QWidget *owner) : TVdCustomForm(owner)
{
    setObjectName(QStringLiteral("FormMap"));
    setWindowTitle(QStringLiteral("Map"));
    // No minimise button: the window waits for its closing over the screen that opened it, which
    // a window manager minimises with it. One that offers it all the same gets both back.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(800, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mapFrame = new TFrameMap(this);
    mapFrame->setObjectName(QStringLiteral("FrameMap1"));
    layout->addWidget(mapFrame);
    cxPropertiesStore1->addWindowBounds(this);
}

void TFormMap::SetDataSource(Data::DataSource *source)
{
    mapFrame->SetDataSource(source);
    // The window opens on the current record's place.
    if (Data::Dataset *dataset = mapFrame->GetDataSource()->dataSet(); dataset && dataset->isActive() && !dataset->isEmpty()) {
        Data::Field *latitude = dataset->findField(QStringLiteral("location_latitude"));
        Data::Field *longitude = dataset->findField(QStringLiteral("location_longitude"));
        if (latitude && longitude && !latitude->isNull() && !longitude->isNull())
            mapFrame->SetLocationFromFields(latitude, longitude);
    }
}

Data::DataSource *TFormMap::DataSource() const
{
    return mapFrame->GetDataSource();
}

void TFormMap::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    // It belongs to the window it was opened from: it opens over it (centred, without a place of
    // its own on that screen) and stays above it.
    Placement->SetOwner(Ui::DialogOwner());
    Placement->SetComesBackWhenMinimised();
    QEventLoop loop;
    FModalLoop = &loop;
    show();
    loop.exec();
    FModalLoop = nullptr;
}

void TFormMap::hideEvent(QHideEvent *event)
{
    TVdCustomForm::hideEvent(event);
    if (FModalLoop)
        FModalLoop->quit();
}

void TFormMap::FormCloseQuery(bool &canClose)
{
    canClose = true;
    Data::Dataset *dataset = mapFrame->GetDataSource()->dataSet();
    if (dataset && (dataset->state() == Data::DatasetState::Edit || dataset->state() == Data::DatasetState::Insert))
        dataset->post();
}

void TFormMap::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    try {
        FormCloseQuery(canClose);
    } catch (const std::exception &error) {
        // The record stays in edit state; the window closes all the same.
        Ui::ShowException(error);
    }
    TVdCustomForm::closeEvent(event);
}

void TFormMap::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        TVdCustomForm::keyPressEvent(event);
        return;
    }
    if (!mapFrame->CancelTheSearch())
        close();
}
