#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "EndToEnd/Site/IndicatorProcess.h"
#include "support/Data/ScratchDatabase.h"

// A grain site's computer before the program first starts: a private home with the data folder,
// a folder for the screenshots (VENDREL_SCREENSHOT_DIR, else one in the home), the test server's
// database when the site keeps its tickets there, and the indicator on a link in the home folder
// playing the weight on the scale, which "Scale 1" reads.
class GrainSite {
public:
    // The home folder's name in the temporary folder, its Xs made unique.
    explicit GrainSite(const QString &homeTemplate = QStringLiteral("vendrel-grain-XXXXXX"));

    // Call from SetUp: it fails the test when the indicator does not start, and skips it when
    // the server is asked for and the run has none (check HasFatalFailure() and IsSkipped()).
    void prepare(bool postgres, int pounds);

    QTemporaryDir home;
    QString shots;
    std::unique_ptr<ScratchDatabase> scratch;
    IndicatorProcess indicator;
};
