#pragma once

#include <QFont>
#include <QString>

namespace Ui {

// A text a report prints once: its title above the content or its footnotes after it.
struct ReportNote {
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignHCenter;
};

} // namespace Ui
