#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A maintenance script of a data source's "System" script folder, with what the program writes
// into it: positional arguments ("&1", "&2" ...) and named macros ("&event_name"). Both are
// written into the text as given wherever they stand, also inside the script's string literals,
// which is where the folders go: a folder is handed over as ServerFolderText makes it.
class TMaintenanceScript {
public:
    // Reads <SQL folder>/System/<file name>; a missing or unreadable file raises VdError.
    TMaintenanceScript(const QString &sqlFolder, const QString &fileName);

    static QString Path(const QString &sqlFolder, const QString &fileName);
    // A folder as one string literal of the server: every backslash and every single quote doubled.
    static QString ServerFolderText(const QString &folder);

    const QString &FileName() const { return FFileName; }
    void AddArgument(const QString &value) { FArguments << value; }
    // Whether the script uses the macro.
    bool HasMacro(const QString &name) const;
    // Raises VdError when the script does not use the macro.
    void SetMacro(const QString &name, const QString &value);
    // The script with its arguments and macros in place; those not given stay as written.
    QString Text() const;

private:
    QString FFileName;
    QString FSource;
    QStringList FArguments;
    QHash<QString, QString> FMacros;
};
