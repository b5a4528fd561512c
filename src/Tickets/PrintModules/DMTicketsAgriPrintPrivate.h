#pragma once

// What the files of the agricultural ticket module share and nobody else needs.
#include <QList>
#include <QPointer>
#include <memory>
#include <vector>

#include "Platform/Data/Sql/LocalSql.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/PrintModules/DMTicketsAgriPrint.h"

// The joined lists as the local SQL sees them; a list the module does not have is an empty
// table of the same columns, so that every ticket still counts (with an empty c3).
struct TDMTicketsAgriPrint::TotalsJoins {
    explicit TotalsJoins(QObject *owner)
    {
        const std::pair<const char *, QStringList> standIns[] = {
            {"TotalsNoMaterials", {"material_code", "description"}},
            {"TotalsNoCustomers", {"customer_id", "name"}},
            {"TotalsNoTrucks", {"truck_id", "owner"}},
        };
        for (const auto &[name, columns] : standIns) {
            auto *table = new Data::MemTable(owner);
            table->setObjectName(QString::fromLatin1(name));
            for (const QString &column : columns)
                table->addFieldDef(column, Data::FieldType::String, 40);
            table->open();
            empty.push_back(table);
        }
    }
    std::vector<Data::MemTable *> empty;
    std::unique_ptr<Data::LocalSql> engine;
    QList<QPointer<Data::Dataset>> registered;
};
