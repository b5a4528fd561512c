#pragma once

#include <QString>

class QTemporaryDir;

// A road's private home: the program and the test read and write only below the test's own
// folder, with the repository's shipped files copied into its data folder, and the road's
// screenshots go to VENDREL_SCREENSHOT_DIR (the folder "shots" of the home when it is unset).
// Sets the screenshot folder and, when asked, the data folder; fails the test when the home
// could not be made.
void PrepareRoadHome(const QTemporaryDir &home, QString *shots, QString *dataFolder = nullptr);

// The road's screenshot folder, made: VENDREL_SCREENSHOT_DIR, or the folder "shots" of the home
// when it is unset or empty. An empty one must not count: a road that tells its own files from
// its pictures by the folder would take every file for a picture.
QString RoadShotsFolder(const QTemporaryDir &home);
