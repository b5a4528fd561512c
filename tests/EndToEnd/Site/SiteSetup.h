#pragma once

#include <QString>
#include <memory>

class IndicatorProcess;
class ScratchDatabase;
namespace Data {
class Connection;
}

// A site's set-up before the program starts, as the settings window would leave it: "Scale 1"
// reads the indicator on a serial line (STX ... CR frames, "G" gross, "M" motion, "lb" its unit),
// the weighing screen weighs trucks in and out, and the data source is a database of the test
// server (the embedded SQLite file otherwise).
void PointTheScaleAt(const QString &device);
// "Scale 1" also reads a frame marked "-" as a weight below zero.
void ReadNegativeWeights();
void WeighTrucksInAndOut();
void UseTheServerDatabase(const ScratchDatabase &database);
// The site's embedded database file, on a connection of the test's own (as another computer
// would write to it).
std::unique_ptr<Data::Connection> OpenTheSiteFile();
// A computer of a site on the server database that never ran the program: its home folder
// with the data folder, its indicator on a link in that folder playing the weight, the scale
// pointed at it and trucks weighed in and out. Empty, or why it could not be made.
QString PrepareASiteComputer(const QString &folder, IndicatorProcess &indicator, int pounds, const ScratchDatabase &database);
// The text of a PDF file in reading order (pdftotext with its layout kept); empty when it
// cannot be read.
QString PdfText(const QString &path);
