#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <vector>

#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Report/Engine/ReportDataset.h"

// Datasets made from a JSON object of dataset names to arrays of rows: {"Ticket": [{...}]}.
// Field types follow all the values of a column that are not null: whole numbers, numbers (a
// column of whole numbers and numbers), true/false, texts (any other mixture); texts in ISO date
// form become date-times and "base64:..." texts become blobs.
class JsonDatasets : public QObject {
public:
    explicit JsonDatasets(QObject *parent = nullptr) : QObject(parent) {}
    // False with the reason when the text is no such object.
    bool load(const QByteArray &json, QString *error);
    const std::vector<Report::ReportDataset *> &datasets() const { return m_datasets; }

private:
    std::vector<Report::ReportDataset *> m_datasets;
};
