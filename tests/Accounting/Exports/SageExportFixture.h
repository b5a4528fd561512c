#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Accounting/Exports/ExportModule.h"
#include "Accounting/Invoicing/InvoicingFixture.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Sys/Files/IniFile.h"

// A connected database with the ticket tables of the invoicing tests, an output folder of the
// test's own, and fixture scripts that the export modules find before their shipped ones.
class SageExportFixture : public InvoicingFixture {
protected:
    void SetUp() override
    {
        InvoicingFixture::SetUp();
        // Each test starts from the writers' designed definitions.
        for (const char *module : {"DMSage", "DMSage300InternalTransfer"})
            for (auto folder : {TExportModule::SettingsFolder::Default, TExportModule::SettingsFolder::FollowSwitch})
                QFile::remove(TExportModule::SettingsFileName(QLatin1String(module), folder));
    }

    void TearDown() override
    {
        Sys::ResetCommandLineArguments();
        for (const QString &folder : m_customFolders)
            QDir(folder).removeRecursively();
        InvoicingFixture::TearDown();
    }

    // Rows of SQL values under the column names, as the script of the module's query in its
    // Custom folder. The script takes the macros and parameters the module gives every query of
    // its kind, so that a missing one still fails as it would in a shipped script.
    void setFixedRows(const QString &moduleFolder, const QString &query, const QStringList &columns, const QList<QStringList> &rows,
                      bool withTableNameParam = false, const QString &moreUses = {})
    {
        QStringList selects;
        for (const QStringList &row : rows) {
            QStringList items;
            for (int i = 0; i < columns.size(); ++i)
                items << QStringLiteral("%1 AS \"%2\"").arg(row.value(i, QStringLiteral("NULL")), columns[i]);
            selects << QStringLiteral("SELECT ") + items.join(QStringLiteral(", "));
        }
        if (selects.isEmpty()) {
            QStringList items;
            for (const QString &column : columns)
                items << QStringLiteral("NULL AS \"%1\"").arg(column);
            selects << QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM (SELECT 1 AS x) e WHERE 1 = 0");
        }
        QString uses = QStringLiteral("{lit &table_name} <> '' AND {fn CONVERT(:invoice_number_first, SQL_INTEGER)} <= "
                                      "{fn CONVERT(:invoice_number_last, SQL_INTEGER)}");
        if (withTableNameParam)
            uses += QStringLiteral(" AND {fn CONVERT(:table_name, SQL_VARCHAR)} <> ''");
        if (!moreUses.isEmpty())
            uses += QStringLiteral(" AND ") + moreUses;
        const QString sql = QStringLiteral("SELECT * FROM (%1) d WHERE %2").arg(selects.join(QStringLiteral(" UNION ALL ")), uses);
        writeCustomScript(moduleFolder, query, sql);
    }

    void writeCustomScript(const QString &moduleFolder, const QString &query, const QString &sql)
    {
        // The engine folder's Custom folder comes before every other.
        const QString folder = QDir(CurrentSQLFolder()).filePath(moduleFolder + QStringLiteral("/Custom"));
        QDir().mkpath(folder);
        if (!m_customFolders.contains(folder))
            m_customFolders << folder;
        QFile file(QDir(folder).filePath(query + QStringLiteral(".sql")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(sql.toUtf8());
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The lines as the writer's default definition ends them.
    static QByteArray crlfLines(const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += line.toLatin1() + "\r\n";
        return bytes;
    }

    // The program's dialogs from here on, answered with OK.
    DialogAnswerer &freshDialogs()
    {
        answerer = std::make_unique<DialogAnswerer>();
        return *answerer;
    }

    // Edits the writer's definition in a module's settings file, as a site would by hand.
    static void editWriterSettings(const QString &settingsFile, const QList<std::pair<QString, QString>> &values)
    {
        Sys::IniFile ini = Sys::IniFile::load(settingsFile);
        for (const auto &[key, value] : values)
            ini.setValue(QStringLiteral("FDBatchMoveTextWriter1"), key, value);
        ASSERT_TRUE(ini.save(settingsFile));
    }

    QString outPath(const QString &name) const { return QDir(out.path()).filePath(name); }

    QTemporaryDir out;
    QStringList m_customFolders;
};
