#pragma once

#include <QString>
#include <optional>

// The measurement system one database weighs in, and this computer's share of it. A database
// keeps every weight in the base unit of its unit table (its weight unit of factor 1): pounds on
// an imperial (US) site, kilograms on a metric one. This computer's ticket and invoice units and
// the unit its scales are set up for follow the site's choice, so that a scale's unit-less
// number is the database's and a ticket names the unit the site weighs in.
namespace SiteMeasurementSystem {

// 1 (imperial: the base unit is "lb") or 0 (metric: "kg"); none without a database or with a
// unit table that holds neither as its base unit.
std::optional<int> OfDatabase();
// "Imperial (US)" or "Metric".
QString Name(int system);

// This computer takes the system: its measurement system, its default ticket and invoice units
// ("lb" and "IT", or "kg" and "MT") and the measurement system of each of its scales.
void TakeOnThisComputer(int system);

// A computer that joins a database another computer made takes the database's system once,
// at its first connect to it (the database named as the status bar names it), and is told
// which it is; later connects leave this computer's settings as its user made them. A database
// this computer made itself is marked as joined. Returns whether the computer was told.
bool JoinDatabase(const QString &databaseCaption);
// Marks the database as this computer's: its system was chosen here.
void MarkJoined(const QString &databaseCaption);

// The notice of a joining computer: "This database's Measurement System is: Imperial (US)" ...
QString JoinedNotice(int system);

} // namespace SiteMeasurementSystem
