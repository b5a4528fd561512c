#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;

namespace Data {
class DataSource;
}

// The map window of a record with a location: it follows the current record of its data
// source and shows where that record lies (`location_latitude`, `location_longitude`). This
// installation has no map tiles, so the place is given by its coordinates.
class TFormMap : public QDialog {
    Q_OBJECT
public:
    explicit TFormMap(QWidget *owner = nullptr);

    void SetDataSource(Data::DataSource *source);
    Data::DataSource *DataSource() const { return FDataSource; }
    // The place as shown: "Latitude 49.2827, Longitude -123.1207", or that the record has none.
    QString LocationText() const;

private:
    void showCurrentRecord();

    QPointer<Data::DataSource> FDataSource;
    QLabel *LabelLocation;
};
