#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "Platform/Ui/Core/ScreenHook.h"

namespace Data {
class DataSource;
}
namespace Ui {
class GridTableView;
}

// What the check list over some rows says: its caption, the field whose text is a row's key, and
// above the list a plain line, a line with markup, or both (an empty one is not shown), then a
// hint. The list's columns are plain texts of the rows' values unless `shapeColumns` gives them
// the words of the lists their keys come from.
struct TRowKeyChoice {
    QString caption;
    QString keyFieldName;
    QString text;
    QString markup;
    QString hint;
    std::function<void(Ui::GridTableView *)> shapeColumns;
};

// The check list over the rows of a data source, in a dialog of its own, for the modules that
// copy to several rows at once; the key texts of the rows ticked on OK, none on Cancel. The
// screens install it at start-up (InstallRowKeyChooser); without it nothing is chosen.
using TRowKeyChooser = Ui::ScreenHook<struct TRowKeyChooserTag, QStringList(const TRowKeyChoice &, Data::DataSource *)>;

QStringList ChooseRowKeys(const TRowKeyChoice &choice, Data::DataSource *source);
