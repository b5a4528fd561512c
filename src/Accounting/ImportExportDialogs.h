#pragma once

#include <QString>
#include <QStringList>

#include "Platform/Ui/Core/ScreenHook.h"

class QWidget;
namespace Data {
struct TextDataDef;
}

// The dialogs of an import or an export that ask the user; the screens install them at start-up
// (InstallImportExportWindows). Without them nothing is asked: the formats stay as guessed and
// no columns are chosen.

// "Format Settings": the user confirms the date and time formats of the file at `path`, which
// has date or time columns; on OK the definition takes the formats they confirmed.
using TDateFormatConfirmation = Ui::ScreenHook<struct TDateFormatConfirmationTag, void(QWidget *, const QString &, Data::TextDataDef &)>;

// The columns of an export, chosen among `available`, with the chooser's two switches.
struct TExportColumns {
    bool addMissingKeyField = false;
    bool exportDisplayLabels = false;
    QStringList included;
};

// The column chooser titled `caption` over the available columns, all included at first; the
// choice is written back whether or not the user pressed OK, and the result tells which.
using TExportColumnChooser =
    Ui::ScreenHook<struct TExportColumnChooserTag, bool(QWidget *, const QString &, const QStringList &, TExportColumns &)>;
