#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "Platform/Data/Dataset/Dataset.h"

namespace Data {

// The persistent file of a dataset: its data fields and every row, as XML (".xml") or JSON
// (".json"), chosen by the file's extension.
class DatasetStorage {
public:
    static void save(Dataset &dataset, const QString &fileName);

    struct Content {
        std::vector<FieldDef> fields;
        std::vector<std::unique_ptr<Row>> rows;
    };
    // Raises StorageError for a file that is not such a dataset file.
    static Content load(const QString &fileName);
};

} // namespace Data
