#pragma once

#include <QString>
#include <QStringList>

// The scripts and ini files the program ships, installed beside the program in a folder "data"
// laid out like the data folder. Sites edit the copies in their data folder, so a copy is made
// only where the data folder lacks the file, and never over one.

// The shipped folder beside the program.
QString ShippedDataFolder();

// Copies every file of the shipped folder that the data folder lacks; returns the files that
// could not be copied.
QStringList InstallShippedFiles(const QString &shippedFolder, const QString &dataFolder);
