#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>

// What printer drivers offer (paper bins, paper sizes, the printable page) and the device mode of
// the current printer, on the process-wide printer of the platform layer.

// One line of a text list with the number the driver attached to it.
struct TNamedNumber {
    QString Name;
    int Number = 0;
    bool operator==(const TNamedNumber &other) const = default;
};
using TNamedNumberList = QList<TNamedNumber>;

using TPaperName = std::array<char16_t, 64>;

struct TPaperInfo {
    TPaperName papername{}; // at most 63 characters, terminated
    uint16_t paperID = 0;
    QPoint papersize;       // tenths of a millimetre
};
using TPaperInfos = QList<TPaperInfo>;
using TPaperSizes = QList<QPoint>;

struct TPageInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t resX = 0;
    int32_t resY = 0;
};

struct TDoublePoint {
    double X = 0;
    double Y = 0;
};

// One entry of the system printer list.
class TPrinterDevice {
public:
    TPrinterDevice(const QString &ADriver, const QString &ADevice, const QString &APort)
        : Driver(ADriver), Device(ADevice), Port(APort)
    {
    }
    // The device and, when this entry has one, the port must match; the driver is not compared.
    bool IsEqual(const QString &ADriver, const QString &ADevice, const QString &APort) const;

    QString Driver;
    QString Device;
    QString Port;
};

// The system printer list, read again.
QList<TPrinterDevice> GetPrinterDevices();

// Each selects the printer at the index (-1: the default printer), which stays the current one.
// A driver that names a different count of entries than it numbers raises VdError and leaves
// the list unchanged; a driver that cannot be asked leaves it unchanged too.
void GetBinNames(TNamedNumberList *list, int printerIndex);
void GetPaperNames(TNamedNumberList *list, int printerIndex);
void GetPaperInfo(TPaperInfos &infos, int printerIndex);

// The bins and papers of the printer at the index (-1: the default printer), which stays the
// current one, read beside the window's thread: it goes on answering, and a progress window
// ("Reading the printer ...", with Cancel) shows when the printer is slow to answer. A printer
// that did not answer in time has empty lists and the failure in the site's words, to be put
// after a colon; a cancelled question has empty lists and no failure. A driver that names a
// different count of entries than it numbers raises VdError.
struct TPrinterLists {
    TNamedNumberList bins;
    TNamedNumberList papers;
    QString failure;
    // False when the printer did not answer in time or the question was cancelled.
    bool answered = false;
};
TPrinterLists ReadPrinterLists(int printerIndex);
// An index below 0 keeps the current printer.
void GetPageInfo(TPageInfo &info, int printerIndex);

QPoint PointInchtoDots(const TDoublePoint &inches, const TPageInfo &info);
TDoublePoint PointDotsToInch(const QPoint &dots, const TPageInfo &info);
QPoint PointMMtoDots(const TDoublePoint &mm, const TPageInfo &info);
TDoublePoint PointDotsToMM(const QPoint &dots, const TPageInfo &info);
double InchToMM(double inches);
double MMToInch(double mm);

// Change the device mode of the current printer; nothing happens without one.
void SelectPrinterBin(uint16_t binNumber);
void SelectPaper(uint16_t paperId);
// The driver's defaults again for the current printer.
void ResetPrinter();
