#pragma once

#include <QString>
#include <QStringList>

class TDMAppSettings;

// The scripts and ini files the program ships, installed beside the program in a folder "data"
// laid out like the data folder. Sites edit the copies in their data folder, so a copy is made
// only where the data folder lacks the file, and never over one.
//
// The scripts of each database engine live in a folder of their own ("PG", "MySQL" ...). A
// computer gets the folders of the engines its data sources use; the SQLite folder always, as
// the per-computer settings files are SQLite databases.

// The shipped folder beside the program.
QString ShippedDataFolder();

// The engine folders of the shipped data.
const QStringList &ShippedEngineFolders();

// Copies every file of the shipped folder that the data folder lacks, of the engine folders only
// those named (and SQLite's); returns the files that could not be copied.
QStringList InstallShippedFiles(const QString &shippedFolder, const QString &dataFolder, const QStringList &engineFolders);
// The same with every engine folder.
QStringList InstallShippedFiles(const QString &shippedFolder, const QString &dataFolder);

// The engine folders that the data sources of the settings store use: each one's driver and
// the folder of its SQL scripts when that lies in the data folder.
QStringList EngineFoldersInUse(const TDMAppSettings &store, const QString &dataFolder);
