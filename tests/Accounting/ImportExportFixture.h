/*
 * Gives tests a live database with one small table, and an import/export module fed from that
 * table through a query and a data source. SetUp picks the engine from the test parameter and
 * creates the table. A test then calls bind(), writes a file into the temporary folder and
 * triggers the import, while the answerer's timer deals with the windows that open. The outcome is
 * read back with column() as stored rows, or with results() as the module's messages.
 */
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "Accounting/DMImportExport.h"
#include "ImportExportAnswerer.h"
#include "Accounting/Screens/FrameLayoutFormatSettings.h"
#include "Accounting/Screens/FrameLayoutImportExport.h"
#include "MasterData/Modules/MasterDataFixture.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Controls/MarkupLabel.h"

// A connected database of the engine with a small table to import into, bound to a module as
// an editor binds it.
class ImportExportFixture : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        ready = useEngine(GetParam());
        connected();
        // Mapping and settings files from an earlier test would otherwise carry over, so each test
        // starts without them.
        QFile::remove(TDMImportExport::MappingFileName());
        QFile::remove(TDMImportExport::SettingsFileName());
        createTable(QStringLiteral("import_probe"), QStringLiteral("row_id"),
                    QStringLiteral("destination_id INTEGER, description VARCHAR(40), amount %1, ship_date DATE").arg(doubleType()));
    }

    void TearDown() override
    {
        // Taken down from the user to the used: the module holds the data source, which was built
        // on the query, which runs on the base fixture's connection. The base teardown therefore
        // comes last.
        importExport.reset();
        dataSource.reset();
        query.reset();
        MasterDataFixture::TearDown();
    }

    Data::Connection *connection() const { return module->GetConnection(); }
    void exec(const QString &sql) { connection()->execSQL(sql); }

    QString doubleType() const { return GetParam() == TestEngine::SQLite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION"); }

    // A table whose key is an auto-increment column, in the engine's words.
    void createTable(const QString &table, const QString &key, const QString &columns)
    {
        QString keyColumn;
        switch (GetParam()) {
        case TestEngine::SQLite: keyColumn = key + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"); break;
        case TestEngine::PostgreSQL: keyColumn = key + QStringLiteral(" SERIAL PRIMARY KEY"); break;
        case TestEngine::MariaDB: keyColumn = key + QStringLiteral(" INT AUTO_INCREMENT PRIMARY KEY"); break;
        }
        exec(QStringLiteral("CREATE TABLE %1 (%2, %3)").arg(table, keyColumn, columns));
    }

    // The module bound to the table's rows, as an editor binds it.
    TDMImportExport *bind(const QString &table = QStringLiteral("import_probe"), const QString &label = QStringLiteral("Item Table"))
    {
        // Binding again first lets go of the old module and data source, because assigning the new
        // query destroys the one they were built on.
        importExport.reset();
        dataSource.reset();
        query = std::make_unique<Data::Query>();
        query->setObjectName(QStringLiteral("Query") + table);
        query->setProperty("Tag", label);
        query->setConnection(connection());
        // Column 1 is the generated key, so the rows come in the order they were inserted.
        query->setSql(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        query->open();
        dataSource = std::make_unique<Data::DataSource>(query.get());
        importExport = std::make_unique<TDMImportExport>();
        importExport->SetDataSource(dataSource.get());
        return importExport.get();
    }

    QString writeFile(const QString &name, const QByteArray &text)
    {
        // The file object closes on return, so the text is written out before the caller uses the
        // path.
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }

    // Imports the file through the open dialog, as the user does.
    void importThroughDialog(const QString &path)
    {
        // The name is set before the trigger, because the answerer acts from its timer while the
        // dialog is open; with an empty name it would reject the dialog.
        answers.setFile(path);
        importExport->ActionImport->trigger();
    }

    // Reads through a query of its own, so the bound query keeps its position. Only the first
    // field of each row is returned.
    QStringList column(const QString &sql) const
    {
        Data::Query read;
        read.setConnection(connection());
        read.setSql(sql);
        read.open();
        QStringList values;
        for (read.first(); !read.eof(); read.next())
            values << read.fields().first()->asString();
        return values;
    }

    QString results() const { return importExport->GetResultMessages().join(QLatin1Char('\n')); }

    QTemporaryDir folder;
    ImportExportAnswerer answers;
    std::unique_ptr<Data::Query> query;
    std::unique_ptr<Data::DataSource> dataSource;
    std::unique_ptr<TDMImportExport> importExport;
};

