#pragma once

#include <memory>

#include "Unattended/Common/Data/DMUnattended.h"

class TTicketCsvExport;

// The data of the second customer's kiosk. Its lists, links, events and ticket rules are the
// unattended terminal's; its query folder and log category are its own, and so is its ticket
// query, whose columns are those of the CSV file in which the customer's own system picks up
// every one-pass ticket. The change alerts show while ShowEventAlerts is on.
class TDMUnattendedHalvenrow : public TDMUnattended {
    Q_OBJECT
public:
    explicit TDMUnattendedHalvenrow(QObject *owner = nullptr);
    ~TDMUnattendedHalvenrow() override;

    // Whether another computer's change is shown as an alert; off, as the kiosk stands alone.
    bool ShowEventAlerts = false;

    // Writes the stored ticket of that serial number to the customer's CSV file, as the settings
    // file says; raises (the ticket query closed) when the file could not be written.
    void ExportTicketCSV(int serialNumber);
    // Writes every record of the dataset to the file in the format of the settings file.
    void WriteDataSetCSV(Data::Dataset *dataset, const QString &fileName, bool append);
    // <settings folder>/TDMUnattendedHalvenrow.ini
    QString CsvSettingsFileName() const;

protected:
    bool ShowsChangeAlert() const override { return ShowEventAlerts; }
    // A one-pass ticket is copied to the customer's CSV file.
    void OnePassTicketStored(int serialNumber) override;

private:
    TTicketCsvExport &csvExport();

    std::unique_ptr<TTicketCsvExport> FCsvExport;
};
