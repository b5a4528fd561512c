#pragma once

#include <QDir>
#include <QFile>
#include <memory>
#include <vector>

#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/DMZone.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/Core/Component.h"
#include "Tickets/Settings/DMTicketSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Data/TicketsFixture.h"

// The module's data source of that name, now showing the dataset; made when the module has none.
inline Data::DataSource *bindSource(QObject *module, const QString &name, Data::Dataset *dataset)
{
    auto *source = module->findChild<Data::DataSource *>(name);
    if (source) {
        source->setDataSet(dataset);
    } else {
        source = new Data::DataSource(dataset, module);
        source->setObjectName(name);
    }
    return source;
}

// The program's own data modules over a fresh SQLite database with a registered ticket table,
// for the inspectors to recognise; the tests bind the modules' data sources to small tables
// of their own.
class InspectorModuleTest : public TicketsFixture {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        const QDir settings(TDMFolderUtils().GetSettingsFolder());
        for (const QString &file : settings.entryList({QStringLiteral("TDM*_settings.ini")}, QDir::Files))
            QFile::remove(settings.filePath(file));
        useEngine(TicketEngine::SQLite);
        makeTicketModule();
    }

    void TearDown() override
    {
        modules.clear();
        TDMReferenceTable::FreeSharedEventAlerters();
        TicketsFixture::TearDown();
    }

    template <class Module, class... Args>
    Module *make(Args &&...args)
    {
        Module *made = Ui::Create<Module>(nullptr, std::forward<Args>(args)...);
        modules.emplace_back(made);
        return made;
    }

    std::vector<std::unique_ptr<QObject>> modules;
};
